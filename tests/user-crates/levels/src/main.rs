//! The smallest user of both derives: a round trip and a mismatch.
use quarn::text::{from_str, to_string};
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Level {
    Low = 1,
    Mid = 5,
    High = 9,
}

fn main() {
    for (level, text) in [(Level::Low, "1"), (Level::Mid, "5"), (Level::High, "9")] {
        assert_eq!(to_string(&level), text);
        assert_eq!(from_str::<Level>(text), Ok(level));
    }
    let error = from_str::<Level>("3").unwrap_err();
    assert_eq!(
        error.to_string(),
        "invalid value: 3, expected one of: 1, 5, 9"
    );
    println!("levels: ok");
}
