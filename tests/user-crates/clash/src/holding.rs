//! Enums whose fallback holds the value, with discriminants that name what
//! the derived methods declare inside themselves (`discriminant`, `S`, `D`),
//! what the discriminant table was once named, `Self` and a `const fn`, some
//! of them written by macros: each must resolve as it does in the enum, for
//! every derive and every value.
#![allow(non_snake_case, non_upper_case_globals)]

use quarn::{tagged, text};
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

pub mod discriminant {
    pub const B: u16 = 10;
}
pub const fn discriminant(x: u16) -> u16 {
    x * 3
}
pub mod S {
    pub const X: u16 = 20;
}
pub mod D {
    pub const X: u16 = 30;
}
pub const __Discriminant: u16 = 40;
pub mod __Discriminant1 {
    pub const X: u16 = 41;
}
pub mod __Discriminant {
    pub const A: u16 = 5;
}
// Names that the derive cannot see where it reads the enum: a macro writes
// them.
macro_rules! table_base {
    () => {
        __Discriminant::A
    };
}
macro_rules! assoc {
    ($x:ident) => {
        Self::$x
    };
}

/// `A` is 12, not the 3 of a local struct's constant `B`.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u16)]
pub enum Plain {
    A = discriminant::B + 2,
    B = 3,
    #[quarn(other)]
    U(u16),
}

#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u16)]
pub enum Names {
    Module = discriminant::B,
    Call = discriminant(5),
    Ser = S::X,
    De = D::X,
    Table = __Discriminant,
    Table1 = __Discriminant1::X,
    Assoc = Self::K,
    Next,
    #[quarn(other)]
    Other(u16),
    After,
}

impl Names {
    pub const K: u16 = Self::Base + 10;
    const Base: u16 = 40;
}

/// An enum named like the table.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u16)]
pub enum __Discriminant11 {
    A = Self::X + S::X,
    #[quarn(other)]
    O(u16),
}

impl __Discriminant11 {
    const X: u16 = 7;
}

/// Names written by macros, and a `Self` of an impl inside a discriminant.
#[derive(
    Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr,
)]
#[repr(u16)]
pub enum Written {
    A = 1,
    B = table_base!() + 10,
    Assoc = assoc!(K),
    Nested = {
        struct T;
        impl T {
            const V: u16 = 7;
            const W: u16 = Self::V;
        }
        T::W
    },
    Next,
    #[quarn(other)]
    U(u16),
}

impl Written {
    const K: u16 = 20;
}

/// `variant` against `value` through every derive and both formats, and
/// `expected(v)` against every u16 read and converted.
fn round_trips<T>(named: &[(T, u16)], held: fn(u16) -> T)
where
    T: Copy + PartialEq + core::fmt::Debug + Into<u16> + From<u16>,
    T: quarn::Serialize + for<'de> quarn::Deserialize<'de>,
{
    for v in 0..=u16::MAX {
        let expected = named
            .iter()
            .find(|(_, value)| *value == v)
            .map_or_else(|| held(v), |(variant, _)| *variant);
        let shown = v.to_string();
        let tag = format!("u16:{v}");
        assert_eq!(text::from_str::<T>(&shown), Ok(expected), "{v}");
        assert_eq!(tagged::from_str::<T>(&tag).ok(), Some(expected), "{v}");
        assert_eq!(T::from(v), expected, "{v}");
        assert_eq!(text::to_string(&expected), shown, "{expected:?}");
        assert_eq!(tagged::to_string(&expected), tag, "{expected:?}");
        assert_eq!(expected.into(), v, "{expected:?}");
        // What a held value writes: the value itself.
        assert_eq!(text::to_string(&held(v)), shown);
    }
}

pub fn check() {
    round_trips(&[(Plain::A, 12), (Plain::B, 3)], Plain::U);
    round_trips(
        &[
            (Names::Module, 10),
            (Names::Call, 15),
            (Names::Ser, 20),
            (Names::De, 30),
            (Names::Table, 40),
            (Names::Table1, 41),
            (Names::Assoc, 50),
            (Names::Next, 51),
            (Names::After, 53),
        ],
        Names::Other,
    );
    round_trips(&[(__Discriminant11::A, 27)], __Discriminant11::O);
    round_trips(
        &[
            (Written::A, 1),
            (Written::B, 15),
            (Written::Assoc, 20),
            (Written::Nested, 7),
            (Written::Next, 8),
        ],
        Written::U,
    );
}
