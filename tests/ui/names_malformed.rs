//~ ERROR 11:34 expected `,`
//~ ERROR 18:67 expected `,`
use quarn_repr::{Deserialize_repr, Serialize_repr};

// An enum attribute with a word of names mode that does not read as meta
// items: the parser's error at the token it stops at, not an error at the
// correct word. The attribute without such a word is not read at all.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(label = "t" x)]
#[quarn(human_readable = "names" rename_all = "snake_case")]
enum MissingComma {
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(rename_all = "snake_case", human_readable = "names", bogus-word)]
enum DashedWord {
    A,
}

fn main() {}
