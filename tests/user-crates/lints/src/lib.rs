//! A user's crate held to strict lints: nothing the derives add may trip one.
#![no_std]
#![forbid(unsafe_code)]
#![deny(missing_docs, warnings)]
#![deny(clippy::all, clippy::pedantic, clippy::nursery)]
#![deny(
    elided_lifetimes_in_paths,
    missing_copy_implementations,
    missing_debug_implementations,
    rust_2018_idioms,
    single_use_lifetimes,
    trivial_casts,
    trivial_numeric_casts,
    unreachable_pub,
    unused_lifetimes,
    unused_qualifications
)]

use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

/// How loud.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
pub enum Level {
    /// Quiet.
    Low = 1,
    /// In between.
    Mid = 5,
    /// Loud.
    High = 9,
}

/// Which way.
#[derive(Clone, Copy, Debug, Serialize_repr, Deserialize_repr)]
#[repr(i8)]
pub enum Sign {
    /// Down.
    Negative = -1,
    /// Up.
    Positive = 1,
}

/// What a file is opened for; unknown values read as `Unknown`.
#[derive(Clone, Copy, Debug, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(i32)]
pub enum Mode {
    /// Reading.
    Read,
    /// Writing.
    Write,
    /// Anything else.
    #[quarn(other)]
    Unknown,
}

/// Enums in a module, with the widest and the pointer-sized reprs.
pub mod nested {
    use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

    /// A single variant.
    #[derive(Clone, Copy, Debug, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
    #[repr(u128)]
    pub enum Only {
        /// The one.
        One = 1,
    }

    /// Pointer-sized.
    #[derive(Clone, Copy, Debug, Serialize_repr, Deserialize_repr)]
    #[repr(usize)]
    pub enum Slot {
        /// First.
        First,
        /// Second.
        Second,
        /// Tenth.
        Tenth = 10,
    }

    /// Raw identifiers as variant names.
    #[allow(non_camel_case_types)]
    #[derive(Clone, Copy, Debug, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
    #[repr(isize)]
    pub enum Keyword {
        /// A keyword.
        r#type,
        /// Another.
        r#match,
    }
}

/// A status whose unknown values are kept, to be written back unchanged.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u16)]
pub enum Status {
    /// Fine.
    Ok = 200,
    /// Any other code, as read.
    #[quarn(other)]
    Other(u16),
    /// Numbered after the fallback.
    Moved,
    /// Deprecated, and still converted.
    #[deprecated]
    Gone = 410,
}

/// Written by name where people read the data, by number elsewhere.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
#[quarn(human_readable = "names", rename_all = "kebab-case")]
pub enum Color {
    /// Red.
    Red = 1,
    /// Green, in another language.
    #[quarn(rename = "verde")]
    Green = 2,
    /// Light blue.
    LightBlue = 4,
    /// Anything else.
    #[quarn(other)]
    Unknown = 0,
}

/// Names, and unknown numbers kept.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(i128)]
#[quarn(human_readable = "names")]
pub enum Wide {
    /// Far down.
    Low = i128::MIN,
    /// Any other value, as read.
    #[quarn(other)]
    Other(i128),
}

/// Codes that older peers send for the same thing.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(i16)]
pub enum Legacy {
    /// Also the retired 2 and 3, and -9 to -5.
    #[quarn(alternatives = [2, 3, -9..-4])]
    New = 1,
    /// A range of its own, and anything else is kept.
    #[quarn(alternatives = [100..=199])]
    Block = 99,
    /// Any other code, as read.
    #[quarn(other)]
    Other(i16),
}

/// Alternatives without a fallback, on raw identifiers.
#[allow(non_camel_case_types)]
#[derive(Clone, Copy, Debug, Deserialize_repr, TryFrom_repr)]
#[repr(u8)]
pub enum Retired {
    /// A keyword.
    #[quarn(alternatives = [7, 8..=9])]
    r#type = 1,
    /// Another.
    r#match = 2,
}

/// A message tagged by its discriminant, with the payload beside the tag.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "op", content = "d")]
pub enum Message {
    /// Fields.
    Hello {
        /// How often.
        interval: u32,
        /// Whether resumed.
        resumed: bool,
    } = 1,
    /// One value.
    Beat(Option<u64>),
    /// Two values.
    Pair(u8, i16),
    /// Nothing.
    Ack = 9,
    /// Read for any other tag.
    #[quarn(other)]
    Unknown,
}

/// An event tagged by its discriminant, the fields beside the tag.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Serialize_repr, Deserialize_repr)]
#[repr(i16)]
#[quarn(tag = "type")]
pub enum Event {
    /// Made.
    Created {
        /// Which.
        id: u32,
    } = -1,
    /// Gone.
    Deleted {
        /// Which.
        id: u32,
        /// For good.
        r#final: bool,
    },
    /// Nothing.
    Ping,
}

/// Tagged, with payloads but no unit or struct variant.
#[derive(Clone, Copy, Debug, Serialize_repr, Deserialize_repr)]
#[repr(u32)]
#[quarn(tag = "k", content = "v")]
pub enum Values {
    /// One.
    One(u8),
    /// Two.
    Two(u8, u8),
}

/// Tagged, of unit variants only.
#[derive(Clone, Copy, Debug, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
#[quarn(tag = "k")]
pub enum Signal {
    /// On.
    On = 1,
    /// Off.
    Off,
}
