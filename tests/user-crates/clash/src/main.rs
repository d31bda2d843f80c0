//! Items of the user's that share a name with what the derives write inside
//! their methods, next to the enums: the derived code must not pick them up,
//! and discriminants that name them must mean them (`holding.rs`).
#![allow(dead_code, non_camel_case_types, non_upper_case_globals)]

mod holding;

use quarn::text::{from_str, to_string};
use quarn_repr::{Deserialize_repr, Serialize_repr};

mod discriminant {}
const value: u8 = 3;
const serializer: u8 = 3;
const deserializer: u8 = 3;
const other: u8 = 3;
struct S;
struct D;

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Level {
    Low = 1,
    Mid = 5,
    High = 9,
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
enum Lenient {
    Known = 1,
    #[quarn(other)]
    Unknown = 0,
}

/// Enums named like the derived methods' own type parameter and local type.
mod named {
    use quarn_repr::{Deserialize_repr, Serialize_repr};

    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(u8)]
    pub enum S {
        A = 1,
    }

    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(u8)]
    pub enum D {
        A = 1,
    }

    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(u8)]
    pub enum discriminant {
        A = 1,
        B = 2,
    }
}

/// Names mode's enums named like its own items.
mod names {
    use quarn_repr::{Deserialize_repr, Serialize_repr};

    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(u8)]
    #[quarn(human_readable = "names")]
    pub enum __Visitor {
        A = 1,
    }

    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(u8)]
    #[quarn(human_readable = "names")]
    pub enum __E {
        A = 1,
    }

    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(u8)]
    #[quarn(human_readable = "names")]
    pub enum D {
        #[quarn(rename = "value")]
        A = 1,
        #[quarn(other)]
        Other(u8),
    }
}

fn main() {
    for (level, text) in [(Level::Low, "1"), (Level::Mid, "5"), (Level::High, "9")] {
        assert_eq!(to_string(&level), text);
        assert_eq!(from_str::<Level>(text), Ok(level));
    }
    // 3 is also the value of every clashing constant.
    let error = from_str::<Level>("3").unwrap_err();
    assert_eq!(
        error.to_string(),
        "invalid value: 3, expected one of: 1, 5, 9"
    );
    assert_eq!(from_str::<Lenient>("3"), Ok(Lenient::Unknown));
    assert_eq!(from_str::<Lenient>("1"), Ok(Lenient::Known));
    assert_eq!(to_string(&Lenient::Unknown), "0");

    assert_eq!(to_string(&named::S::A), "1");
    assert_eq!(from_str::<named::S>("1"), Ok(named::S::A));
    assert_eq!(to_string(&named::D::A), "1");
    assert_eq!(from_str::<named::D>("1"), Ok(named::D::A));
    assert_eq!(to_string(&named::discriminant::B), "2");
    assert_eq!(
        from_str::<named::discriminant>("2"),
        Ok(named::discriminant::B)
    );
    let error = from_str::<named::discriminant>("3").unwrap_err();
    assert_eq!(error.to_string(), "invalid value: 3, expected 1 or 2");
    assert_eq!(to_string(&names::__Visitor::A), "A");
    assert_eq!(from_str::<names::__Visitor>("A"), Ok(names::__Visitor::A));
    assert_eq!(from_str::<names::__E>("1"), Ok(names::__E::A));
    assert_eq!(from_str::<names::D>("value"), Ok(names::D::A));
    assert_eq!(from_str::<names::D>("3"), Ok(names::D::Other(3)));
    holding::check();
    println!("clash: ok");
}
