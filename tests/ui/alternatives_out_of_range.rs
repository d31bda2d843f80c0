//~ ERROR 11:29 literal out of range for `u8`
//~ ERROR 11:38 literal out of range for `u8`
//~ ERROR 19:29 literal out of range for `u8`
use quarn_repr::{Deserialize_repr, TryFrom_repr};

// A literal that does not fit the repr is refused by the compiler where it
// stands, once for each derive that reads it.
#[derive(Deserialize_repr)]
#[repr(u8)]
enum Wide {
    #[quarn(alternatives = [256, 3..=300])]
    A = 1,
    B = 2,
}

#[derive(TryFrom_repr)]
#[repr(u8)]
enum Converted {
    #[quarn(alternatives = [999])]
    A = 1,
}

fn main() {}
