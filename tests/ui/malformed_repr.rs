//~ ERROR 9:8 unexpected end of input, expected identifier
//~ ERROR 15:13 unexpected token
//~ ERROR 21:10 unexpected token
//~ ERROR 28:13 unexpected token
//~ ERROR 35:10 unexpected token
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Serialize_repr)]
#[repr()]
enum Empty {
    A,
}

#[derive(Deserialize_repr)]
#[repr(align(4))]
enum Align {
    A,
}

#[derive(Serialize_repr)]
#[repr(u8, align(4))]
enum TwoHints {
    A,
}

// Only the first `repr` counts, well-formed or not.
#[derive(Serialize_repr)]
#[repr(align(2))]
#[repr(u8)]
enum FirstMalformed {
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8,)]
enum TrailingComma {
    A,
}

fn main() {}
