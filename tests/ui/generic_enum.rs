//~ ERROR 7:10 generic enum is not supported
//~ ERROR 13:10 generic enum is not supported
//~ ERROR 19:10 generic enum is not supported
use quarn_repr::{Deserialize_repr, Serialize_repr};

// Unused type or lifetime parameters are rustc errors; const ones are not.
#[derive(Serialize_repr)]
#[repr(u8)]
enum Const<const N: usize> {
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum Where where u8: Copy {
    A,
}

#[derive(Serialize_repr)]
#[repr(u8)]
enum EmptyWhere where {
    A,
}

fn main() {}
