//~ ERROR 9:7 a field takes no #[quarn(..)] attribute
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Held {
    A = 1,
    #[quarn(other)]
    B(#[quarn(skip)] u8),
}

fn main() {}
