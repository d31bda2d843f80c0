//~ ERROR 17:9 `human_readable = "names"` needs the `names` feature of quarn_repr
//~ ERROR 27:13 `alternatives` needs the `alternatives` feature of quarn_repr
//~ ERROR 38:13 `alternatives` needs the `alternatives` feature of quarn_repr
//~ ERROR 45:9 expected `human_readable = "names"` or `human_readable = "numbers"`
//~ ERROR 79:9 `tag` needs the `tagged` feature of quarn_repr
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

// A build of quarn_repr without its features `names`, `alternatives` and
// `tagged`.
// An enum that asks for one gets a single error at the attribute, naming
// the feature: every derive makes the same one, which rustc shows once.
// Everything else reads as it does with the features.

#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
#[quarn(rename_all = "snake_case")]
#[quarn(human_readable = "names")]
enum Names {
    Red = 1,
    #[quarn(rename = "verde")]
    Green = 2,
}

#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
enum Alternatives {
    #[quarn(alternatives = [2, 3])]
    A = 1,
    #[quarn(alternatives = [10..=12])]
    B = 9,
}

// Both: the variants are read first.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names")]
enum Both {
    #[quarn(alternatives = [2])]
    A = 1,
}

// The mode's word is checked as before.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "name")]
enum Typo {
    A,
}

// The explicit default, and the names words without the mode, build.
#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
#[quarn(human_readable = "numbers", rename_all = "kebab-case")]
enum Numbers {
    #[quarn(rename = "a")]
    A = 1,
    #[quarn(other)]
    Other = 2,
}

// An enum that uses neither builds and converts as ever.
#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr, Clone, Copy)]
#[repr(i16)]
enum Plain {
    A = -1,
    B = 7,
}

fn main() {
    let _: i16 = Plain::B.into();
    let _ = Plain::try_from(-1i16).ok();
    let _: u8 = Numbers::A.into();
    let _ = Numbers::Other;
}

// An enum with data, tagged by its discriminant.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "op")]
enum Tagged {
    A { x: u8 },
}
