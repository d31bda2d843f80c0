//~ ERROR 17:13 use of deprecated enum `Old`
//~ ERROR 18:10 use of deprecated unit variant `Old::A`
//~ ERROR 22:21 use of deprecated unit variant `Partly::B`: gone
// The generated impls allow the lint for themselves only: the user's own uses
// of a deprecated enum or variant are still reported.
#![deny(deprecated)]
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[deprecated]
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Old {
    A = 1,
}

#[allow(dead_code)]
fn old() -> Old {
    Old::A
}

fn main() {
    let _ = Partly::B as u8;
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Partly {
    A,
    #[deprecated = "gone"]
    B,
}
