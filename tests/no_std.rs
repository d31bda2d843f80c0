//! The generated code may only name `core` and `quarn`: in this crate `std`
//! is linked for the test harness but not in scope under its own name.
#![no_std]

extern crate alloc;
extern crate std as host_std;

use alloc::string::ToString;
use quarn::text;
use quarn_repr::{Deserialize_repr, Serialize_repr};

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

#[test]
fn derives_work_without_std() {
    assert_eq!(text::to_string(&Sign::Negative), "-1");
    assert_eq!(text::from_str("1"), Ok(Sign::Positive));
    assert_eq!(
        text::from_str::<Sign>("2").unwrap_err().to_string(),
        "invalid value: 2, expected one of: -1, 0, 1"
    );
    assert_eq!(text::from_str("7"), Ok(Lenient::Other));
}
