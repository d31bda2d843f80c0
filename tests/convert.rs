//! `Into_repr` and `TryFrom_repr` through the real compiler: both directions
//! for every value of a `u8`, signed and implicit discriminants, the
//! fallback's infallible form, and `Into_repr` beside the other derives.

use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[derive(Clone, Copy, Debug, PartialEq, Eq, Into_repr, TryFrom_repr)]
#[repr(u8)]
enum Header {
    Zero,
    One,
    Ten = 10,
    Eleven,
    Max = 255,
}

const HEADERS: [(Header, u8); 5] = [
    (Header::Zero, 0),
    (Header::One, 1),
    (Header::Ten, 10),
    (Header::Eleven, 11),
    (Header::Max, 255),
];

#[test]
fn every_byte_converts_to_its_variant_or_comes_back_as_the_error() {
    for byte in 0..=u8::MAX {
        let expected = HEADERS.iter().find(|(_, b)| *b == byte).map(|(h, _)| *h);
        assert_eq!(Header::try_from(byte).ok(), expected, "{byte}");
        if expected.is_none() {
            assert_eq!(Header::try_from(byte), Err(byte));
        }
    }
    for (header, byte) in HEADERS {
        assert_eq!(u8::from(header), byte);
        let into: u8 = header.into();
        assert_eq!(into, byte);
        let back: Result<Header, u8> = byte.try_into();
        assert_eq!(back, Ok(header));
    }
}

/// A C constant of a wider, signed type, implicit values after a negative one.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Into_repr, TryFrom_repr)]
#[repr(i64)]
enum Errno {
    Min = i64::MIN,
    Again = -11,
    Busy,
    Ok = 0,
    Max = i64::MAX,
}

#[test]
fn signed_and_implicit_discriminants_convert_both_ways() {
    let all = [
        (Errno::Min, i64::MIN),
        (Errno::Again, -11),
        (Errno::Busy, -10),
        (Errno::Ok, 0),
        (Errno::Max, i64::MAX),
    ];
    for (errno, value) in all {
        assert_eq!(i64::from(errno), value);
        assert_eq!(Errno::try_from(value), Ok(errno));
    }
    for value in [i64::MIN + 1, -12, -9, 1, i64::MAX - 1] {
        assert_eq!(Errno::try_from(value), Err(value));
    }
}

/// With a fallback the conversion cannot fail: `From`, and `TryFrom` with
/// `Infallible` from the standard library.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Into_repr, TryFrom_repr)]
#[repr(u16)]
enum Kind {
    Text = 1,
    #[quarn(other)]
    Unknown = 0,
    Binary = 2,
}

#[test]
fn a_fallback_makes_the_conversion_total() {
    for value in 0..=u16::MAX {
        let kind = Kind::from(value);
        let expected = match value {
            1 => Kind::Text,
            2 => Kind::Binary,
            _ => Kind::Unknown,
        };
        assert_eq!(kind, expected, "{value}");
    }
    // Generic code that asks for `TryFrom` gets the standard library's.
    fn convert<T: TryFrom<u16>>(value: u16) -> Result<T, T::Error> {
        T::try_from(value)
    }
    let infallible: Result<Kind, core::convert::Infallible> = convert(2);
    assert_eq!(infallible, Ok(Kind::Binary));
    assert_eq!(u16::from(Kind::Unknown), 0);
}

/// All four derives on one enum, each parsing it on its own.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(i8)]
enum Sign {
    Negative = -1,
    Positive = 1,
}

#[test]
fn the_conversions_agree_with_serialization() {
    for sign in [Sign::Negative, Sign::Positive] {
        let text = quarn::text::to_string(&sign);
        assert_eq!(text, i8::from(sign).to_string());
        assert_eq!(Sign::try_from(text.parse::<i8>().unwrap()), Ok(sign));
        assert_eq!(quarn::text::from_str::<Sign>(&text), Ok(sign));
    }
}
