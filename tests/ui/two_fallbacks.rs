//~ ERROR 8:10 only one variant can be #[quarn(other)]
//~ ERROR 18:10 only one variant can be #[quarn(other)]
//~ ERROR 18:26 only one variant can be #[quarn(other)]
//~ ERROR 28:10 only one variant can be #[quarn(other)]
//~ ERROR 29:10 only one variant can be #[quarn(other)]
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Deserialize_repr)]
#[repr(u8)]
enum Adjacent {
    #[quarn(other)]
    A,
    #[quarn(other)]
    B,
}

// Each derive reports at its own name, so rustc keeps both errors.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(i32)]
enum Apart {
    #[quarn(other)]
    A = -1,
    B,
    #[quarn(rename, other)]
    C,
}

#[derive(Deserialize_repr)]
#[derive(Serialize_repr)]
#[repr(u8)]
enum SeparateAttributes {
    #[quarn(other)]
    A,
    B,
    #[quarn(other)]
    C,
}

fn main() {}
