//~ ERROR 6:10 there must be at least one variant
//~ ERROR 10:10 there must be at least one variant
use quarn_repr::{Deserialize_repr, Serialize_repr};

// No `repr`: rustc refuses one on a zero-variant enum.
#[derive(Serialize_repr)]
enum Empty {}

// Variants are checked before generics.
#[derive(Deserialize_repr)]
enum EmptyGeneric<const N: usize> {}

fn main() {}
