//~ ERROR 9:9 literal out of range for `u8`
// A literal too wide for the repr is reported once, by the enum, however
// many derives there are: the discriminant tables allow the lint.
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
enum Wide {
    A = 256,
    #[quarn(other)]
    Unknown(u8),
}

fn main() {
    let _ = Wide::Unknown(1);
}
