//~ ERROR 15:5 must be a unit variant
//~ ERROR 23:5 must be a unit variant
//~ ERROR 30:5 must be a unit variant
//~ ERROR 38:13 the fallback's field must be of the repr type `u8`
//~ ERROR 46:13 the fallback's field must be of the repr type `i32`
//~ ERROR 54:7 cannot find attribute `quarn` in this scope
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

// Only one field, of the repr type, on the variant marked `#[quarn(other)]`.
#[derive(Deserialize_repr)]
#[repr(u8)]
enum SecondField {
    A,
    #[quarn(other)]
    Unknown(u8, u8),
}

#[derive(Deserialize_repr)]
#[repr(u8)]
enum StructLike {
    A,
    #[quarn(other)]
    Unknown { value: u8 },
}

#[derive(TryFrom_repr)]
#[repr(u8)]
enum Unmarked {
    A,
    Unknown(u8),
}

#[derive(Into_repr)]
#[repr(u8)]
enum WrongType {
    A,
    #[quarn(other)]
    Unknown(u16),
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(i32)]
enum PathType {
    A,
    #[quarn(other)]
    Unknown(core::primitive::i32),
}

// Serialize_repr declares no helper attribute: alone, `quarn` is unknown.
#[derive(Serialize_repr)]
#[repr(u8)]
enum SerializeAlone {
    A,
    #[quarn(other)]
    Unknown(u8),
}

fn main() {}
