//~ ERROR 17:5 an internally tagged enum takes unit and struct variants; for a tuple or newtype variant use the adjacent form, #[quarn(tag = "..", content = "..")]
//~ ERROR 24:5 an internally tagged enum takes unit and struct variants; for a tuple or newtype variant use the adjacent form, #[quarn(tag = "..", content = "..")]
//~ ERROR 31:9 field `type` has the name of the tag
//~ ERROR 38:9 field `d` has the name of the content
//~ ERROR 46:19 field `id` has another type in `Deleted` than in `Created`: a field read before the tag goes into one slot per name, so fields of one name must have one type
//~ ERROR 55:5 the fallback of a tagged enum must be a unit variant
//~ ERROR 60:9 `content` needs `tag`
//~ ERROR 67:15 expected a string literal without escapes
//~ ERROR 74:20 `content` must differ from `tag`
//~ ERROR 84:9 a field takes no #[quarn(..)] attribute
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t")]
enum TupleInternal {
    A(u8, u8),
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t")]
enum NewtypeInternal {
    A(u8),
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "type")]
enum FieldLikeTag {
    A { r#type: u8 },
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "op", content = "d")]
enum FieldLikeContent {
    A { d: u8 },
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "type")]
enum TwoTypes {
    Created { id: u32 },
    Deleted { id: u64 },
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "type")]
enum HoldingFallback {
    A { x: u8 },
    #[quarn(other)]
    Unknown(u8),
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(content = "d")]
enum ContentAlone {
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = 5)]
enum NotAString {
    A,
}

#[derive(Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "t")]
enum SameKeys {
    A,
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "c")]
enum FieldAttribute {
    A {
        #[quarn(rename = "y")]
        x: u8,
    },
}

fn main() {}
