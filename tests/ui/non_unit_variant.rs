//~ ERROR 12:5 must be a unit variant
//~ ERROR 19:5 must be a unit variant
//~ ERROR 25:5 must be a unit variant
//~ ERROR 31:5 must be a unit variant
//~ ERROR 38:5 must be a unit variant
//~ ERROR 46:5 must be a unit variant
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Serialize_repr)]
enum Mixed {
    A,
    B(u8),
    C { x: u8 },
}

#[derive(Serialize_repr)]
#[repr(u8)]
enum EmptyTuple {
    A(),
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum EmptyStruct {
    A {},
}

// The variant error wins over the generics error.
#[derive(Serialize_repr)]
enum Generic<T> {
    A(T),
}

// One error, though both derives report it: rustc merges identical errors.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Both {
    A(u8),
}

// The field list is looked at before the variant's attributes.
#[derive(Deserialize_repr)]
#[repr(u8)]
enum BadAttrOnTuple {
    #[quarn(other other)]
    A(u8),
}

fn main() {}
