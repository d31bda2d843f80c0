//! The fallback that holds the value it read, `#[quarn(other)] Unknown(u8)`,
//! through the real compiler: nothing read is lost, implicit discriminants
//! after the fallback keep their numbers, and all four derives agree.

use quarn::text::{from_str, to_string};
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u8)]
enum Status {
    Ok = 0,
    Busy = 1,
    #[quarn(other)]
    Unknown(u8),
    Gone = 9,
}

#[test]
fn every_byte_reads_back_and_writes_out_unchanged() {
    for byte in 0..=u8::MAX {
        let read: Status = from_str(&byte.to_string()).unwrap();
        let expected = match byte {
            0 => Status::Ok,
            1 => Status::Busy,
            9 => Status::Gone,
            other => Status::Unknown(other),
        };
        assert_eq!(read, expected, "{byte}");
        assert_eq!(to_string(&read), byte.to_string());
        assert_eq!(Status::from(byte), expected);
        assert_eq!(u8::from(read), byte);
    }
}

/// A held value that a named variant has is written as that number, and so
/// reads back as the named variant.
#[test]
fn a_held_value_of_a_named_variant_reads_back_as_that_variant() {
    assert_eq!(to_string(&Status::Unknown(1)), "1");
    assert_eq!(from_str::<Status>("1"), Ok(Status::Busy));
    assert_eq!(Status::from(u8::from(Status::Unknown(9))), Status::Gone);
}

/// `A = -5, Other(i32), B`: B is -3, as the compiler numbers it.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(i32)]
enum Signed {
    A = -5,
    #[quarn(other)]
    Other(i32),
    B,
}

/// The fallback's own discriminant, and the implicit ones after it; a
/// `#[non_exhaustive]` enum changes nothing inside its crate.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u64)]
#[non_exhaustive]
enum Explicit {
    First,
    #[quarn(other)]
    Else(u64) = 7,
    Eighth,
    Ninth,
}

#[test]
fn implicit_discriminants_after_the_fallback_keep_their_numbers() {
    assert_eq!(i32::from(Signed::B), -3);
    assert_eq!(to_string(&Signed::B), "-3");
    assert_eq!(from_str::<Signed>("-3"), Ok(Signed::B));
    // -4 is the fallback's own place in the numbering: it has no variant.
    assert_eq!(from_str::<Signed>("-4"), Ok(Signed::Other(-4)));
    assert_eq!(Signed::from(i32::MIN), Signed::Other(i32::MIN));

    assert_eq!(u64::from(Explicit::Eighth), 8);
    assert_eq!(u64::from(Explicit::Ninth), 9);
    assert_eq!(Explicit::from(7), Explicit::Else(7));
    assert_eq!(Explicit::from(u64::MAX), Explicit::Else(u64::MAX));
    assert_eq!(from_str::<Explicit>("9"), Ok(Explicit::Ninth));
}

const BASE: u16 = 100;

/// Discriminants that name a constant in scope, implicit ones after them.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u16)]
enum Scoped {
    Low = BASE,
    Next,
    Kept = BASE * 2 + 1,
    #[quarn(other)]
    Unknown(u16),
    After,
}

#[test]
fn constants_in_scope_number_as_in_the_enum() {
    let all = [
        (Scoped::Low, 100),
        (Scoped::Next, 101),
        (Scoped::Kept, 201),
        (Scoped::After, 203),
    ];
    for (variant, value) in all {
        assert_eq!(u16::from(variant), value);
        assert_eq!(Scoped::from(value), variant);
        assert_eq!(from_str::<Scoped>(&value.to_string()), Ok(variant));
    }
    assert_eq!(Scoped::from(102), Scoped::Unknown(102));
    assert_eq!(to_string(&Scoped::Unknown(202)), "202");
}

macro_rules! holding_enum {
    ($name:ident: $repr:ty, $first:expr, $other:ident) => {
        #[derive(
            Clone,
            Copy,
            Debug,
            PartialEq,
            Eq,
            Serialize_repr,
            Deserialize_repr,
            Into_repr,
            TryFrom_repr,
        )]
        #[repr(u8)]
        enum $name {
            A = $first * 2,
            #[quarn(other)]
            $other($repr),
            B,
        }
    };
}

holding_enum!(FromMacro: u8, 1 + 2, Rest);

/// Fragments arrive in invisible groups: `$first * 2` with `$first = 1 + 2`
/// is 6, and the field's type is a fragment too.
#[test]
fn a_macro_rules_enum_keeps_its_grouping() {
    assert_eq!(u8::from(FromMacro::A), 6);
    assert_eq!(u8::from(FromMacro::B), 8);
    assert_eq!(FromMacro::from(7), FromMacro::Rest(7));
    assert_eq!(to_string(&FromMacro::Rest(200)), "200");
}

/// The only variant may be the one that holds: every value is kept.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(i8)]
enum Raw {
    #[quarn(other)]
    Value(i8),
}

#[test]
fn an_enum_of_only_the_fallback_keeps_every_value() {
    for value in i8::MIN..=i8::MAX {
        assert_eq!(Raw::from(value), Raw::Value(value));
        assert_eq!(i8::from(Raw::Value(value)), value);
        assert_eq!(from_str::<Raw>(&value.to_string()), Ok(Raw::Value(value)));
    }
}

/// Attributes on the held field, a doc comment among them, are the field's
/// own: the field is still of the repr type.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u8)]
enum Documented {
    Known = 1,
    #[quarn(other)]
    Other(
        /// The value as read.
        #[allow(unused)]
        u8,
    ),
}

#[test]
fn attributes_on_the_held_field() {
    assert_eq!(from_str::<Documented>("1"), Ok(Documented::Known));
    assert_eq!(from_str::<Documented>("7"), Ok(Documented::Other(7)));
    assert_eq!(to_string(&Documented::Other(7)), "7");
    assert_eq!(Documented::from(7), Documented::Other(7));
    assert_eq!(u8::from(Documented::Known), 1);
}
