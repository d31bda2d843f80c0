//! `#[quarn(alternatives = [..])]` through the real compiler: every value of a
//! `u8` read through enums with alternatives and ranges, without a fallback
//! and with each kind, both conversions, signed and 128-bit reprs, literals
//! in every base, and alternatives that a macro writes.
//!
//! These need the crate's `alternatives` feature (`cargo test --all-features`);
//! without, this file has no tests.
#![cfg(feature = "alternatives")]

use quarn::text::{from_str, to_string};
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u8)]
enum Kind {
    #[quarn(alternatives = [2, 3])]
    A = 1,
    #[quarn(alternatives = [10..=12, 20])]
    B = 9,
    C = 30,
    #[quarn(alternatives = [100..200, 250..=255])]
    D,
}

fn kind_of(byte: u8) -> Option<Kind> {
    match byte {
        1..=3 => Some(Kind::A),
        9..=12 | 20 => Some(Kind::B),
        30 => Some(Kind::C),
        31 | 100..=199 | 250..=255 => Some(Kind::D),
        _ => None,
    }
}

#[test]
fn every_byte_reads_as_the_variant_that_claims_it() {
    for byte in 0..=u8::MAX {
        let expected = kind_of(byte);
        let read = from_str::<Kind>(&byte.to_string());
        assert_eq!(read.as_ref().ok(), expected.as_ref(), "{byte}");
        match expected {
            Some(kind) => assert_eq!(Kind::try_from(byte), Ok(kind)),
            None => {
                assert_eq!(Kind::try_from(byte), Err(byte));
                assert_eq!(
                    read.unwrap_err().to_string(),
                    format!(
                        "invalid value: {byte}, expected one of: 1, 2, 3, 9, 10..=12, 20, 30, 31, \
                         100..=199, 250..=255"
                    )
                );
            }
        }
    }
}

/// The round trip of an alternative is lossy on purpose: writing gives the
/// variant's own discriminant.
#[test]
fn writing_gives_the_variants_own_discriminant() {
    for (kind, own) in [(Kind::A, 1u8), (Kind::B, 9), (Kind::C, 30), (Kind::D, 31)] {
        assert_eq!(to_string(&kind), own.to_string());
        assert_eq!(u8::from(kind), own);
    }
    assert_eq!(to_string(&from_str::<Kind>("11").unwrap()), "9");
    assert_eq!(u8::from(Kind::try_from(254).unwrap()), 31);
}

#[derive(Clone, Copy, Debug, PartialEq, Eq, Deserialize_repr, TryFrom_repr)]
#[repr(u8)]
enum WithUnitFallback {
    #[quarn(alternatives = [0..=9])]
    Digit = 10,
    #[quarn(other)]
    Other = 255,
    Space = 32,
}

#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u8)]
enum WithHoldingFallback {
    #[quarn(alternatives = [0..10, 11])]
    Digit = 10,
    #[quarn(other)]
    Held(u8),
    #[quarn(alternatives = [0x_f9u8 ..= 0b1111_1111])]
    High = 200,
}

#[test]
fn alternatives_come_before_the_fallback() {
    for byte in 0..=u8::MAX {
        let unit = match byte {
            0..=10 => WithUnitFallback::Digit,
            32 => WithUnitFallback::Space,
            _ => WithUnitFallback::Other,
        };
        assert_eq!(
            from_str::<WithUnitFallback>(&byte.to_string()),
            Ok(unit),
            "{byte}"
        );
        assert_eq!(WithUnitFallback::from(byte), unit, "{byte}");

        let holding = match byte {
            0..=11 => WithHoldingFallback::Digit,
            200 | 249..=255 => WithHoldingFallback::High,
            other => WithHoldingFallback::Held(other),
        };
        let read = from_str::<WithHoldingFallback>(&byte.to_string()).unwrap();
        assert_eq!(read, holding, "{byte}");
        assert_eq!(WithHoldingFallback::from(byte), holding, "{byte}");
        let written = match holding {
            WithHoldingFallback::Digit => 10,
            WithHoldingFallback::High => 200,
            WithHoldingFallback::Held(v) => v,
        };
        assert_eq!(to_string(&read), written.to_string());
        assert_eq!(u8::from(read), written);
    }
}

#[derive(Clone, Copy, Debug, PartialEq, Eq, Deserialize_repr, TryFrom_repr)]
#[repr(i8)]
enum Signed {
    #[quarn(alternatives = [-128..-100, -5, -0x3..=-0o1])]
    Negative = -10,
    #[quarn(alternatives = [1..=0x7F_i8])]
    Positive = 0,
}

#[test]
fn negative_alternatives_and_ranges_of_every_base() {
    for value in i8::MIN..=i8::MAX {
        let expected = match value {
            -128..=-101 | -10 | -5 | -3..=-1 => Some(Signed::Negative),
            0..=127 => Some(Signed::Positive),
            _ => None,
        };
        assert_eq!(Signed::try_from(value).ok(), expected, "{value}");
        assert_eq!(
            from_str::<Signed>(&value.to_string()).ok(),
            expected,
            "{value}"
        );
    }
    assert_eq!(
        from_str::<Signed>("-7").unwrap_err().to_string(),
        "invalid value: -7, expected one of: -10, -128..=-101, -5, -3..=-1, 0, 1..=127"
    );
}

#[derive(Debug, PartialEq, Eq, Deserialize_repr, TryFrom_repr)]
#[repr(u128)]
enum Wide {
    #[quarn(alternatives = [340282366920938463463374607431768211400..340282366920938463463374607431768211455])]
    Top = u128::MAX,
    Zero = 0,
}

#[derive(Debug, PartialEq, Eq, Deserialize_repr, TryFrom_repr)]
#[repr(i128)]
enum WideSigned {
    #[quarn(alternatives = [-170141183460469231731687303715884105728..=-1])]
    Below = i128::MAX,
}

#[test]
fn the_values_of_128_bit_reprs() {
    assert_eq!(Wide::try_from(u128::MAX), Ok(Wide::Top));
    assert_eq!(Wide::try_from(u128::MAX - 1), Ok(Wide::Top));
    assert_eq!(Wide::try_from(u128::MAX - 55), Ok(Wide::Top));
    assert_eq!(Wide::try_from(u128::MAX - 56), Err(u128::MAX - 56));
    assert_eq!(
        from_str::<Wide>("1").unwrap_err().to_string(),
        "invalid value: 1, expected one of: 340282366920938463463374607431768211455, \
         340282366920938463463374607431768211400..=340282366920938463463374607431768211454, 0"
    );
    assert_eq!(WideSigned::try_from(i128::MIN), Ok(WideSigned::Below));
    assert_eq!(WideSigned::try_from(-1), Ok(WideSigned::Below));
    assert_eq!(WideSigned::try_from(0), Err(0));
}

/// Two accepted values read as "expected {} or {}", as today's two variants.
#[derive(Debug, PartialEq, Deserialize_repr)]
#[repr(u16)]
enum Pair {
    #[quarn(alternatives = [7])]
    Only = 3,
}

#[test]
fn two_accepted_values_read_as_a_pair() {
    assert_eq!(from_str::<Pair>("7"), Ok(Pair::Only));
    assert_eq!(
        from_str::<Pair>("4").unwrap_err().to_string(),
        "invalid value: 4, expected 3 or 7"
    );
}

/// A macro's literals and expressions reach the derive in invisible groups.
macro_rules! protocol {
    ($name:ident, $low:literal, $high:expr, $one:literal) => {
        #[derive(Debug, PartialEq, Deserialize_repr, TryFrom_repr)]
        #[repr(i16)]
        enum $name {
            #[quarn(alternatives = [$low..=$high, $one])]
            A = 0,
            #[quarn(alternatives = [])]
            B = 10,
        }
    };
}
protocol!(Written, -300, 3, -400);

#[test]
fn alternatives_that_a_macro_writes() {
    for value in -500..=10 {
        let expected = match value {
            10 => Some(Written::B),
            -300..=3 | -400 => Some(Written::A),
            _ => None,
        };
        assert_eq!(Written::try_from(value).ok(), expected, "{value}");
    }
}
