//! A user whose manifest has the framework under another name,
//! `framework = { package = "quarn", ... }`: one `extern crate` at the crate
//! root makes it `quarn` everywhere, which is the name the generated code uses.
extern crate framework as quarn;

use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Level {
    Low = 1,
    High = 9,
}

mod nested {
    use quarn_repr::{Deserialize_repr, Serialize_repr};

    // Far from the crate root, `quarn` still resolves through the extern prelude.
    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(i32)]
    pub enum Mode {
        Read = -1,
        #[quarn(other)]
        Unknown = 0,
    }
}

fn main() {
    use framework::text::{from_str, to_string};
    use nested::Mode;

    assert_eq!(to_string(&Level::High), "9");
    assert_eq!(from_str::<Level>("1"), Ok(Level::Low));
    assert_eq!(
        from_str::<Level>("3").unwrap_err().to_string(),
        "invalid value: 3, expected 1 or 9"
    );
    assert_eq!(to_string(&Mode::Read), "-1");
    assert_eq!(from_str::<Mode>("7"), Ok(Mode::Unknown));
    println!("renamed: ok");
}
