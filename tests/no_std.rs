//! The generated code may only name `core` and `quarn`: in this crate `std`
//! is linked for the test harness but not in scope under its own name.
#![no_std]

extern crate alloc;
extern crate std as host_std;

use alloc::string::ToString;
use quarn::text;
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[derive(Serialize_repr, Deserialize_repr, Debug, PartialEq)]
#[repr(i8)]
enum Sign {
    Negative = -1,
    Zero,
    Positive,
}

#[derive(Deserialize_repr, Debug, PartialEq)]
#[repr(u8)]
enum Lenient {
    A,
    #[quarn(other)]
    Other,
}

#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr, Debug, PartialEq)]
#[repr(u16)]
enum Kept {
    A = 1,
    #[quarn(other)]
    Unknown(u16),
}

#[derive(Into_repr, TryFrom_repr, Debug, PartialEq)]
#[repr(u8)]
enum Strict {
    A = 3,
}

#[cfg(feature = "names")]
#[derive(Serialize_repr, Deserialize_repr, Debug, PartialEq)]
#[repr(u8)]
#[quarn(human_readable = "names", rename_all = "snake_case")]
enum Named {
    FirstOne = 1,
    #[quarn(other)]
    Unknown(u8),
}

#[cfg(feature = "names")]
#[test]
fn names_mode_works_without_std() {
    use quarn::{bin, json};
    assert_eq!(json::to_string(&Named::FirstOne).unwrap(), "\"first_one\"");
    assert_eq!(json::to_string(&Named::Unknown(7)).unwrap(), "7");
    assert_eq!(json::from_str("\"first_one\""), Ok(Named::FirstOne));
    assert_eq!(json::from_str("\"7\""), Ok(Named::Unknown(7)));
    assert_eq!(
        json::from_str::<Named>("\"second\"")
            .unwrap_err()
            .to_string(),
        "unknown variant `second`, expected `first_one`"
    );
    assert_eq!(bin::from_bytes(&[1]), Ok(Named::FirstOne));
}

// The tagged forms in a `no_std` crate. `Beat`'s content before the tag is
// held, through `alloc`; nothing else needs it.
#[cfg(feature = "tagged")]
#[derive(Serialize_repr, Deserialize_repr, Debug, PartialEq)]
#[repr(u8)]
#[quarn(tag = "op", content = "d")]
enum Frame {
    Hello { interval: u32 } = 10,
    Beat(Option<u64>),
    Pair(u8, i8),
    Ack,
}

#[cfg(feature = "tagged")]
#[derive(Serialize_repr, Deserialize_repr, Debug, PartialEq)]
#[repr(i16)]
#[quarn(tag = "type")]
enum Event {
    Created {
        id: u32,
    } = -1,
    #[quarn(other)]
    Unknown,
}

#[cfg(feature = "tagged")]
#[test]
fn tagged_forms_work_without_std() {
    use quarn::{bin, json};
    assert_eq!(
        json::to_string(&Frame::Beat(Some(3))).unwrap(),
        r#"{"op":11,"d":3}"#
    );
    assert_eq!(
        json::from_str::<Frame>(r#"{"d":{"interval":5},"op":10}"#).unwrap(),
        Frame::Hello { interval: 5 }
    );
    assert_eq!(
        json::from_str::<Frame>(r#"{"d":3,"op":11}"#).unwrap(),
        Frame::Beat(Some(3))
    );
    for frame in [
        Frame::Hello { interval: 1 },
        Frame::Beat(None),
        Frame::Pair(1, -1),
        Frame::Ack,
    ] {
        assert_eq!(
            bin::from_bytes::<Frame>(&bin::to_bytes(&frame).unwrap()).unwrap(),
            frame
        );
    }
    assert_eq!(
        json::from_str::<Event>(r#"{"id":4,"type":-1}"#).unwrap(),
        Event::Created { id: 4 }
    );
    assert_eq!(
        json::from_str::<Event>(r#"{"type":7,"x":[]}"#).unwrap(),
        Event::Unknown
    );
}

#[test]
fn derives_work_without_std() {
    assert_eq!(text::to_string(&Sign::Negative), "-1");
    assert_eq!(text::from_str("1"), Ok(Sign::Positive));
    assert_eq!(
        text::from_str::<Sign>("2").unwrap_err().to_string(),
        "invalid value: 2, expected one of: -1, 0, 1"
    );
    assert_eq!(text::from_str("7"), Ok(Lenient::Other));
    assert_eq!(text::from_str("9"), Ok(Kept::Unknown(9)));
    assert_eq!(text::to_string(&Kept::Unknown(9)), "9");
    assert_eq!(Kept::from(1), Kept::A);
    assert_eq!(u16::from(Kept::Unknown(5)), 5);
    assert_eq!(Strict::try_from(4), Err(4));
    assert_eq!(u8::from(Strict::A), 3);
}
