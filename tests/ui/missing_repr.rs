//~ ERROR 7:10 missing #[repr(...)] attribute
//~ ERROR 13:10 missing #[repr(...)] attribute
//~ ERROR 21:10 missing #[repr(...)] attribute
use quarn_repr::{Deserialize_repr, Serialize_repr};

/// Doc comments are attributes too, but not `repr` ones.
#[derive(Serialize_repr)]
enum Plain {
    A,
}

// Checked before the fallback rule.
#[derive(Deserialize_repr)]
enum TwoFallbacks {
    #[quarn(other)]
    A,
    #[quarn(other)]
    B,
}

#[derive(Deserialize_repr)]
#[quarn(repr = "u8")]
#[allow(dead_code)]
enum OtherAttributes {
    A,
}

fn main() {}
