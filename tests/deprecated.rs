//! Deprecated enums and variants derive cleanly in a crate that denies every
//! warning: each generated impl allows the lint for itself. Only the tests,
//! which use the deprecated items on purpose, allow it too.
#![deny(warnings)]

use quarn::text::{from_str, to_string};
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[deprecated(note = "use New")]
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
pub enum Old {
    A = 1,
    B = 2,
}

#[deprecated]
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(i16)]
pub enum OldWithFallback {
    A = -1,
    #[quarn(other)]
    B = 2,
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u32)]
pub enum OneOld {
    A = 10,
    #[deprecated = "gone"]
    B = 20,
    C = 30,
}

#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
pub enum OneOldWithFallback {
    #[deprecated(since = "0.2.0")]
    A = 1,
    #[quarn(other)]
    B = 2,
}

#[deprecated]
#[derive(
    Clone, Copy, Debug, PartialEq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u8)]
pub enum OldHolding {
    A = 1,
    #[deprecated]
    B,
    #[quarn(other)]
    Unknown(u8),
}

#[deprecated = "use NEW"]
pub const OLD: u8 = 5;

/// A deprecated constant in a discriminant, allowed where the enum uses it:
/// the discriminant tables of a holding fallback copy the use, and must not
/// warn of it once more each.
#[allow(deprecated)]
#[derive(
    Clone, Copy, Debug, PartialEq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u8)]
pub enum UsesOld {
    A = OLD,
    B,
    #[quarn(other)]
    Unknown(u8),
}

#[test]
fn a_deprecated_constant_in_a_discriminant_is_the_enums_concern() {
    for (value, variant) in [(5, UsesOld::A), (6, UsesOld::B), (7, UsesOld::Unknown(7))] {
        assert_eq!(from_str::<UsesOld>(&value.to_string()), Ok(variant));
        assert_eq!(UsesOld::from(value), variant);
        assert_eq!(to_string(&variant), value.to_string());
    }
    assert_eq!(u8::from(UsesOld::B), 6);
}

#[test]
#[allow(deprecated)]
fn a_deprecated_holding_enum_round_trips() {
    for value in 0..=u8::MAX {
        let expected = match value {
            1 => OldHolding::A,
            2 => OldHolding::B,
            other => OldHolding::Unknown(other),
        };
        assert_eq!(OldHolding::from(value), expected);
        assert_eq!(from_str::<OldHolding>(&value.to_string()), Ok(expected));
        assert_eq!(u8::from(expected), value);
        assert_eq!(to_string(&expected), value.to_string());
    }
}

#[test]
#[allow(deprecated)]
fn deprecated_enums_round_trip() {
    assert_eq!(to_string(&Old::B), "2");
    assert!(matches!(from_str::<Old>("1"), Ok(Old::A)));
    assert_eq!(
        from_str::<Old>("3").err().unwrap().to_string(),
        "invalid value: 3, expected 1 or 2"
    );

    assert_eq!(to_string(&OldWithFallback::A), "-1");
    assert!(matches!(
        from_str::<OldWithFallback>("-1"),
        Ok(OldWithFallback::A)
    ));
    assert!(matches!(
        from_str::<OldWithFallback>("7"),
        Ok(OldWithFallback::B)
    ));
}

#[test]
#[allow(deprecated)]
fn enums_with_a_deprecated_variant_round_trip() {
    assert_eq!(to_string(&OneOld::B), "20");
    assert!(matches!(from_str::<OneOld>("20"), Ok(OneOld::B)));
    assert_eq!(
        from_str::<OneOld>("5").err().unwrap().to_string(),
        "invalid value: 5, expected one of: 10, 20, 30"
    );

    assert_eq!(to_string(&OneOldWithFallback::A), "1");
    assert!(matches!(
        from_str::<OneOldWithFallback>("1"),
        Ok(OneOldWithFallback::A)
    ));
    assert!(matches!(
        from_str::<OneOldWithFallback>("9"),
        Ok(OneOldWithFallback::B)
    ));
}

#[cfg(feature = "names")]
#[deprecated]
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names")]
pub enum OldNamed {
    A = 1,
    #[deprecated]
    #[quarn(other)]
    Unknown(u8),
}

#[cfg(feature = "names")]
#[test]
#[allow(deprecated)]
fn deprecated_enums_in_names_mode_round_trip() {
    assert_eq!(to_string(&OldNamed::A), "A");
    assert!(matches!(from_str::<OldNamed>("A"), Ok(OldNamed::A)));
    assert!(matches!(
        from_str::<OldNamed>("7"),
        Ok(OldNamed::Unknown(7))
    ));
    assert_eq!(to_string(&OldNamed::Unknown(7)), "7");
}
