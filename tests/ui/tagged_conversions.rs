//~ ERROR 12:5 Into_repr takes an enum whose variants are all unit variants
//~ ERROR 20:5 TryFrom_repr takes an enum whose variants are all unit variants
//~ ERROR 27:5 must be a unit variant
//~ ERROR 30:10 generic enum is not supported
//~ ERROR 30:26 generic enum is not supported
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[derive(Into_repr)]
#[repr(u8)]
#[quarn(tag = "t")]
enum Into {
    A { x: u8 },
}

#[derive(TryFrom_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "c")]
enum TryFrom {
    A = 1,
    B(u8),
}

// Without `tag` a variant with data is refused as it always was.
#[derive(Deserialize_repr)]
#[repr(u8)]
enum Untagged {
    A { x: u8 },
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t")]
enum Generic<T> {
    A { x: T },
}

// A tagged enum of unit variants converts as any other.
#[derive(Into_repr, TryFrom_repr, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t")]
enum Units {
    A = 1,
    B,
}

fn main() {
    let _ = u8::from(Units::A);
    let _ = Units::try_from(2u8);
}
