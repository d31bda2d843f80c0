//~ ERROR 7:10 input must be an enum
//~ ERROR 12:17 input must be an enum
//~ ERROR 17:10 input must be an enum
//~ ERROR 22:10 input must be an enum
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Serialize_repr)]
struct Unit;

// Reached through a path, the call site starts at the path's first segment.
#[repr(C)]
#[derive(Debug, quarn_repr::Serialize_repr)]
struct Named<T> {
    value: T,
}

#[derive(Deserialize_repr)]
union Bits {
    byte: u8,
}

#[derive(Deserialize_repr)]
struct Tuple(u8, u16);

fn main() {}
