//! Enums that reach the derives through `macro_rules!` fragments. rustc hands
//! most fragments over wrapped in invisible groups (`$repr:ty` inside
//! `#[repr(...)]`, `$v:vis`, `$e:expr`, a whole `#[$m]`), which the derives
//! must look through.

use quarn::{tagged, text};
use quarn_repr::{Deserialize_repr, Serialize_repr};

macro_rules! int_enum {
    (
        $(#[$m:meta])*
        $v:vis enum $name:ident: $repr:ty {
            $($(#[$vm:meta])* $variant:ident $(= $e:expr)?),* $(,)?
        }
    ) => {
        $(#[$m])*
        #[derive(Serialize_repr, Deserialize_repr, Debug, PartialEq)]
        #[repr($repr)]
        $v enum $name {
            $($(#[$vm])* $variant $(= $e)?),*
        }
    };
}

int_enum! {
    /// A documented enum.
    #[allow(dead_code)]
    pub enum Level: i16 {
        Low = -2 * 3,
        Mid,
        /// The top.
        High = i16::MAX - 1,
    }
}

int_enum! {
    pub(crate) enum Code: u32 {
        Ok = 200,
        #[quarn(other)]
        Unknown = 0,
        NotFound = 404,
    }
}

// The `repr` attribute itself as a `meta` fragment.
macro_rules! meta_repr {
    ($m:meta, $name:ident) => {
        #[derive(Serialize_repr, Deserialize_repr, Debug, PartialEq)]
        #[$m]
        enum $name {
            A = 9,
            B,
        }
    };
}

meta_repr!(repr(u64), Wide);

#[test]
fn fragments_are_looked_through() {
    assert_eq!(tagged::to_string(&Level::Low), "i16:-6");
    assert_eq!(tagged::to_string(&Level::Mid), "i16:-5");
    assert_eq!(tagged::to_string(&Level::High), "i16:32766");
    assert_eq!(tagged::from_str("i16:-5"), Ok(Level::Mid));
    assert_eq!(
        text::from_str::<Level>("0").unwrap_err().to_string(),
        "invalid value: 0, expected one of: -6, -5, 32766"
    );

    assert_eq!(tagged::to_string(&Code::NotFound), "u32:404");
    assert_eq!(tagged::from_str("u32:404"), Ok(Code::NotFound));
    assert_eq!(tagged::from_str("u32:500"), Ok(Code::Unknown));

    assert_eq!(tagged::to_string(&Wide::B), "u64:10");
    assert_eq!(tagged::from_str("u64:9"), Ok(Wide::A));
}

#[test]
fn doc_comments_and_other_attributes_are_ignored() {
    /// Enum docs.
    #[doc = "More docs."]
    #[derive(Serialize_repr, Deserialize_repr, Debug, PartialEq)]
    #[allow(clippy::enum_variant_names)]
    #[repr(u8)]
    enum Noted {
        /// First.
        #[doc(alias = "first")]
        A = 1,
        #[allow(unused)]
        /// Second.
        B = 2,
    }

    assert_eq!(tagged::to_string(&Noted::B), "u8:2");
    assert_eq!(tagged::from_str("u8:1"), Ok(Noted::A));
    assert_eq!(
        text::from_str::<Noted>("3").unwrap_err().to_string(),
        "invalid value: 3, expected 1 or 2"
    );
}
