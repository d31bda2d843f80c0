//~ ERROR 12:9 expected `human_readable = "names"` or `human_readable = "numbers"`
//~ ERROR 19:48 rename_all takes one of "lowercase", "UPPERCASE", "PascalCase", "camelCase", "snake_case", "SCREAMING_SNAKE_CASE", "kebab-case", "SCREAMING-KEBAB-CASE"
//~ ERROR 29:22 "light_blue" is already the name of `LightBlue`
//~ ERROR 37:22 expected literal
//~ ERROR 46:20 the fallback that holds the value is written as its number: it has no name
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

// Every derive reads the mode and refuses a wrong one (rustc shows the same
// error once).
#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
#[quarn(human_readable = "name")]
enum Typo {
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names", rename_all = "snake")]
enum UnknownRule {
    A,
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names", rename_all = "snake_case")]
enum SameName {
    LightBlue,
    #[quarn(rename = "light_blue")]
    Other,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names")]
enum NotAString {
    #[quarn(rename = light)]
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names")]
enum NamedHolder {
    A,
    #[quarn(other, rename = "unknown")]
    Unknown(u8),
}

fn main() {}
