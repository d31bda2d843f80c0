/// The example: names where people read the data, numbers elsewhere.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names")]
enum Color { Red = 1, #[quarn(rename = "verde")] Green = 2, Blue = 4 }

/// A case rule, a raw identifier and a fallback that keeps unknown numbers.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(i128)]
#[quarn(human_readable = "names", rename_all = "snake_case")]
enum Token { LeftParen = -1, r#type, #[quarn(other)] Unknown(i128) }
