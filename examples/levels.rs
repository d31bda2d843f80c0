//! Writes each variant as its discriminant, reads the integers back, and shows
//! what an unknown value gives with and without a fallback variant.
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Debug, Clone, Copy, PartialEq, Eq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Level {
    Low = 1,
    Mid = 5,
    High = 9,
}

#[derive(Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr)]
#[repr(i32)]
enum Mode {
    Read = -1,
    Write = 2,
    #[quarn(other)]
    Unknown = 0,
}

fn main() {
    for level in [Level::Low, Level::Mid, Level::High] {
        let text = quarn::text::to_string(&level);
        let back: Level = quarn::text::from_str(&text).expect("round trip");
        println!("{level:?} -> {text} -> {back:?}");
    }
    match quarn::text::from_str::<Level>("3") {
        Ok(level) => println!("3 -> {level:?}"),
        Err(error) => println!("3 -> error: {error}"),
    }
    for text in ["-1", "7"] {
        let mode: Mode = quarn::text::from_str(text).expect("fallback");
        println!("{text} -> {mode:?}");
    }
}
