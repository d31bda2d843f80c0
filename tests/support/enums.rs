//! One enum per integer representation, for the serialization and the
//! deserialization tests: implicit, explicit and implicit-after-explicit
//! discriminants and the type's extremes, so that every discriminant must
//! come from the cast rather than from counting variants. `CASES` pairs each
//! variant with its discriminant.

use quarn_repr::{Deserialize_repr, Serialize_repr};

macro_rules! unsigned_enum {
    ($name:ident: $repr:ident) => {
        #[derive(Serialize_repr, Deserialize_repr, Clone, Copy, Debug, PartialEq)]
        // MIN and MAX are of the repr type itself, so they fit on every target.
        #[allow(clippy::enum_clike_unportable_variant)]
        #[repr($repr)]
        pub enum $name {
            Zero,
            Seven = 7,
            Eight,
            Max = $repr::MAX,
        }

        impl $name {
            pub const CASES: [(Self, $repr); 4] = [
                (Self::Zero, 0),
                (Self::Seven, 7),
                (Self::Eight, 8),
                (Self::Max, $repr::MAX),
            ];
        }
    };
}

macro_rules! signed_enum {
    ($name:ident: $repr:ident) => {
        #[derive(Serialize_repr, Deserialize_repr, Clone, Copy, Debug, PartialEq)]
        // MIN and MAX are of the repr type itself, so they fit on every target.
        #[allow(clippy::enum_clike_unportable_variant)]
        #[repr($repr)]
        pub enum $name {
            Min = $repr::MIN,
            MinusFive = -5,
            MinusFour,
            Zero = 0,
            One,
            Max = $repr::MAX,
        }

        impl $name {
            pub const CASES: [(Self, $repr); 6] = [
                (Self::Min, $repr::MIN),
                (Self::MinusFive, -5),
                (Self::MinusFour, -4),
                (Self::Zero, 0),
                (Self::One, 1),
                (Self::Max, $repr::MAX),
            ];
        }
    };
}

unsigned_enum!(U8: u8);
unsigned_enum!(U16: u16);
unsigned_enum!(U32: u32);
unsigned_enum!(U64: u64);
unsigned_enum!(U128: u128);
unsigned_enum!(Usize: usize);
signed_enum!(I8: i8);
signed_enum!(I16: i16);
signed_enum!(I32: i32);
signed_enum!(I64: i64);
signed_enum!(I128: i128);
signed_enum!(Isize: isize);
