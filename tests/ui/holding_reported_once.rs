//~ ERROR[E0081] 14:1 discriminant value `1` assigned more than once
//~ ERROR[E0370] 26:5 enum discriminant overflowed: overflowed on value after 255
//~ ERROR 32:9 use of deprecated constant `OLD`: use NEW
// A mistake in an enum whose fallback holds the value is reported once, by
// the enum, however many derives it has: the discriminant tables repeat none.
#![deny(deprecated)]
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[deprecated = "use NEW"]
const OLD: u8 = 5;

#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
enum Twice {
    Busy = 1,
    Again = 1,
    #[quarn(other)]
    Unknown(u8),
}

#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
enum Overflows {
    Last = 255,
    #[quarn(other)]
    Unknown(u8),
}

#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
enum Old {
    A = OLD,
    #[quarn(other)]
    Unknown(u8),
}

fn main() {}
