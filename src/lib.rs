//! Derive macros that make a field-less enum with an integer `#[repr(..)]`
//! serialize as its discriminant through the `quarn` serialization framework,
//! deserialize from it, and convert to and from the integer.
//!
//! ```
//! use quarn_repr::{Deserialize_repr, Serialize_repr};
//!
//! #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
//! #[repr(u8)]
//! enum Level {
//!     Low = 1,
//!     Mid = 5,
//!     High = 9,
//! }
//!
//! assert_eq!(quarn::text::to_string(&Level::High), "9");
//! assert_eq!(quarn::text::from_str::<Level>("5").unwrap(), Level::Mid);
//!
//! let error = quarn::text::from_str::<Level>("3").unwrap_err();
//! assert_eq!(error.to_string(), "invalid value: 3, expected one of: 1, 5, 9");
//! ```
//!
//! - [`Serialize_repr`](derive@Serialize_repr) implements `quarn::Serialize`:
//!   the value is written as its discriminant, through the `#[repr]`
//!   integer type's own `Serialize`.
//! - [`Deserialize_repr`](derive@Deserialize_repr) implements
//!   `quarn::Deserialize<'de>`: one integer of the `#[repr]` type is read and
//!   mapped back to the variant with that discriminant. A value that no
//!   variant has is an error, or the variant marked `#[quarn(other)]` when
//!   there is one.
//!
//! - [`Into_repr`](derive@Into_repr) implements `From<Enum>` for the
//!   `#[repr]` integer type: `u8::from(level)`, `level.into()`.
//! - [`TryFrom_repr`](derive@TryFrom_repr) implements `TryFrom<Repr>` for the
//!   enum, whose error is the value that no variant has; with a variant marked
//!   `#[quarn(other)]` the conversion cannot fail, and it implements
//!   `From<Repr>` instead.
//!
//! The pages of the derives show the code that each one generates.
//!
//! Every derive but `Serialize_repr` declares the helper attribute `quarn`,
//! so `#[quarn(other)]` is accepted wherever one of them is derived:
//! `Serialize_repr` goes with any of the others, and each of those can be
//! derived alone. `Serialize_repr` derived alone does not declare it, so an
//! enum with a fallback variant that derives only `Serialize_repr` meets the
//! compiler's ``cannot find attribute `quarn` in this scope``.
//!
//! # Keeping unknown values
//!
//! The fallback variant may hold the value it stands for: a tuple variant with
//! one field of the `#[repr]` type. A value that matches no other variant is
//! read as `Unknown(value)`, and `Unknown(v)` is written as `v`, so a value
//! read from a newer peer is forwarded unchanged.
//!
//! ```
//! use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};
//!
//! #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
//! #[repr(u8)]
//! enum Status {
//!     Ok = 0,
//!     Busy = 1,
//!     #[quarn(other)]
//!     Unknown(u8),
//! }
//!
//! use quarn::text::{from_str, to_string};
//! assert_eq!(from_str::<Status>("9"), Ok(Status::Unknown(9)));
//! assert_eq!(to_string(&Status::Unknown(9)), "9");
//! assert_eq!(Status::from(1), Status::Busy);
//! assert_eq!(u8::from(Status::Unknown(200)), 200);
//!
//! // A held value that a named variant has is written as that number, and
//! // reads back as the named variant.
//! assert_eq!(to_string(&Status::Unknown(1)), "1");
//! assert_eq!(from_str::<Status>("1"), Ok(Status::Busy));
//! ```
//!
//! Every other variant stays a unit variant, and the field's type must be the
//! `#[repr]` identifier itself (`u8`, not `core::primitive::u8`), or the error
//! is ``the fallback's field must be of the repr type `u8` ``, at the type. The
//! enum numbers its variants as the compiler does, the fallback included:
//! in `A = -5, #[quarn(other)] Other(i32), B` the variant `B` is `-3`, and the
//! fallback may have its own `= value`. A value equal to the fallback's own
//! place in the numbering is read as `Unknown(value)`.
//!
//! An enum with a field cannot be cast with `as`, so each derive writes a
//! *discriminant table* for it: one private associated constant of the enum
//! per variant, in an `impl` of the enum, named with the derive's prefix
//! (`__serialize_Busy`, `__deserialize_Busy`, `__into_Busy`,
//! `__try_from_Busy`), whose value is the variant's discriminant: its
//! `= value` expression as written, or the last such constant before it plus
//! the distance to it (its place, with none before). The impls read the
//! numbers from the table, with no `unsafe`. The table and the impl are one
//! item next to the enum, `const _: () = { <table> <impl> };`, which declares
//! no name of its own: each expression names exactly what it names in the
//! enum, `Self` included, whatever a macro in it writes. An associated item
//! of your own with a generated constant's name is refused by the compiler
//! (E0592, duplicate definitions), never read in its place. A mistake in a
//! discriminant (a value given twice, an implicit value that overflows, a
//! deprecated constant) is reported once, by the enum. The pages of the
//! derives show the expansion.
//!
//! # Alternatives
//!
//! Protocols retire codes, merge them and reserve ranges. A unit variant may
//! list further values that read as it, `#[quarn(alternatives = [..])]`:
//! integer literals (negative ones too, `-5`), inclusive ranges `a..=b` and
//! half-open ranges `a..b` of them. They need the crate's `alternatives`
//! feature, which is off by default (see [Features](#features)):
//!
//! ```toml
//! quarn_repr = { version = "0.1", features = ["alternatives"] }
//! ```
//!
#![cfg_attr(feature = "alternatives", doc = "```")]
#![cfg_attr(not(feature = "alternatives"), doc = "```ignore")]
//! use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};
//!
//! #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
//! #[repr(u8)]
//! enum Kind {
//!     #[quarn(alternatives = [2, 3])]
//!     A = 1,
//!     #[quarn(alternatives = [10..=12, 20])]
//!     B = 9,
//!     C = 30,
//! }
//!
//! use quarn::text::{from_str, to_string};
//! assert_eq!(from_str::<Kind>("11"), Ok(Kind::B));
//! assert_eq!(Kind::try_from(3), Ok(Kind::A));
//! // Writing gives the variant's own discriminant: an alternative's round
//! // trip is lossy on purpose.
//! assert_eq!(to_string(&from_str::<Kind>("11").unwrap()), "9");
//! assert_eq!(u8::from(Kind::A), 1);
//! assert_eq!(
//!     from_str::<Kind>("13").unwrap_err().to_string(),
//!     "invalid value: 13, expected one of: 1, 2, 3, 9, 10..=12, 20, 30"
//! );
//! ```
//!
//! - Reading (`Deserialize_repr`, and `TryFrom_repr`'s `TryFrom` or `From`)
//!   maps the variant's discriminant and each of its alternatives to the
//!   variant. Writing (`Serialize_repr`) and `Into_repr` give the
//!   discriminant and ignore the alternatives (but refuse malformed ones, as
//!   every derive does).
//! - With a fallback variant the alternatives are matched first; only a
//!   value that no variant claims reaches the fallback, and a holding
//!   fallback holds it. The fallback itself cannot have alternatives.
//! - The mismatch message lists every accepted value in declaration order,
//!   each variant's discriminant followed by its alternatives in decimal,
//!   ranges as `a..=b` (`0x10..0x20` reads `16..=31`).
//! - The generated code works from Rust 1.70: a half-open `a..b` is matched
//!   as `a..=c`, where the derive computes `c = b - 1`.
//! - `alternatives = []` is no alternatives. A variant's own discriminant may
//!   be among its alternatives (`#[quarn(alternatives = [0..=9])] Digit = 5`).
//!
//! A value that two variants claim does not compile, and neither does a
//! literal that the `#[repr]` type cannot hold:
//!
//! | Input | Error, where |
//! |---|---|
//! | two alternatives that share a value | ``alternative `4` of `B` overlaps alternative `2..=4` of `A` ``, at the later one |
//! | an alternative that holds another variant's discriminant | ``error[E0080]: evaluation panicked: alternative `9` of `A` equals the discriminant of `B` `` (`holds` for a range), at the alternative, from each derive that reads |
//! | `300` in a `u8` enum | the compiler's ``literal out of range for `u8` ``, at the literal |
//! | `5..5`, `7..=3` | ``the range `5..5` holds no value`` |
//! | `2u16` in a `u8` enum | ``the suffix `u16` is not the repr type `u8` `` |
//! | on the fallback variant | `the fallback variant cannot have alternatives`, at `alternatives` |
//! | `alternatives(1)`, `alternatives = 1`, `alternatives = "1"` | ``expected `alternatives = [..]`, a list of integer literals and ranges``, at `alternatives` |
//! | `[x]`, `[1.5]` | `expected integer literal`, at the element |
//! | `[1..]` | `unexpected end of input, expected integer literal`, at the `]` |
//! | `alternatives` twice on one variant | `` `alternatives` given twice for this variant `` |
//!
//! The discriminants are constant expressions that only the compiler
//! evaluates, so each reading derive adds one constant per variant that
//! checks, at compile time, that no other variant's alternative holds its
//! discriminant. For a small enum the whole of `TryFrom_repr`'s item (the
//! other reading derive's arms and checks are the same):
//!
//! ```
//! # #[derive(Debug, PartialEq)]
//! # #[repr(u8)]
//! # enum Kind {
//! #     A = 1,
//! #     B = 9,
//! # }
//! impl core::convert::TryFrom<u8> for Kind {
//!     type Error = u8;
//!     #[allow(clippy::use_self)]
//!     fn try_from(__value: u8) -> core::result::Result<Self, Self::Error> {
//!         struct discriminant;
//!         #[allow(non_upper_case_globals)]
//!         impl discriminant {
//!             const A: u8 = Kind::A as u8;
//!             const B: u8 = Kind::B as u8;
//!         }
//!         const _: () = match discriminant::A {
//!             10..=12 => core::panic!("alternative `10..13` of `B` holds the discriminant of `A`"),
//!             _ => {}
//!         };
//!         const _: () = match discriminant::B {
//!             2 => core::panic!("alternative `2` of `A` equals the discriminant of `B`"),
//!             3 => core::panic!("alternative `3` of `A` equals the discriminant of `B`"),
//!             _ => {}
//!         };
//!         match __value {
//!             discriminant::A => core::result::Result::Ok(Kind::A),
//!             discriminant::B => core::result::Result::Ok(Kind::B),
//!             #[allow(unreachable_patterns, clippy::manual_range_patterns)]
//!             2 | 3 => core::result::Result::Ok(Kind::A),
//!             #[allow(unreachable_patterns, clippy::manual_range_patterns)]
//!             10..=12 => core::result::Result::Ok(Kind::B),
//!             __other => core::result::Result::Err(__other),
//!         }
//!     }
//! }
//! # assert_eq!(Kind::try_from(12), Ok(Kind::B));
//! # assert_eq!(Kind::try_from(13), Err(13));
//! ```
//!
//! for
//!
#![cfg_attr(feature = "alternatives", doc = "```")]
#![cfg_attr(not(feature = "alternatives"), doc = "```ignore")]
//! # use quarn_repr::TryFrom_repr;
//! #[derive(TryFrom_repr)]
//! #[repr(u8)]
//! enum Kind {
//!     #[quarn(alternatives = [2, 3])]
//!     A = 1,
//!     #[quarn(alternatives = [10..13])]
//!     B = 9,
//! }
//! ```
//!
//! The alternatives' own tokens, spans included, are the patterns of the
//! match, so the compiler refuses a literal out of range where it stands;
//! the checks' patterns are the values the derive computed. The arms after
//! the discriminants' allow `clippy::manual_range_patterns`: `2, 3, 4` may
//! be a protocol's list, not a range to merge; and `unreachable_patterns`: a
//! variant may list its own discriminant, and a value that another variant's
//! discriminant takes is the checks' error, not a second warning.
//!
//! # Names where people read the data
//!
//! A config file or a JSON API wants `"Blue"` where the wire format beside it
//! wants `4`. With `#[quarn(human_readable = "names")]` on the enum,
//! `Serialize_repr` and `Deserialize_repr` write and read the variant's name
//! where the format is human-readable (`is_human_readable()` is true: JSON,
//! its value tree) and its number everywhere else, exactly as without the
//! mode. Names mode needs the crate's `names` feature, which is off by
//! default (see [Features](#features)):
//!
//! ```toml
//! quarn_repr = { version = "0.1", features = ["names"] }
//! ```
//!
#![cfg_attr(feature = "names", doc = "```")]
#![cfg_attr(not(feature = "names"), doc = "```ignore")]
//! use quarn_repr::{Deserialize_repr, Serialize_repr};
//!
//! #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
//! #[repr(u8)]
//! #[quarn(human_readable = "names")]
//! enum Color {
//!     Red = 1,
//!     #[quarn(rename = "verde")]
//!     Green = 2,
//!     Blue = 4,
//! }
//!
//! use quarn::{bin, json};
//! assert_eq!(json::to_string(&Color::Green).unwrap(), r#""verde""#);
//! assert_eq!(bin::to_bytes(&Color::Green).unwrap(), [2]);
//! // The name, the number, or the number written as a string.
//! for text in [r#""Blue""#, "4", r#""4""#] {
//!     assert_eq!(json::from_str::<Color>(text), Ok(Color::Blue));
//! }
//! let error = json::from_str::<Color>(r#""Purple""#).unwrap_err();
//! assert_eq!(error.to_string(), "unknown variant `Purple`, expected one of `Red`, `verde`, `Blue`");
//! ```
//!
//! - A variant's name is its identifier (`r#type` is `type`), or what
//!   `#[quarn(rename = "..")]` on it says, or its identifier as the enum's
//!   `#[quarn(rename_all = "..")]` writes it. The identifier is taken as
//!   PascalCase: every capital letter after the first character starts a
//!   word, unless an underscore is right before it; only ASCII letters change
//!   case, and other characters start no word.
//!
//!   | `rename_all` | `LightBlue` | `HTTPGet` |
//!   |---|---|---|
//!   | `"lowercase"` | `lightblue` | `httpget` |
//!   | `"UPPERCASE"` | `LIGHTBLUE` | `HTTPGET` |
//!   | `"PascalCase"` | `LightBlue` | `HTTPGet` |
//!   | `"camelCase"` | `lightBlue` | `hTTPGet` |
//!   | `"snake_case"` | `light_blue` | `h_t_t_p_get` |
//!   | `"SCREAMING_SNAKE_CASE"` | `LIGHT_BLUE` | `H_T_T_P_GET` |
//!   | `"kebab-case"` | `light-blue` | `h-t-t-p-get` |
//!   | `"SCREAMING-KEBAB-CASE"` | `LIGHT-BLUE` | `H-T-T-P-GET` |
//!
//! - Reading from a human-readable format takes the name (matched exactly,
//!   first), the number, or the number in a string as the repr's `from_str`
//!   reads it (`"4"`, and `"+4"` and `"004"` too; a `-` only for a signed
//!   repr; no spaces). JSON map keys are strings, so a `BTreeMap<Color, u8>`
//!   is written with names as keys and read back from names or digits. Every
//!   other format reads the number through the repr's own `Deserialize`, as
//!   without the mode; a 128-bit repr also takes numbers past 64 bits.
//! - An unknown name is the framework's `unknown_variant` error, listing every
//!   name; an unknown number is the mismatch message of
//!   [`Deserialize_repr`](derive@Deserialize_repr); a number outside the
//!   repr's range, in a string or not, is an `invalid_value` error:
//!   ``invalid value: integer `300`, expected a name or u8 value of Color``.
//! - A unit fallback `#[quarn(other)]` is read for every unknown name and
//!   number, and has a name of its own. A fallback that holds the value holds
//!   every unknown number and has no name: it is written as its number in
//!   every format, an unknown name is an error, and `rename` on it is refused.
//! - Alternatives (`#[quarn(alternatives = [..])]`) are read as their
//!   variant from the number in every format, and from a string of it.
//! - `Into_repr` and `TryFrom_repr` ignore names. The generated code needs
//!   no allocator. As for `#[quarn(other)]`, a derive that declares the
//!   attribute must be on the enum: `Serialize_repr` alone does not.
//!
//! Without the mode `rename` and `rename_all` change nothing and are not
//! checked, as before; `human_readable = "numbers"` spells the default out.
//! These are refused, each with one error per derive at the word:
//!
//! | Input | Error |
//! |---|---|
//! | `human_readable` with another value, a literal that is not a string, or none; twice | ``expected `human_readable = "names"` or `human_readable = "numbers"` ``; ``duplicate `human_readable` `` |
//! | an attribute of the enum with `human_readable` or `rename_all` that is not a list of meta items (`human_readable = names`, a missing comma) | the parser's own message at the token, `expected literal`, ``expected `,` `` |
//! | in names mode, `rename_all` with an unknown rule | `rename_all takes one of "lowercase", "UPPERCASE", ..., "SCREAMING-KEBAB-CASE"` |
//! | in names mode, a `rename` whose literal is not a string, or that has none; two | ``expected `rename = "name"` ``; ``duplicate `rename` `` |
//! | in names mode, `rename` on a fallback that holds the value | `the fallback that holds the value is written as its number: it has no name` |
//! | in names mode, two variants with one name | ``"light_blue" is already the name of `LightBlue` `` (at the second) |
//!
//! The words of `#[quarn(..)]` are `other`, `alternatives` and `rename` on a
//! variant, `human_readable` and `rename_all` on the enum.
//!
//! `Serialize_repr` of `Color` is exactly this (compiled and run as written):
//!
//! ```
//! # #[derive(Debug, PartialEq)]
//! # #[repr(u8)]
//! # enum Color {
//! #     Red = 1,
//! #     Green = 2,
//! #     Blue = 4,
//! # }
//! impl quarn::Serialize for Color {
//!     #[allow(clippy::use_self)]
//!     fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
//!     where
//!         S: quarn::Serializer
//!     {
//!         if quarn::Serializer::is_human_readable(&__serializer) {
//!             let __name: &str = match *self {
//!                 Color::Red => "Red",
//!                 Color::Green => "verde",
//!                 Color::Blue => "Blue",
//!             };
//!             return quarn::Serializer::serialize_str(__serializer, __name);
//!         }
//!         let __value: u8 = match *self {
//!             Color::Red => Color::Red as u8,
//!             Color::Green => Color::Green as u8,
//!             Color::Blue => Color::Blue as u8,
//!         };
//!         quarn::Serialize::serialize(&__value, __serializer)
//!     }
//! }
//! # assert_eq!(quarn::json::to_string(&Color::Green).unwrap(), r#""verde""#);
//! # assert_eq!(quarn::bin::to_bytes(&Color::Green).unwrap(), [2]);
//! ```
//!
//! and `Deserialize_repr`, with `__number` the one place where a number
//! becomes a variant:
//!
//! ```
//! # #[derive(Debug, PartialEq)]
//! # #[repr(u8)]
//! # enum Color {
//! #     Red = 1,
//! #     Green = 2,
//! #     Blue = 4,
//! # }
//! impl<'de> quarn::Deserialize<'de> for Color {
//!     #[allow(clippy::use_self)]
//!     fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
//!     where
//!         D: quarn::Deserializer<'de>,
//!     {
//!         struct discriminant;
//!         #[allow(non_upper_case_globals)]
//!         impl discriminant {
//!             const Red: u8 = Color::Red as u8;
//!             const Green: u8 = Color::Green as u8;
//!             const Blue: u8 = Color::Blue as u8;
//!         }
//!         fn __number<__E>(__value: u8) -> core::result::Result<Color, __E>
//!         where
//!             __E: quarn::de::Error,
//!         {
//!             match __value {
//!                 discriminant::Red => core::result::Result::Ok(Color::Red),
//!                 discriminant::Green => core::result::Result::Ok(Color::Green),
//!                 discriminant::Blue => core::result::Result::Ok(Color::Blue),
//!                 __other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
//!                     "invalid value: {}, expected one of: {}, {}, {}",
//!                     __other,
//!                     discriminant::Red,
//!                     discriminant::Green,
//!                     discriminant::Blue
//!                 ))),
//!             }
//!         }
//!         if quarn::Deserializer::is_human_readable(&__deserializer) {
//!             struct __Visitor;
//!             impl<'de> quarn::de::Visitor<'de> for __Visitor {
//!                 type Value = Color;
//!                 fn expecting(
//!                     &self,
//!                     __formatter: &mut core::fmt::Formatter<'_>
//!                 ) -> core::fmt::Result {
//!                     __formatter.write_str("a name or u8 value of Color")
//!                 }
//!                 fn visit_u64<__E>(self, __v: u64) -> core::result::Result<Color, __E>
//!                 where
//!                     __E: quarn::de::Error,
//!                 {
//!                     match <u8 as core::convert::TryFrom<u64>>::try_from(__v).ok() {
//!                         core::option::Option::Some(__n) => __number(__n),
//!                         core::option::Option::None => core::result::Result::Err(
//!                             quarn::de::Error::invalid_value(
//!                                 quarn::de::Unexpected::Unsigned(__v),
//!                                 &self
//!                             ),
//!                         ),
//!                     }
//!                 }
//!                 fn visit_i64<__E>(self, __v: i64) -> core::result::Result<Color, __E>
//!                 where
//!                     __E: quarn::de::Error,
//!                 {
//!                     match <u8 as core::convert::TryFrom<i64>>::try_from(__v).ok() {
//!                         core::option::Option::Some(__n) => __number(__n),
//!                         core::option::Option::None => core::result::Result::Err(
//!                             quarn::de::Error::invalid_value(
//!                                 quarn::de::Unexpected::Signed(__v),
//!                                 &self
//!                             ),
//!                         ),
//!                     }
//!                 }
//!                 fn visit_str<__E>(self, __v: &str) -> core::result::Result<Color, __E>
//!                 where
//!                     __E: quarn::de::Error,
//!                 {
//!                     match __v {
//!                         "Red" => core::result::Result::Ok(Color::Red),
//!                         "verde" => core::result::Result::Ok(Color::Green),
//!                         "Blue" => core::result::Result::Ok(Color::Blue),
//!                         _ => match <u8 as core::str::FromStr>::from_str(__v) {
//!                             core::result::Result::Ok(__n) => __number(__n),
//!                             core::result::Result::Err(__e) => match *__e.kind() {
//!                                 core::num::IntErrorKind::PosOverflow | core::num::IntErrorKind::NegOverflow => core::result::Result::Err(
//!                                     quarn::de::Error::invalid_value(
//!                                         quarn::de::Unexpected::Str(__v),
//!                                         &self
//!                                     ),
//!                                 ),
//!                                 _ => {
//!                                     const __NAMES: &[&str] = &["Red", "verde", "Blue",];
//!                                     core::result::Result::Err(quarn::de::Error::unknown_variant(
//!                                         __v,
//!                                         __NAMES
//!                                     ))
//!                                 },
//!                             },
//!                         },
//!                     }
//!                 }
//!             }
//!             return quarn::Deserializer::deserialize_any(__deserializer, __Visitor);
//!         }
//!         __number(<u8 as quarn::Deserialize>::deserialize(__deserializer)?)
//!     }
//! }
//! # assert_eq!(quarn::json::from_str::<Color>(r#""4""#), Ok(Color::Blue));
//! # assert_eq!(quarn::bin::from_bytes::<Color>(&[2]), Ok(Color::Green));
//! ```
//!
//! # Enums with data: the tagged forms
//!
//! With `#[quarn(tag = "..")]` on the enum, its variants may have data, and
//! the value is written as a struct whose field `tag` is the variant's
//! discriminant, explicit or implicit, of the `#[repr]` type: an integer tag
//! on the wire, where the framework's own derive takes only names. They
//! need the crate's `tagged` feature, which is off by default (see
//! [Features](#features)):
//!
//! ```toml
//! quarn_repr = { version = "0.1", features = ["tagged"] }
//! ```
//!
#![cfg_attr(feature = "tagged", doc = "```")]
#![cfg_attr(not(feature = "tagged"), doc = "```ignore")]
//! use quarn_repr::{Deserialize_repr, Serialize_repr};
//!
//! #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
//! #[repr(u8)]
//! #[quarn(tag = "op", content = "d")] // the adjacent form
//! enum Gateway {
//!     Dispatch { seq: u64, name: String } = 0,
//!     Heartbeat(Option<u64>) = 1,
//!     Pair(u8, String) = 3,
//!     Hello { heartbeat_interval: u64 } = 10,
//!     Ack = 11,
//! }
//!
//! #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
//! #[repr(u16)]
//! #[quarn(tag = "type")] // the internal form
//! enum Event {
//!     Created { id: u32, name: String } = 1,
//!     Deleted { id: u32 } = 2,
//!     Ping = 300,
//! }
//!
//! use quarn::json::{from_str, to_string};
//! let hello = Gateway::Hello { heartbeat_interval: 41250 };
//! assert_eq!(to_string(&hello).unwrap(), r#"{"op":10,"d":{"heartbeat_interval":41250}}"#);
//! assert_eq!(to_string(&Gateway::Ack).unwrap(), r#"{"op":11}"#);
//! assert_eq!(to_string(&Gateway::Pair(2, "x".into())).unwrap(), r#"{"op":3,"d":[2,"x"]}"#);
//! assert_eq!(from_str::<Gateway>(r#"{"d":{"heartbeat_interval":41250},"op":10}"#).unwrap(), hello);
//! assert_eq!(from_str::<Gateway>(r#"{"d":[2,"x"],"op":3}"#).unwrap(), Gateway::Pair(2, "x".into()));
//!
//! let created = Event::Created { id: 7, name: "x".into() };
//! assert_eq!(to_string(&created).unwrap(), r#"{"type":1,"id":7,"name":"x"}"#);
//! assert_eq!(from_str::<Event>(r#"{"name":"x","id":7,"type":1}"#).unwrap(), created);
//! assert_eq!(
//!     from_str::<Event>(r#"{"type":5}"#).unwrap_err().to_string(),
//!     "invalid value: 5, expected one of: 1, 2, 300"
//! );
//! ```
//!
//! - **Adjacent** (`tag` and `content`): the payload under the content key;
//!   a struct variant's as a struct of its fields, a tuple variant's as a
//!   tuple, a newtype variant's as the value itself. A unit variant writes
//!   the tag alone, and reads with the content absent or null.
//! - **Internal** (`tag` alone): the variant's fields beside the tag; unit and
//!   struct variants only.
//!
//! The tag is written first, through `serialize_struct(enum name, len)`
//! and `serialize_field`. Reading calls `deserialize_struct(enum name,
//! FIELDS, ..)`: a format that describes itself hands over a map, whose keys
//! come in any order, unknown keys skipped; a compact one hands over a
//! sequence, the tag first, then the variant's fields (or its content) in
//! order. `FIELDS` lists the tag and the content key, or the tag and every
//! field name, so at least one more name than the largest variant has
//! fields. A field's name on the wire is its Rust name (`r#type` is `type`).
//! An unknown tag is the mismatch error of `Deserialize_repr`; with a unit
//! variant marked `#[quarn(other)]` it reads as that variant, and the rest
//! of the map or sequence is skipped (a second tag in it is still a
//! duplicate), so that a reader goes on after the message. A format without
//! names or lengths cannot tell where the unknown variant's fields end: there
//! the fallback is an error (the format's own, such as
//! ``deserialize_ignored_any is not supported``), never a misread of what
//! follows. A missing tag, content or field and a duplicate one are
//! errors in the framework's wording (``missing field `op` ``, ``duplicate
//! field `seq` ``), and so is content of the wrong shape, which names the
//! variant once the tag is known (``invalid length 1, expected tuple variant
//! Gateway::Pair with 2 elements``): with the tag first, and with the tag
//! last where the content is held or fills the slots (below); content that
//! no slot can take is refused as it is read (``invalid type: integer `5`,
//! expected the fields of a struct or tuple variant, or null``). Every field is
//! required, one of `Option` type too: absent, it is ``missing field``;
//! `null` reads as `None`. A unit variant's content is absent or null, in a
//! map and in a sequence (`[11]`, `[11, null]`). Fields take no
//! `#[quarn(..)]` attribute: a field's name on the wire is its Rust name.
//! A field's type must implement the framework's traits; one that does not
//! is reported at the field's type, not at the derives.
//!
//! With the tag first, every field or payload is read straight into its
//! type: nothing is held. Content that comes before the tag is read one of
//! two ways, chosen by the enum's variants.
//!
//! - **Into typed slots, with no allocator**: in the internal form, and in
//!   the adjacent form when every variant's content can be read before the
//!   variant is known (struct, unit, and tuple variants that agree on the
//!   type at each place). A field goes into a slot, one `Option` per field
//!   name across the variants (a tuple's element, one per place), and the
//!   variant is built from the slots once the tag is known. So in the
//!   internal form fields of one name must have one type (else ``field `id`
//!   has another type in `Deleted` than in `Created`: ..``; the adjacent
//!   form holds such content instead, below), and a field read before the
//!   tag is read with its slot's type even when the tag then names a
//!   variant without it: in the internal form `{"name": 5, "type": 2, "id":
//!   7}` is an error about `name`, though `Deleted` has no such field (after
//!   the tag it would be skipped). A struct variant's fields given as a
//!   sequence before the tag are read by place, with the tuple variants'
//!   types there; a struct variant whose fields have other types takes them
//!   as a map before the tag (else ``invalid type: sequence, expected the
//!   variant's fields as a map, or the tag before them``). An enum without
//!   tuple variants takes no sequence before the tag, and a sequence longer
//!   than every tuple variant there is the format's error (``invalid length
//!   4, expected fewer elements in array``). A unit variant's content before
//!   the tag must be null, as after it.
//! - **Held, with an allocator**: in the adjacent form when a newtype
//!   variant, tuple variants that differ at a place, or struct variants
//!   with a field of one name and two types make the content's type depend
//!   on the variant (`Gateway` above). The content is held as
//!   the format describes it (integers, floats, booleans, strings, bytes,
//!   null, sequences and maps), and handed to the variant's types once the
//!   tag is known, so that it reads as it would after the tag, with the
//!   same errors. The generated code declares `extern crate alloc;`: a
//!   `#![no_std]` crate needs a global allocator to link it. Two kinds of
//!   payload cannot be handed on from what is held, and are errors before
//!   the tag though they read after it: an enum that the framework's own
//!   derive reads (it asks for `deserialize_enum`, which a held value does
//!   not answer), and a map whose integer keys the format writes as strings
//!   (JSON's `{"7": ..}` for a `u8` key arrives as the string `7`).
//!
//! Every writer writes the tag first.
//!
//! The refusals, each one error: a tuple or newtype variant in the internal
//! form (``an internally tagged enum takes unit and struct variants; for a
//! tuple or newtype variant use the adjacent form, ..``, at the variant); a
//! field named like the tag or the content key (at the field); `content`
//! without `tag`, the two keys equal, a key that is not a plain string
//! literal; a fallback that holds a value (``the fallback of a tagged enum
//! must be a unit variant``); `human_readable` or `alternatives` beside
//! `tag`; and `Into_repr`
//! or `TryFrom_repr` on a tagged enum with data (``Into_repr takes an enum
//! whose variants are all unit variants``: such an enum has no one integer).
//! A tagged enum of unit variants converts as any other. Generic enums stay
//! refused. As with a fallback, derive `Deserialize_repr` (or another derive
//! that declares the `quarn` attribute) beside `Serialize_repr`.
//!
//! What the derives generate for a small enum of each form is shown at the
//! end of this page.
//!
//! # What the enum must be
//!
//! A non-generic enum with at least one variant, only unit variants (but for
//! a fallback that keeps the value, above), and a `#[repr(..)]` attribute
//! that names the integer type. Anything else is
//! rejected with one compile error; the checks run in this order and only the
//! first failure is reported:
//!
//! | Input | Error |
//! |---|---|
//! | a struct or a union | `input must be an enum` |
//! | without `tag`: a variant with fields, `B(u8)`, `B()`, `C { x: u8 }` or `C {}`, other than one field on the fallback | `must be a unit variant` |
//! | `enum E {}` | `there must be at least one variant` |
//! | type, lifetime or const parameters, or a `where` clause | `generic enum is not supported` |
//! | a malformed first `repr` attribute | see below |
//! | no `repr` attribute | `missing #[repr(...)] attribute` |
//! | two variants marked `#[quarn(other)]` | `only one variant can be #[quarn(other)]` |
//! | a fallback's field of another type than the `repr` | ``the fallback's field must be of the repr type `u8` `` |
//!
//! Only the first `repr` attribute counts, and its parentheses must hold
//! exactly one identifier:
//!
//! | First `repr` attribute | Error |
//! |---|---|
//! | `#[repr]` | `unexpected end of input, expected parentheses` |
//! | `#[repr[u8]]` | `expected parentheses` |
//! | `#[repr()]` | `unexpected end of input, expected identifier` |
//! | `#[repr(1)]`, `#[repr(type)]` | `expected identifier` |
//! | `#[repr(u8, C)]`, `#[repr(u8,)]`, `#[repr(align(4))]` | `unexpected token` |
//!
//! `must be a unit variant` points at the variant's name, the fallback's
//! field type error at the type and a malformed `repr` at the offending token
//! (at the derive when the parentheses are missing); every other error points
//! at the derive.
//! A malformed `#[quarn(..)]` attribute on a variant is reported with the
//! parser's own message (``expected `,` ``, for instance); the errors of
//! [alternatives](#alternatives) and of [names
//! mode](#names-where-people-read-the-data) are listed there. The identifier in
//! `repr` is not checked to be an integer type: with `#[repr(C)]` the derive
//! succeeds, and the compiler then reports ``error[E0425]: cannot find type
//! `C` in this scope`` at the `C`, once for each derive, with a hint that a
//! type parameter with a similar name exists (`S` or `D`, the generated
//! method's). The cure is an integer type in `repr`, not the hint.
//!
//! Two of these, for example:
//!
//! ```compile_fail
//! use quarn_repr::Serialize_repr;
//!
//! #[derive(Serialize_repr)]
//! #[repr(u8)]
//! enum Reading {
//!     Empty,
//!     Value(u8), // error: must be a unit variant
//! }
//! ```
//!
//! ```compile_fail
//! use quarn_repr::Deserialize_repr;
//!
//! #[derive(Deserialize_repr)] // error: only one variant can be #[quarn(other)]
//! #[repr(u8)]
//! enum Mode {
//!     #[quarn(other)]
//!     Unknown,
//!     #[quarn(other)]
//!     Unset,
//! }
//! ```
//!
//! # `no_std`
//!
//! The generated code names only `core`, `quarn` and the `format_args!`
//! macro (and `alloc` for [content held before the
//! tag](#enums-with-data-the-tagged-forms)), so it compiles in a
//! `#![no_std]` crate, and in one that forbids
//! `unsafe` code. The macros themselves run inside the compiler, as every
//! procedural macro does, and need nothing from the crate that uses them.
//! The paths are written without a leading `::` and resolve where the derive
//! is used: there `quarn` must be the serialization framework, usually as a
//! dependency of that name, and no local item may be called `core` or `quarn`.
//! A framework that the manifest names otherwise
//! (`framework = { package = "quarn", .. }`) becomes `quarn` in every module
//! with `extern crate framework as quarn;` at the crate root.
//!
//! # Deprecated enums
//!
//! The generated impls name the enum and each variant. When the enum or any
//! of its variants is `#[deprecated]`, each impl carries
//! `#[allow(deprecated)]`, so that a crate that denies warnings still builds;
//! the user's own uses of the deprecated items are reported as usual.
//!
//! # Features
//!
//! Three capabilities are cargo features of this crate, off by default,
//! since every clean build compiles the C++ core and most crates use none:
//!
//! | Feature | Enables |
//! |---|---|
//! | `names` | [`human_readable = "names"`](#names-where-people-read-the-data), with `rename` and `rename_all` |
//! | `alternatives` | [`alternatives = [..]`](#alternatives) on a variant |
//! | `tagged` | [`tag = ".."`, `content = ".."`](#enums-with-data-the-tagged-forms): enums with data |
//!
//! ```toml
//! quarn_repr = { version = "0.1", features = ["names", "alternatives", "tagged"] }
//! ```
//!
//! Without its feature, an enum that asks for one is refused with one error
//! at the attribute, from each derive (the compiler shows it once):
//! `` `human_readable = "names"` needs the `names` feature of quarn_repr ``,
//! `` `alternatives` needs the `alternatives` feature of quarn_repr ``,
//! `` `tag` needs the `tagged` feature of quarn_repr ``.
//! Everything else reads as with the features: `human_readable = "numbers"`
//! (the default, spelled out) and a wrong value of `human_readable` are
//! checked as ever, and an enum that uses none generates the same code.
//! A core linked through `QUARN_REPR_CORE_DIR` has every feature, as CMake
//! builds it, whatever the features asked for.
//!
//! # Building
//!
//! The derives are implemented in C++17, compiled by the build script with
//! the system's C++ compiler: `c++`, `g++` or `clang++`, whichever runs
//! first. One short compile checks the compiler first, so that a missing or
//! too old compiler, or a flag it rejects, is told once by name. These
//! environment variables change that (an empty one counts as unset, except
//! `CXXSTDLIB`):
//!
//! | Variable | Effect |
//! |---|---|
//! | `CXX` | the compiler, with any leading words (`ccache g++`) |
//! | `CXXFLAGS` | extra flags, after the build script's own |
//! | `AR` | the archiver (default `ar`) |
//! | `CXXSTDLIB` | the C++ runtime to link (`stdc++`, `c++`); empty for none |
//! | `QUARN_REPR_CORE_DIR` | the absolute path of a prefix filled by `cmake --install` from the same sources (its version and source digest are checked): link that core, compile nothing |
//!
//! Each is also read as `HOST_CXX` and as `CXX_<target>`, with the target
//! triple written with `-` or `_`; the most specific one set wins. The core
//! is always optimised, since it runs in every compile of the crates that use
//! it.
//!
//! # The tagged forms, expanded
//!
//! Exactly what the derives generate (the tests hold it to the output), for
//! an enum of the adjacent form:
//!
//! ```ignore
//! #[derive(Serialize_repr, Deserialize_repr)]
//! #[repr(u8)]
//! #[quarn(tag = "op", content = "d")]
//! enum Message {
//!     Hello { interval: u32 } = 1,
//!     Pair(u8, bool),
//!     Ack = 9,
//! }
//! ```
//!
//! `Serialize_repr`:
//!
//! ```ignore
//! const _: () = {
//!     #[doc(hidden)]
//!     #[allow(
//!         dead_code,
//!         deprecated,
//!         non_upper_case_globals,
//!         overflowing_literals,
//!         unused_parens,
//!         clippy::all,
//!         clippy::nursery,
//!         clippy::pedantic,
//!         clippy::restriction
//!     )]
//!     impl Message {
//!         const __serialize_Hello: u8 = 1;
//!         const __serialize_Pair: u8 = Self::__serialize_Hello.wrapping_add(1);
//!         const __serialize_Ack: u8 = 9;
//!     }
//!     const _: () = {
//!         struct __Content<'a>(&'a Message);
//!         impl quarn::Serialize for __Content<'_> {
//!             #[allow(clippy::use_self)]
//!             fn serialize<__S>(&self, __serializer: __S) -> core::result::Result<__S::Ok, __S::Error>
//!             where
//!                 __S: quarn::Serializer,
//!             {
//!                 let __Content(__value) = self;
//!                 match __value {
//!                     Message::Hello {
//!                         interval: __f0,
//!                     }
//!                     => {
//!                         let mut __state = quarn::Serializer::serialize_struct(
//!                             __serializer,
//!                             "Hello",
//!                             1
//!                         )?;
//!                         quarn::ser::SerializeStruct::serialize_field::<u32>(
//!                             &mut __state,
//!                             "interval",
//!                             __f0
//!                         )?;
//!                         quarn::ser::SerializeStruct::end(__state)
//!                     }
//!                     Message::Pair {
//!                         0: __f0,
//!                         1: __f1,
//!                     }
//!                     => {
//!                         let mut __state = quarn::Serializer::serialize_tuple(__serializer, 2)?;
//!                         quarn::ser::SerializeTuple::serialize_element::<u8>(&mut __state, __f0)?;
//!                         quarn::ser::SerializeTuple::serialize_element::<bool>(&mut __state, __f1)?;
//!                         quarn::ser::SerializeTuple::end(__state)
//!                     }
//!                     Message::Ack {}
//!                     => quarn::Serializer::serialize_unit(__serializer),
//!                 }
//!             }
//!         }
//!         impl quarn::Serialize for Message {
//!             #[allow(clippy::use_self)]
//!             fn serialize<__S>(&self, __serializer: __S) -> core::result::Result<__S::Ok, __S::Error>
//!             where
//!                 __S: quarn::Serializer,
//!             {
//!                 let (__tag, __content): (u8, bool) = match self {
//!                     Message::Hello {
//!                         interval: _,
//!                     }
//!                     => (Message::__serialize_Hello, true),
//!                     Message::Pair {
//!                         0: _,
//!                         1: _,
//!                     }
//!                     => (Message::__serialize_Pair, true),
//!                     Message::Ack {}
//!                     => (Message::__serialize_Ack, false),
//!                 };
//!                 let mut __state = quarn::Serializer::serialize_struct(
//!                     __serializer,
//!                     "Message",
//!                     1 + __content as usize
//!                 )?;
//!                 quarn::ser::SerializeStruct::serialize_field(&mut __state, "op", &__tag)?;
//!                 if __content {
//!                     quarn::ser::SerializeStruct::serialize_field(
//!                         &mut __state,
//!                         "d",
//!                         &__Content(self)
//!                     )?;
//!                 }
//!                 quarn::ser::SerializeStruct::end(__state)
//!             }
//!         }
//!     };
//! };
//! ```
//!
//! `Deserialize_repr`:
//!
//! ```ignore
//! const _: () = {
//!     #[doc(hidden)]
//!     #[allow(
//!         dead_code,
//!         deprecated,
//!         non_upper_case_globals,
//!         overflowing_literals,
//!         unused_parens,
//!         clippy::all,
//!         clippy::nursery,
//!         clippy::pedantic,
//!         clippy::restriction
//!     )]
//!     impl Message {
//!         const __deserialize_Hello: u8 = 1;
//!         const __deserialize_Pair: u8 = Self::__deserialize_Hello.wrapping_add(1);
//!         const __deserialize_Ack: u8 = 9;
//!     }
//!     const _: () = {
//!         #[inline]
//!         fn __known(__value: u8) -> bool {
//!             core::matches!(
//!                 __value,
//!                 Message::__deserialize_Hello | Message::__deserialize_Pair | Message::__deserialize_Ack
//!             )
//!         }
//!         #[cold]
//!         #[inline(never)]
//!         fn __unknown<__E: quarn::de::Error>(__value: u8) -> __E {
//!             const __ACCEPTED: &[u8] = &[Message::__deserialize_Hello, Message::__deserialize_Pair, Message::__deserialize_Ack,];
//!             struct __Accepted;
//!             impl core::fmt::Display for __Accepted {
//!                 fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                     let mut __separator = "";
//!                     for __accepted in __ACCEPTED {
//!                         __f.write_str(__separator)?;
//!                         __separator = ", ";
//!                         core::fmt::Display::fmt(__accepted, __f)?;
//!                     }
//!                     core::result::Result::Ok(())
//!                 }
//!             }
//!             __E::custom(format_args!(
//!                 "invalid value: {}, expected one of: {}",
//!                 __value,
//!                 __Accepted
//!             ))
//!         }
//!         enum __Key {
//!             Tag,
//!             Content,
//!             F0,
//!             Other,
//!         }
//!         struct __KeyVisitor;
//!         impl<'de> quarn::de::Visitor<'de> for __KeyVisitor {
//!             type Value = __Key;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("a field name")
//!             }
//!             #[inline]
//!             fn visit_str<__E>(self, __value: &str) -> core::result::Result<__Key, __E>
//!             where
//!                 __E: quarn::de::Error,
//!             {
//!                 core::result::Result::Ok(match __value {
//!                     "op" => __Key::Tag,
//!                     "d" => __Key::Content,
//!                     "interval" => __Key::F0,
//!                     _ => __Key::Other,
//!                 })
//!             }
//!         }
//!         impl<'de> quarn::Deserialize<'de> for __Key {
//!             #[inline]
//!             fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_identifier(__deserializer, __KeyVisitor)
//!             }
//!         }
//!         struct __Slots {
//!             __f0: core::option::Option<u32>,
//!             __p0: core::option::Option<u8>,
//!             __p1: core::option::Option<bool>,
//!             __by_place: bool,
//!         }
//!         impl __Slots {
//!             fn new() -> Self {
//!                 __Slots {
//!                     __f0: core::option::Option::None,
//!                     __p0: core::option::Option::None,
//!                     __p1: core::option::Option::None,
//!                     __by_place: false,
//!                 }
//!             }
//!             fn read<'de, __A>(
//!                 &mut self,
//!                 __map: &mut __A,
//!                 __key: __Key,
//!                 __tag: core::option::Option<u8>,
//!             ) -> core::result::Result<(), __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 match __key {
//!                     __Key::F0 if __tag.map_or(
//!                         true,
//!                         | __t | core::matches!(__t, Message::__deserialize_Hello)
//!                     ) => {
//!                         if self.__f0.is_some() {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "interval"
//!                             ));
//!                         }
//!                         self.__f0 = core::option::Option::Some(
//!                             quarn::de::MapAccess::next_value::<u32>(__map)?
//!                         );
//!                     }
//!                     _ => {
//!                         quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(__map)?;
//!                     }
//!                 }
//!                 core::result::Result::Ok(())
//!             }
//!             fn build<__E>(self, __tag: u8) -> core::result::Result<Message, __E>
//!             where
//!                 __E: quarn::de::Error,
//!             {
//!                 match __tag {
//!                     Message::__deserialize_Hello => {
//!                         if self.__by_place {
//!                             return core::result::Result::Err(__E::invalid_type(
//!                                 quarn::de::Unexpected::Seq,
//!                                 &"the variant's fields as a map, or the tag before them",
//!                             ));
//!                         }
//!                         core::result::Result::Ok(Message::Hello {
//!                             interval: match self.__f0 {
//!                                 core::option::Option::Some(__value) => __value,
//!                                 core::option::Option::None => return core::result::Result::Err(__E::missing_field(
//!                                     "interval"
//!                                 )),
//!                             },
//!                         })
//!                     }
//!                     Message::__deserialize_Pair => {
//!                         if !self.__by_place {
//!                             return core::result::Result::Err(__E::invalid_type(
//!                                 quarn::de::Unexpected::Map,
//!                                 &"tuple variant Message::Pair with 2 elements",
//!                             ));
//!                         }
//!                         core::result::Result::Ok(Message::Pair {
//!                             0: match self.__p0 {
//!                                 core::option::Option::Some(__value) => __value,
//!                                 core::option::Option::None => {
//!                                     return core::result::Result::Err(__E::invalid_length(
//!                                         0,
//!                                         &"tuple variant Message::Pair with 2 elements"
//!                                     ));
//!                                 }
//!                             },
//!                             1: match self.__p1 {
//!                                 core::option::Option::Some(__value) => __value,
//!                                 core::option::Option::None => {
//!                                     return core::result::Result::Err(__E::invalid_length(
//!                                         1,
//!                                         &"tuple variant Message::Pair with 2 elements"
//!                                     ));
//!                                 }
//!                             },
//!                         })
//!                     }
//!                     Message::__deserialize_Ack => {
//!                         let __read = if self.__by_place {
//!                             quarn::de::Unexpected::Seq
//!                         } else {
//!                             quarn::de::Unexpected::Map
//!                         };
//!                         core::result::Result::Err(__E::invalid_type(__read, &"null"))
//!                     }
//!                     _ => core::result::Result::Err(__unknown(__tag)),
//!                 }
//!             }
//!         }
//!         struct __Direct {
//!             tag: u8,
//!         }
//!         impl __Direct {
//!             #[inline]
//!             fn read<'de, __A>(self, mut __map: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 match self.tag {
//!                     Message::__deserialize_Hello => {
//!                         let mut __f0: core::option::Option<u32> = core::option::Option::None;
//!                         while let core::option::Option::Some(
//!                             __key
//!                         ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                             match __key {
//!                                 __Key::F0 => {
//!                                     if __f0.is_some() {
//!                                         return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                             "interval"
//!                                         ));
//!                                     }
//!                                     __f0 = core::option::Option::Some(
//!                                         quarn::de::MapAccess::next_value::<u32>(&mut __map)?
//!                                     );
//!                                 }
//!                                 _ => {
//!                                     quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
//!                                         &mut __map
//!                                     )?;
//!                                 }
//!                             }
//!                         }
//!                         core::result::Result::Ok(Message::Hello {
//!                             interval: match __f0 {
//!                                 core::option::Option::Some(__value) => __value,
//!                                 core::option::Option::None => {
//!                                     return core::result::Result::Err(quarn::de::Error::missing_field(
//!                                         "interval"
//!                                     ));
//!                                 }
//!                             },
//!                         })
//!                     }
//!                     Message::__deserialize_Pair => core::result::Result::Err(quarn::de::Error::invalid_type(
//!                         quarn::de::Unexpected::Map,
//!                         &"tuple variant Message::Pair with 2 elements",
//!                     )),
//!                     _ => core::result::Result::Err(quarn::de::Error::invalid_type(
//!                         quarn::de::Unexpected::Map,
//!                         &"the variant's content",
//!                     )),
//!                 }
//!             }
//!         }
//!         fn __absent<__E: quarn::de::Error>(__tag: u8) -> core::result::Result<Message, __E> {
//!             match __tag {
//!                 Message::__deserialize_Ack => core::result::Result::Ok(Message::Ack {}),
//!                 _ => core::result::Result::Err(__E::missing_field("d")),
//!             }
//!         }
//!         struct __ContentSeed {
//!             tag: u8,
//!         }
//!         impl<'de> quarn::de::DeserializeSeed<'de> for __ContentSeed {
//!             type Value = Message;
//!             #[inline]
//!             fn deserialize<__D>(
//!                 self,
//!                 __deserializer: __D
//!             ) -> core::result::Result<Message, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 match self.tag {
//!                     Message::__deserialize_Hello => quarn::Deserializer::deserialize_struct(__deserializer, "Hello", &["interval",], __Fields {
//!                         tag: self.tag
//!                     },),
//!                     Message::__deserialize_Pair => quarn::Deserializer::deserialize_tuple(__deserializer, 2, __Fields {
//!                         tag: self.tag
//!                     }),
//!                     Message::__deserialize_Ack => {
//!                         quarn::Deserializer::deserialize_any(__deserializer, __Unit)?;
//!                         core::result::Result::Ok(Message::Ack {})
//!                     }
//!                     _ => core::result::Result::Err(__unknown(self.tag)),
//!                 }
//!             }
//!         }
//!         #[allow(dead_code)]
//!         struct __Unit;
//!         impl<'de> quarn::de::Visitor<'de> for __Unit {
//!             type Value = ();
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("null")
//!             }
//!             fn visit_unit<__E: quarn::de::Error>(self) -> core::result::Result<(), __E> {
//!                 core::result::Result::Ok(())
//!             }
//!             fn visit_none<__E: quarn::de::Error>(self) -> core::result::Result<(), __E> {
//!                 core::result::Result::Ok(())
//!             }
//!         }
//!         impl<'de> quarn::de::DeserializeSeed<'de> for __Unit {
//!             type Value = ();
//!             fn deserialize<__D>(self, __deserializer: __D) -> core::result::Result<(), __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_unit(__deserializer, self)
//!             }
//!         }
//!         #[allow(dead_code)]
//!         struct __Fields {
//!             tag: u8,
//!         }
//!         impl<'de> quarn::de::Visitor<'de> for __Fields {
//!             type Value = Message;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str(match self.tag {
//!                     Message::__deserialize_Hello => "struct variant Message::Hello",
//!                     Message::__deserialize_Pair => "tuple variant Message::Pair with 2 elements",
//!                     _ => "the variant's content",
//!                 })
//!             }
//!             #[inline]
//!             fn visit_map<__A>(self, __map: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 __Direct {
//!                     tag: self.tag
//!                 }.read(__map)
//!             }
//!             #[inline]
//!             fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::SeqAccess<'de>,
//!             {
//!                 match self.tag {
//!                     Message::__deserialize_Hello => core::result::Result::Ok(Message::Hello {
//!                         interval: match quarn::de::SeqAccess::next_element::<u32>(&mut __seq)? {
//!                             core::option::Option::Some(__value) => __value,
//!                             core::option::Option::None => {
//!                                 return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                                     0,
//!                                     &self
//!                                 ));
//!                             }
//!                         },
//!                     }),
//!                     Message::__deserialize_Pair => core::result::Result::Ok(Message::Pair {
//!                         0: match quarn::de::SeqAccess::next_element::<u8>(&mut __seq)? {
//!                             core::option::Option::Some(__value) => __value,
//!                             core::option::Option::None => {
//!                                 return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                                     0,
//!                                     &self
//!                                 ));
//!                             }
//!                         },
//!                         1: match quarn::de::SeqAccess::next_element::<bool>(&mut __seq)? {
//!                             core::option::Option::Some(__value) => __value,
//!                             core::option::Option::None => {
//!                                 return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                                     1,
//!                                     &self
//!                                 ));
//!                             }
//!                         },
//!                     }),
//!                     _ => core::result::Result::Err(quarn::de::Error::invalid_type(
//!                         quarn::de::Unexpected::Seq,
//!                         &self,
//!                     )),
//!                 }
//!             }
//!         }
//!         struct __Early<'a> {
//!             slots: &'a mut __Slots,
//!         }
//!         impl __Early<'_> {
//!             #[inline(never)]
//!             fn rest<'de, __A>(mut __map: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 let mut __slots = __Slots::new();
//!                 let __fields = quarn::de::MapAccess::next_value_seed(&mut __map, __Early {
//!                     slots: &mut __slots
//!                 })?;
//!                 let mut __tag_read: core::option::Option<u8> = core::option::Option::None;
//!                 while let core::option::Option::Some(
//!                     __key
//!                 ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                     match __key {
//!                         __Key::Tag => {
//!                             if __tag_read.is_some() {
//!                                 return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                     "op"
//!                                 ));
//!                             }
//!                             let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
//!                             if !__known(__tag) {
//!                                 return core::result::Result::Err(__unknown(__tag));
//!                             }
//!                             __tag_read = core::option::Option::Some(__tag);
//!                         }
//!                         __Key::Content => {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "d"
//!                             ));
//!                         }
//!                         _ => {
//!                             quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
//!                         }
//!                     }
//!                 }
//!                 match __tag_read {
//!                     core::option::Option::Some(__tag) if __fields => __slots.build(__tag),
//!                     core::option::Option::Some(__tag) => Self::null(__tag),
//!                     core::option::Option::None => {
//!                         core::result::Result::Err(quarn::de::Error::missing_field("op"))
//!                     }
//!                 }
//!             }
//!             fn null<__E: quarn::de::Error>(__tag: u8) -> core::result::Result<Message, __E> {
//!                 match __tag {
//!                     Message::__deserialize_Ack => core::result::Result::Ok(Message::Ack {}),
//!                     Message::__deserialize_Hello => core::result::Result::Err(__E::invalid_type(
//!                         quarn::de::Unexpected::Unit,
//!                         &"struct variant Message::Hello",
//!                     )),
//!                     Message::__deserialize_Pair => core::result::Result::Err(__E::invalid_type(
//!                         quarn::de::Unexpected::Unit,
//!                         &"tuple variant Message::Pair with 2 elements",
//!                     )),
//!                     _ => core::result::Result::Err(__E::invalid_type(
//!                         quarn::de::Unexpected::Unit,
//!                         &"the variant's content",
//!                     )),
//!                 }
//!             }
//!         }
//!         impl<'de> quarn::de::DeserializeSeed<'de> for __Early<'_> {
//!             type Value = bool;
//!             fn deserialize<__D>(self, __deserializer: __D) -> core::result::Result<bool, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(__deserializer, self)
//!             }
//!         }
//!         impl<'de> quarn::de::Visitor<'de> for __Early<'_> {
//!             type Value = bool;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("the fields of a struct or tuple variant, or null")
//!             }
//!             fn visit_map<__A>(self, mut __map: __A) -> core::result::Result<bool, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 while let core::option::Option::Some(
//!                     __key
//!                 ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                     self.slots.read(&mut __map, __key, core::option::Option::None)?;
//!                 }
//!                 core::result::Result::Ok(true)
//!             }
//!             fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<bool, __A::Error>
//!             where
//!                 __A: quarn::de::SeqAccess<'de>,
//!             {
//!                 self.slots.__by_place = true;
//!                 self.slots.__p0 = quarn::de::SeqAccess::next_element::<u8>(&mut __seq)?;
//!                 if self.slots.__p0.is_none() {
//!                     return core::result::Result::Ok(true);
//!                 }
//!                 self.slots.__p1 = quarn::de::SeqAccess::next_element::<bool>(&mut __seq)?;
//!                 if self.slots.__p1.is_none() {
//!                     return core::result::Result::Ok(true);
//!                 }
//!                 core::result::Result::Ok(true)
//!             }
//!             fn visit_unit<__E: quarn::de::Error>(self) -> core::result::Result<bool, __E> {
//!                 core::result::Result::Ok(false)
//!             }
//!             fn visit_none<__E: quarn::de::Error>(self) -> core::result::Result<bool, __E> {
//!                 core::result::Result::Ok(false)
//!             }
//!         }
//!         #[inline(never)]
//!         fn __later<'de, __A>(
//!             mut __map: __A,
//!             mut __next: core::option::Option<__Key>,
//!         ) -> core::result::Result<Message, __A::Error>
//!         where
//!             __A: quarn::de::MapAccess<'de>,
//!         {
//!             let mut __tag_read: core::option::Option<u8> = core::option::Option::None;
//!             let mut __value: core::option::Option<Message> = core::option::Option::None;
//!             while let core::option::Option::Some(__key) = __next {
//!                 match __key {
//!                     __Key::Tag => {
//!                         if __tag_read.is_some() {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "op"
//!                             ));
//!                         }
//!                         let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
//!                         if !__known(__tag) {
//!                             return core::result::Result::Err(__unknown(__tag));
//!                         }
//!                         __tag_read = core::option::Option::Some(__tag);
//!                     }
//!                     __Key::Content => {
//!                         if __value.is_some() {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "d"
//!                             ));
//!                         }
//!                         match __tag_read {
//!                             core::option::Option::Some(__tag) => {
//!                                 __value = core::option::Option::Some(quarn::de::MapAccess::next_value_seed(&mut __map, __ContentSeed {
//!                                     tag: __tag
//!                                 },)?,);
//!                             }
//!                             core::option::Option::None => return __Early::rest(__map),
//!                         }
//!                     }
//!                     _ => {
//!                         quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
//!                     }
//!                 }
//!                 __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
//!             }
//!             let __tag = match __tag_read {
//!                 core::option::Option::Some(__tag) => __tag,
//!                 core::option::Option::None => {
//!                     return core::result::Result::Err(quarn::de::Error::missing_field("op"));
//!                 }
//!             };
//!             match __value {
//!                 core::option::Option::Some(__value) => core::result::Result::Ok(__value),
//!                 core::option::Option::None => __absent(__tag),
//!             }
//!         }
//!         struct __Visitor;
//!         impl<'de> quarn::de::Visitor<'de> for __Visitor {
//!             type Value = Message;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("enum Message")
//!             }
//!             #[inline]
//!             fn visit_map<__A>(self, mut __map: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 let mut __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
//!                 if let core::option::Option::Some(__Key::Tag) = __next {
//!                     let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
//!                     if !__known(__tag) {
//!                         return core::result::Result::Err(__unknown(__tag));
//!                     }
//!                     let mut __value: core::option::Option<Message> = core::option::Option::None;
//!                     while let core::option::Option::Some(
//!                         __key
//!                     ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                         match __key {
//!                             __Key::Tag => {
//!                                 return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                     "op"
//!                                 ));
//!                             }
//!                             __Key::Content => {
//!                                 if __value.is_some() {
//!                                     return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                         "d"
//!                                     ));
//!                                 }
//!                                 __value = core::option::Option::Some(quarn::de::MapAccess::next_value_seed(&mut __map, __ContentSeed {
//!                                     tag: __tag
//!                                 },)?);
//!                             }
//!                             _ => {
//!                                 quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
//!                                     &mut __map
//!                                 )?;
//!                             }
//!                         }
//!                     }
//!                     return match __value {
//!                         core::option::Option::Some(__value) => core::result::Result::Ok(__value),
//!                         core::option::Option::None => __absent(__tag),
//!                     };
//!                 }
//!                 __later(__map, __next)
//!             }
//!             #[inline]
//!             fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::SeqAccess<'de>,
//!             {
//!                 let __tag: u8 = match quarn::de::SeqAccess::next_element(&mut __seq)? {
//!                     core::option::Option::Some(__tag) => __tag,
//!                     core::option::Option::None => {
//!                         return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                             0,
//!                             &self
//!                         ));
//!                     }
//!                 };
//!                 if !__known(__tag) {
//!                     return core::result::Result::Err(__unknown(__tag));
//!                 }
//!                 match __tag {
//!                     Message::__deserialize_Ack => {
//!                         quarn::de::SeqAccess::next_element_seed(&mut __seq, __Unit)?;
//!                         core::result::Result::Ok(Message::Ack {})
//!                     }
//!                     _ => match quarn::de::SeqAccess::next_element_seed(&mut __seq, __ContentSeed {
//!                         tag: __tag
//!                     })? {
//!                         core::option::Option::Some(__value) => core::result::Result::Ok(__value),
//!                         core::option::Option::None => {
//!                             core::result::Result::Err(quarn::de::Error::invalid_length(1, &self))
//!                         }
//!                     },
//!                 }
//!             }
//!         }
//!         impl<'de> quarn::Deserialize<'de> for Message {
//!             #[inline]
//!             fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_struct(
//!                     __deserializer,
//!                     "Message",
//!                     &["op", "d",],
//!                     __Visitor,
//!                 )
//!             }
//!         }
//!     };
//! };
//! ```
//!
//! With a newtype variant beside them, content that comes before the tag
//! is held (see [the tagged forms](#enums-with-data-the-tagged-forms)):
//! `__Slots` and the slots' `__Early` give way to an `__Early` that holds
//! it (`__Buffered`) and replays it (`__Replay`). For
//!
//! ```ignore
//! #[derive(Serialize_repr, Deserialize_repr)]
//! #[repr(u8)]
//! #[quarn(tag = "op", content = "d")]
//! enum Message {
//!     Hello { interval: u32 } = 1,
//!     Beat(u64),
//!     Pair(u8, bool),
//!     Ack = 9,
//! }
//! ```
//!
//! `Deserialize_repr` is (`Serialize_repr` is as above, with an arm for
//! `Beat` that writes its value as the content):
//!
//! <details><summary>the expansion</summary>
//!
//! ```ignore
//! const _: () = {
//!     #[doc(hidden)]
//!     #[allow(
//!         dead_code,
//!         deprecated,
//!         non_upper_case_globals,
//!         overflowing_literals,
//!         unused_parens,
//!         clippy::all,
//!         clippy::nursery,
//!         clippy::pedantic,
//!         clippy::restriction
//!     )]
//!     impl Message {
//!         const __deserialize_Hello: u8 = 1;
//!         const __deserialize_Beat: u8 = Self::__deserialize_Hello.wrapping_add(1);
//!         const __deserialize_Pair: u8 = Self::__deserialize_Hello.wrapping_add(2);
//!         const __deserialize_Ack: u8 = 9;
//!     }
//!     const _: () = {
//!         #[inline]
//!         fn __known(__value: u8) -> bool {
//!             core::matches!(
//!                 __value,
//!                 Message::__deserialize_Hello | Message::__deserialize_Beat | Message::__deserialize_Pair | Message::__deserialize_Ack
//!             )
//!         }
//!         #[cold]
//!         #[inline(never)]
//!         fn __unknown<__E: quarn::de::Error>(__value: u8) -> __E {
//!             const __ACCEPTED: &[u8] = &[Message::__deserialize_Hello, Message::__deserialize_Beat, Message::__deserialize_Pair, Message::__deserialize_Ack,];
//!             struct __Accepted;
//!             impl core::fmt::Display for __Accepted {
//!                 fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                     let mut __separator = "";
//!                     for __accepted in __ACCEPTED {
//!                         __f.write_str(__separator)?;
//!                         __separator = ", ";
//!                         core::fmt::Display::fmt(__accepted, __f)?;
//!                     }
//!                     core::result::Result::Ok(())
//!                 }
//!             }
//!             __E::custom(format_args!(
//!                 "invalid value: {}, expected one of: {}",
//!                 __value,
//!                 __Accepted
//!             ))
//!         }
//!         enum __Key {
//!             Tag,
//!             Content,
//!             F0,
//!             Other,
//!         }
//!         struct __KeyVisitor;
//!         impl<'de> quarn::de::Visitor<'de> for __KeyVisitor {
//!             type Value = __Key;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("a field name")
//!             }
//!             #[inline]
//!             fn visit_str<__E>(self, __value: &str) -> core::result::Result<__Key, __E>
//!             where
//!                 __E: quarn::de::Error,
//!             {
//!                 core::result::Result::Ok(match __value {
//!                     "op" => __Key::Tag,
//!                     "d" => __Key::Content,
//!                     "interval" => __Key::F0,
//!                     _ => __Key::Other,
//!                 })
//!             }
//!         }
//!         impl<'de> quarn::Deserialize<'de> for __Key {
//!             #[inline]
//!             fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_identifier(__deserializer, __KeyVisitor)
//!             }
//!         }
//!         struct __Direct {
//!             tag: u8,
//!         }
//!         impl __Direct {
//!             #[inline]
//!             fn read<'de, __A>(self, mut __map: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 match self.tag {
//!                     Message::__deserialize_Hello => {
//!                         let mut __f0: core::option::Option<u32> = core::option::Option::None;
//!                         while let core::option::Option::Some(
//!                             __key
//!                         ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                             match __key {
//!                                 __Key::F0 => {
//!                                     if __f0.is_some() {
//!                                         return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                             "interval"
//!                                         ));
//!                                     }
//!                                     __f0 = core::option::Option::Some(
//!                                         quarn::de::MapAccess::next_value::<u32>(&mut __map)?
//!                                     );
//!                                 }
//!                                 _ => {
//!                                     quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
//!                                         &mut __map
//!                                     )?;
//!                                 }
//!                             }
//!                         }
//!                         core::result::Result::Ok(Message::Hello {
//!                             interval: match __f0 {
//!                                 core::option::Option::Some(__value) => __value,
//!                                 core::option::Option::None => {
//!                                     return core::result::Result::Err(quarn::de::Error::missing_field(
//!                                         "interval"
//!                                     ));
//!                                 }
//!                             },
//!                         })
//!                     }
//!                     Message::__deserialize_Pair => core::result::Result::Err(quarn::de::Error::invalid_type(
//!                         quarn::de::Unexpected::Map,
//!                         &"tuple variant Message::Pair with 2 elements",
//!                     )),
//!                     _ => core::result::Result::Err(quarn::de::Error::invalid_type(
//!                         quarn::de::Unexpected::Map,
//!                         &"the variant's content",
//!                     )),
//!                 }
//!             }
//!         }
//!         fn __absent<__E: quarn::de::Error>(__tag: u8) -> core::result::Result<Message, __E> {
//!             match __tag {
//!                 Message::__deserialize_Ack => core::result::Result::Ok(Message::Ack {}),
//!                 _ => core::result::Result::Err(__E::missing_field("d")),
//!             }
//!         }
//!         struct __ContentSeed {
//!             tag: u8,
//!         }
//!         impl<'de> quarn::de::DeserializeSeed<'de> for __ContentSeed {
//!             type Value = Message;
//!             #[inline]
//!             fn deserialize<__D>(
//!                 self,
//!                 __deserializer: __D
//!             ) -> core::result::Result<Message, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 match self.tag {
//!                     Message::__deserialize_Hello => quarn::Deserializer::deserialize_struct(__deserializer, "Hello", &["interval",], __Fields {
//!                         tag: self.tag
//!                     },),
//!                     Message::__deserialize_Beat => core::result::Result::Ok(Message::Beat(
//!                         <u64 as quarn::Deserialize>::deserialize(__deserializer)?,
//!                     )),
//!                     Message::__deserialize_Pair => quarn::Deserializer::deserialize_tuple(__deserializer, 2, __Fields {
//!                         tag: self.tag
//!                     }),
//!                     Message::__deserialize_Ack => {
//!                         quarn::Deserializer::deserialize_any(__deserializer, __Unit)?;
//!                         core::result::Result::Ok(Message::Ack {})
//!                     }
//!                     _ => core::result::Result::Err(__unknown(self.tag)),
//!                 }
//!             }
//!         }
//!         #[allow(dead_code)]
//!         struct __Unit;
//!         impl<'de> quarn::de::Visitor<'de> for __Unit {
//!             type Value = ();
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("null")
//!             }
//!             fn visit_unit<__E: quarn::de::Error>(self) -> core::result::Result<(), __E> {
//!                 core::result::Result::Ok(())
//!             }
//!             fn visit_none<__E: quarn::de::Error>(self) -> core::result::Result<(), __E> {
//!                 core::result::Result::Ok(())
//!             }
//!         }
//!         impl<'de> quarn::de::DeserializeSeed<'de> for __Unit {
//!             type Value = ();
//!             fn deserialize<__D>(self, __deserializer: __D) -> core::result::Result<(), __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_unit(__deserializer, self)
//!             }
//!         }
//!         #[allow(dead_code)]
//!         struct __Fields {
//!             tag: u8,
//!         }
//!         impl<'de> quarn::de::Visitor<'de> for __Fields {
//!             type Value = Message;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str(match self.tag {
//!                     Message::__deserialize_Hello => "struct variant Message::Hello",
//!                     Message::__deserialize_Pair => "tuple variant Message::Pair with 2 elements",
//!                     _ => "the variant's content",
//!                 })
//!             }
//!             #[inline]
//!             fn visit_map<__A>(self, __map: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 __Direct {
//!                     tag: self.tag
//!                 }.read(__map)
//!             }
//!             #[inline]
//!             fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::SeqAccess<'de>,
//!             {
//!                 match self.tag {
//!                     Message::__deserialize_Hello => core::result::Result::Ok(Message::Hello {
//!                         interval: match quarn::de::SeqAccess::next_element::<u32>(&mut __seq)? {
//!                             core::option::Option::Some(__value) => __value,
//!                             core::option::Option::None => {
//!                                 return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                                     0,
//!                                     &self
//!                                 ));
//!                             }
//!                         },
//!                     }),
//!                     Message::__deserialize_Pair => core::result::Result::Ok(Message::Pair {
//!                         0: match quarn::de::SeqAccess::next_element::<u8>(&mut __seq)? {
//!                             core::option::Option::Some(__value) => __value,
//!                             core::option::Option::None => {
//!                                 return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                                     0,
//!                                     &self
//!                                 ));
//!                             }
//!                         },
//!                         1: match quarn::de::SeqAccess::next_element::<bool>(&mut __seq)? {
//!                             core::option::Option::Some(__value) => __value,
//!                             core::option::Option::None => {
//!                                 return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                                     1,
//!                                     &self
//!                                 ));
//!                             }
//!                         },
//!                     }),
//!                     _ => core::result::Result::Err(quarn::de::Error::invalid_type(
//!                         quarn::de::Unexpected::Seq,
//!                         &self,
//!                     )),
//!                 }
//!             }
//!         }
//!         extern crate alloc as __alloc;
//!         struct __Early;
//!         impl __Early {
//!             #[inline(never)]
//!             fn rest<'de, __A>(mut __map: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 let (
//!                     __content,
//!                     __readable
//!                 ) = quarn::de::MapAccess::next_value_seed(&mut __map, __Early)?;
//!                 let mut __tag_read: core::option::Option<u8> = core::option::Option::None;
//!                 while let core::option::Option::Some(
//!                     __key
//!                 ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                     match __key {
//!                         __Key::Tag => {
//!                             if __tag_read.is_some() {
//!                                 return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                     "op"
//!                                 ));
//!                             }
//!                             let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
//!                             if !__known(__tag) {
//!                                 return core::result::Result::Err(__unknown(__tag));
//!                             }
//!                             __tag_read = core::option::Option::Some(__tag);
//!                         }
//!                         __Key::Content => {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "d"
//!                             ));
//!                         }
//!                         _ => {
//!                             quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
//!                         }
//!                     }
//!                 }
//!                 match __tag_read {
//!                     core::option::Option::Some(__tag) => quarn::de::DeserializeSeed::deserialize(__ContentSeed {
//!                         tag: __tag
//!                     }, __Replay::new(__content, __readable),),
//!                     core::option::Option::None => {
//!                         core::result::Result::Err(quarn::de::Error::missing_field("op"))
//!                     }
//!                 }
//!             }
//!         }
//!         impl<'de> quarn::de::DeserializeSeed<'de> for __Early {
//!             type Value = (__Buffered<'de>, bool);
//!             fn deserialize<__D>(
//!                 self,
//!                 __deserializer: __D,
//!             ) -> core::result::Result<(__Buffered<'de>, bool), __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 let __readable = quarn::Deserializer::is_human_readable(&__deserializer);
//!                 let __content = quarn::Deserializer::deserialize_any(__deserializer, __Capture)?;
//!                 core::result::Result::Ok((__content, __readable))
//!             }
//!         }
//!         enum __Buffered<'de> {
//!             Bool(bool),
//!             U64(u64),
//!             I64(i64),
//!             U128(u128),
//!             I128(i128),
//!             F64(f64),
//!             Str(&'de str),
//!             String(__alloc::string::String),
//!             Bytes(__alloc::vec::Vec<u8>),
//!             Unit,
//!             Seq(__alloc::vec::Vec<__Buffered<'de>>),
//!             Map(__alloc::vec::Vec<(__Buffered<'de>, __Buffered<'de>)>),
//!         }
//!         impl<'de> quarn::Deserialize<'de> for __Buffered<'de> {
//!             fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(__deserializer, __Capture)
//!             }
//!         }
//!         struct __Capture;
//!         impl<'de> quarn::de::Visitor<'de> for __Capture {
//!             type Value = __Buffered<'de>;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("any value")
//!             }
//!             fn visit_bool<__E: quarn::de::Error>(
//!                 self,
//!                 __v: bool
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::Bool(__v))
//!             }
//!             fn visit_u64<__E: quarn::de::Error>(
//!                 self,
//!                 __v: u64
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::U64(__v))
//!             }
//!             fn visit_i64<__E: quarn::de::Error>(
//!                 self,
//!                 __v: i64
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::I64(__v))
//!             }
//!             fn visit_u128<__E: quarn::de::Error>(
//!                 self,
//!                 __v: u128
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::U128(__v))
//!             }
//!             fn visit_i128<__E: quarn::de::Error>(
//!                 self,
//!                 __v: i128
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::I128(__v))
//!             }
//!             fn visit_f64<__E: quarn::de::Error>(
//!                 self,
//!                 __v: f64
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::F64(__v))
//!             }
//!             fn visit_str<__E: quarn::de::Error>(
//!                 self,
//!                 __v: &str
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::String(__alloc::string::String::from(__v)))
//!             }
//!             fn visit_borrowed_str<__E: quarn::de::Error>(
//!                 self,
//!                 __v: &'de str,
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::Str(__v))
//!             }
//!             fn visit_bytes<__E: quarn::de::Error>(
//!                 self,
//!                 __v: &[u8]
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::Bytes(__alloc::vec::Vec::from(__v)))
//!             }
//!             fn visit_unit<__E: quarn::de::Error>(
//!                 self
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::Unit)
//!             }
//!             fn visit_none<__E: quarn::de::Error>(
//!                 self
//!             ) -> core::result::Result<__Buffered<'de>, __E> {
//!                 core::result::Result::Ok(__Buffered::Unit)
//!             }
//!             fn visit_seq<__A>(
//!                 self,
//!                 mut __seq: __A
//!             ) -> core::result::Result<__Buffered<'de>, __A::Error>
//!             where
//!                 __A: quarn::de::SeqAccess<'de>,
//!             {
//!                 let mut __elements = __alloc::vec::Vec::new();
//!                 while let core::option::Option::Some(
//!                     __element
//!                 ) = quarn::de::SeqAccess::next_element(&mut __seq)? {
//!                     __elements.push(__element);
//!                 }
//!                 core::result::Result::Ok(__Buffered::Seq(__elements))
//!             }
//!             fn visit_map<__A>(
//!                 self,
//!                 mut __map: __A
//!             ) -> core::result::Result<__Buffered<'de>, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 let mut __entries = __alloc::vec::Vec::new();
//!                 while let core::option::Option::Some(
//!                     __key
//!                 ) = quarn::de::MapAccess::next_key(&mut __map)? {
//!                     __entries.push((__key, quarn::de::MapAccess::next_value(&mut __map)?));
//!                 }
//!                 core::result::Result::Ok(__Buffered::Map(__entries))
//!             }
//!         }
//!         struct __Replay<'de, __E> {
//!             content: __Buffered<'de>,
//!             readable: bool,
//!             error: core::marker::PhantomData<__E>,
//!         }
//!         impl<'de, __E> __Replay<'de, __E> {
//!             fn new(__content: __Buffered<'de>, __readable: bool) -> Self {
//!                 __Replay {
//!                     content: __content,
//!                     readable: __readable,
//!                     error: core::marker::PhantomData,
//!                 }
//!             }
//!         }
//!         impl<'de, __E: quarn::de::Error> quarn::Deserializer<'de> for __Replay<'de, __E> {
//!             type Error = __E;
//!             fn deserialize_any<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 match self.content {
//!                     __Buffered::Bool(__v) => quarn::de::Visitor::visit_bool(__visitor, __v),
//!                     __Buffered::U64(__v) => quarn::de::Visitor::visit_u64(__visitor, __v),
//!                     __Buffered::I64(__v) => quarn::de::Visitor::visit_i64(__visitor, __v),
//!                     __Buffered::U128(__v) => quarn::de::Visitor::visit_u128(__visitor, __v),
//!                     __Buffered::I128(__v) => quarn::de::Visitor::visit_i128(__visitor, __v),
//!                     __Buffered::F64(__v) => quarn::de::Visitor::visit_f64(__visitor, __v),
//!                     __Buffered::Str(__v) => quarn::de::Visitor::visit_borrowed_str(__visitor, __v),
//!                     __Buffered::String(__v) => quarn::de::Visitor::visit_str(__visitor, &__v),
//!                     __Buffered::Bytes(__v) => quarn::de::Visitor::visit_bytes(__visitor, &__v),
//!                     __Buffered::Unit => quarn::de::Visitor::visit_unit(__visitor),
//!                     __Buffered::Seq(__v) => {
//!                         let __len = __v.len();
//!                         let mut __rest = core::iter::IntoIterator::into_iter(__v);
//!                         let __value = quarn::de::Visitor::visit_seq(__visitor, __Elements {
//!                             rest: &mut __rest,
//!                             readable: self.readable,
//!                             error: core::marker::PhantomData,
//!                         },)?;
//!                         if core::iter::ExactSizeIterator::len(&__rest) != 0 {
//!                             return core::result::Result::Err(__E::invalid_length(
//!                                 __len,
//!                                 &"fewer elements in array"
//!                             ));
//!                         }
//!                         core::result::Result::Ok(__value)
//!                     }
//!                     __Buffered::Map(__v) => {
//!                         let __len = __v.len();
//!                         let mut __rest = core::iter::IntoIterator::into_iter(__v);
//!                         let __value = quarn::de::Visitor::visit_map(__visitor, __Entries {
//!                             rest: &mut __rest,
//!                             value: core::option::Option::None,
//!                             readable: self.readable,
//!                             error: core::marker::PhantomData,
//!                         },)?;
//!                         if core::iter::ExactSizeIterator::len(&__rest) != 0 {
//!                             return core::result::Result::Err(__E::invalid_length(
//!                                 __len,
//!                                 &"fewer elements in map"
//!                             ));
//!                         }
//!                         core::result::Result::Ok(__value)
//!                     }
//!                 }
//!             }
//!             fn deserialize_option<__V>(
//!                 self,
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 match self.content {
//!                     __Buffered::Unit => quarn::de::Visitor::visit_none(__visitor),
//!                     _ => quarn::de::Visitor::visit_some(__visitor, self),
//!                 }
//!             }
//!             fn deserialize_newtype_struct<__V>(
//!                 self,
//!                 _: &'static str,
//!                 __visitor: __V,
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::de::Visitor::visit_newtype_struct(__visitor, self)
//!             }
//!             fn deserialize_bool<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_i8<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_i16<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_i32<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_i64<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_i128<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_u8<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_u16<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_u32<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_u64<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_u128<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_f32<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_f64<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_char<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_str<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_string<__V>(
//!                 self,
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_bytes<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_byte_buf<__V>(
//!                 self,
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_unit<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_unit_struct<__V>(
//!                 self,
//!                 _: &'static str,
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_seq<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_tuple<__V>(
//!                 self,
//!                 _: usize,
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_tuple_struct<__V>(
//!                 self,
//!                 _: &'static str,
//!                 _: usize,
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_map<__V>(self, __visitor: __V) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_struct<__V>(
//!                 self,
//!                 _: &'static str,
//!                 _: &'static [&'static str],
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_enum<__V>(
//!                 self,
//!                 _: &'static str,
//!                 _: &'static [&'static str],
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_identifier<__V>(
//!                 self,
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn deserialize_ignored_any<__V>(
//!                 self,
//!                 __visitor: __V
//!             ) -> core::result::Result<__V::Value, __E>
//!             where
//!                 __V: quarn::de::Visitor<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_any(self, __visitor)
//!             }
//!             fn is_human_readable(&self) -> bool {
//!                 self.readable
//!             }
//!         }
//!         struct __Elements<'a, 'de, __E> {
//!             rest: &'a mut __alloc::vec::IntoIter<__Buffered<'de>>,
//!             readable: bool,
//!             error: core::marker::PhantomData<__E>,
//!         }
//!         impl<'de, __E: quarn::de::Error> quarn::de::SeqAccess<'de> for __Elements<'_, 'de, __E> {
//!             type Error = __E;
//!             fn next_element_seed<__T>(
//!                 &mut self,
//!                 __seed: __T,
//!             ) -> core::result::Result<core::option::Option<__T::Value>, __E>
//!             where
//!                 __T: quarn::de::DeserializeSeed<'de>,
//!             {
//!                 match core::iter::Iterator::next(self.rest) {
//!                     core::option::Option::Some(
//!                         __content
//!                     ) => core::result::Result::Ok(
//!                         core::option::Option::Some(
//!                             quarn::de::DeserializeSeed::deserialize(
//!                                 __seed,
//!                                 __Replay::new(__content, self.readable),
//!                             )?
//!                         ),
//!                     ),
//!                     core::option::Option::None => core::result::Result::Ok(
//!                         core::option::Option::None
//!                     ),
//!                 }
//!             }
//!             fn size_hint(&self) -> core::option::Option<usize> {
//!                 core::option::Option::Some(core::iter::ExactSizeIterator::len(&*self.rest))
//!             }
//!         }
//!         struct __Entries<'a, 'de, __E> {
//!             rest: &'a mut __alloc::vec::IntoIter<(__Buffered<'de>, __Buffered<'de>)>,
//!             value: core::option::Option<__Buffered<'de>>,
//!             readable: bool,
//!             error: core::marker::PhantomData<__E>,
//!         }
//!         impl<'de, __E: quarn::de::Error> quarn::de::MapAccess<'de> for __Entries<'_, 'de, __E> {
//!             type Error = __E;
//!             fn next_key_seed<__T>(
//!                 &mut self,
//!                 __seed: __T,
//!             ) -> core::result::Result<core::option::Option<__T::Value>, __E>
//!             where
//!                 __T: quarn::de::DeserializeSeed<'de>,
//!             {
//!                 match core::iter::Iterator::next(self.rest) {
//!                     core::option::Option::Some((__key, __value)) => {
//!                         self.value = core::option::Option::Some(__value);
//!                         core::result::Result::Ok(core::option::Option::Some(
//!                             quarn::de::DeserializeSeed::deserialize(
//!                                 __seed,
//!                                 __Replay::new(__key, self.readable),
//!                             )?,
//!                         ))
//!                     }
//!                     core::option::Option::None => core::result::Result::Ok(
//!                         core::option::Option::None
//!                     ),
//!                 }
//!             }
//!             fn next_value_seed<__T>(&mut self, __seed: __T) -> core::result::Result<__T::Value, __E>
//!             where
//!                 __T: quarn::de::DeserializeSeed<'de>,
//!             {
//!                 match self.value.take() {
//!                     core::option::Option::Some(
//!                         __value
//!                     ) => quarn::de::DeserializeSeed::deserialize(
//!                         __seed,
//!                         __Replay::new(__value, self.readable),
//!                     ),
//!                     core::option::Option::None => {
//!                         core::result::Result::Err(__E::custom(
//!                             "a map value asked for before its key"
//!                         ))
//!                     }
//!                 }
//!             }
//!             fn size_hint(&self) -> core::option::Option<usize> {
//!                 core::option::Option::Some(core::iter::ExactSizeIterator::len(&*self.rest))
//!             }
//!         }
//!         #[inline(never)]
//!         fn __later<'de, __A>(
//!             mut __map: __A,
//!             mut __next: core::option::Option<__Key>,
//!         ) -> core::result::Result<Message, __A::Error>
//!         where
//!             __A: quarn::de::MapAccess<'de>,
//!         {
//!             let mut __tag_read: core::option::Option<u8> = core::option::Option::None;
//!             let mut __value: core::option::Option<Message> = core::option::Option::None;
//!             while let core::option::Option::Some(__key) = __next {
//!                 match __key {
//!                     __Key::Tag => {
//!                         if __tag_read.is_some() {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "op"
//!                             ));
//!                         }
//!                         let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
//!                         if !__known(__tag) {
//!                             return core::result::Result::Err(__unknown(__tag));
//!                         }
//!                         __tag_read = core::option::Option::Some(__tag);
//!                     }
//!                     __Key::Content => {
//!                         if __value.is_some() {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "d"
//!                             ));
//!                         }
//!                         match __tag_read {
//!                             core::option::Option::Some(__tag) => {
//!                                 __value = core::option::Option::Some(quarn::de::MapAccess::next_value_seed(&mut __map, __ContentSeed {
//!                                     tag: __tag
//!                                 },)?,);
//!                             }
//!                             core::option::Option::None => return __Early::rest(__map),
//!                         }
//!                     }
//!                     _ => {
//!                         quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
//!                     }
//!                 }
//!                 __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
//!             }
//!             let __tag = match __tag_read {
//!                 core::option::Option::Some(__tag) => __tag,
//!                 core::option::Option::None => {
//!                     return core::result::Result::Err(quarn::de::Error::missing_field("op"));
//!                 }
//!             };
//!             match __value {
//!                 core::option::Option::Some(__value) => core::result::Result::Ok(__value),
//!                 core::option::Option::None => __absent(__tag),
//!             }
//!         }
//!         struct __Visitor;
//!         impl<'de> quarn::de::Visitor<'de> for __Visitor {
//!             type Value = Message;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("enum Message")
//!             }
//!             #[inline]
//!             fn visit_map<__A>(self, mut __map: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 let mut __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
//!                 if let core::option::Option::Some(__Key::Tag) = __next {
//!                     let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
//!                     if !__known(__tag) {
//!                         return core::result::Result::Err(__unknown(__tag));
//!                     }
//!                     let mut __value: core::option::Option<Message> = core::option::Option::None;
//!                     while let core::option::Option::Some(
//!                         __key
//!                     ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                         match __key {
//!                             __Key::Tag => {
//!                                 return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                     "op"
//!                                 ));
//!                             }
//!                             __Key::Content => {
//!                                 if __value.is_some() {
//!                                     return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                         "d"
//!                                     ));
//!                                 }
//!                                 __value = core::option::Option::Some(quarn::de::MapAccess::next_value_seed(&mut __map, __ContentSeed {
//!                                     tag: __tag
//!                                 },)?);
//!                             }
//!                             _ => {
//!                                 quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
//!                                     &mut __map
//!                                 )?;
//!                             }
//!                         }
//!                     }
//!                     return match __value {
//!                         core::option::Option::Some(__value) => core::result::Result::Ok(__value),
//!                         core::option::Option::None => __absent(__tag),
//!                     };
//!                 }
//!                 __later(__map, __next)
//!             }
//!             #[inline]
//!             fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<Message, __A::Error>
//!             where
//!                 __A: quarn::de::SeqAccess<'de>,
//!             {
//!                 let __tag: u8 = match quarn::de::SeqAccess::next_element(&mut __seq)? {
//!                     core::option::Option::Some(__tag) => __tag,
//!                     core::option::Option::None => {
//!                         return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                             0,
//!                             &self
//!                         ));
//!                     }
//!                 };
//!                 if !__known(__tag) {
//!                     return core::result::Result::Err(__unknown(__tag));
//!                 }
//!                 match __tag {
//!                     Message::__deserialize_Ack => {
//!                         quarn::de::SeqAccess::next_element_seed(&mut __seq, __Unit)?;
//!                         core::result::Result::Ok(Message::Ack {})
//!                     }
//!                     _ => match quarn::de::SeqAccess::next_element_seed(&mut __seq, __ContentSeed {
//!                         tag: __tag
//!                     })? {
//!                         core::option::Option::Some(__value) => core::result::Result::Ok(__value),
//!                         core::option::Option::None => {
//!                             core::result::Result::Err(quarn::de::Error::invalid_length(1, &self))
//!                         }
//!                     },
//!                 }
//!             }
//!         }
//!         impl<'de> quarn::Deserialize<'de> for Message {
//!             #[inline]
//!             fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_struct(
//!                     __deserializer,
//!                     "Message",
//!                     &["op", "d",],
//!                     __Visitor,
//!                 )
//!             }
//!         }
//!     };
//! };
//! ```
//!
//! </details>
//!
//! For an enum of the internal form:
//!
//! ```ignore
//! #[derive(Serialize_repr, Deserialize_repr)]
//! #[repr(u8)]
//! #[quarn(tag = "type")]
//! enum Event {
//!     Created { id: u32 } = 1,
//!     Ping,
//! }
//! ```
//!
//! `Serialize_repr`:
//!
//! ```ignore
//! const _: () = {
//!     #[doc(hidden)]
//!     #[allow(
//!         dead_code,
//!         deprecated,
//!         non_upper_case_globals,
//!         overflowing_literals,
//!         unused_parens,
//!         clippy::all,
//!         clippy::nursery,
//!         clippy::pedantic,
//!         clippy::restriction
//!     )]
//!     impl Event {
//!         const __serialize_Created: u8 = 1;
//!         const __serialize_Ping: u8 = Self::__serialize_Created.wrapping_add(1);
//!     }
//!     impl quarn::Serialize for Event {
//!         #[allow(clippy::use_self)]
//!         fn serialize<__S>(&self, __serializer: __S) -> core::result::Result<__S::Ok, __S::Error>
//!         where
//!             __S: quarn::Serializer,
//!         {
//!             match self {
//!                 Event::Created {
//!                     id: __f0,
//!                 }
//!                 => {
//!                     let mut __state = quarn::Serializer::serialize_struct(
//!                         __serializer,
//!                         "Event",
//!                         2
//!                     )?;
//!                     quarn::ser::SerializeStruct::serialize_field(
//!                         &mut __state,
//!                         "type",
//!                         &Event::__serialize_Created
//!                     )?;
//!                     quarn::ser::SerializeStruct::serialize_field::<u32>(&mut __state, "id", __f0)?;
//!                     quarn::ser::SerializeStruct::end(__state)
//!                 }
//!                 Event::Ping {}
//!                 => {
//!                     let mut __state = quarn::Serializer::serialize_struct(
//!                         __serializer,
//!                         "Event",
//!                         1
//!                     )?;
//!                     quarn::ser::SerializeStruct::serialize_field(
//!                         &mut __state,
//!                         "type",
//!                         &Event::__serialize_Ping
//!                     )?;
//!                     quarn::ser::SerializeStruct::end(__state)
//!                 }
//!             }
//!         }
//!     }
//! };
//! ```
//!
//! `Deserialize_repr`:
//!
//! ```ignore
//! const _: () = {
//!     #[doc(hidden)]
//!     #[allow(
//!         dead_code,
//!         deprecated,
//!         non_upper_case_globals,
//!         overflowing_literals,
//!         unused_parens,
//!         clippy::all,
//!         clippy::nursery,
//!         clippy::pedantic,
//!         clippy::restriction
//!     )]
//!     impl Event {
//!         const __deserialize_Created: u8 = 1;
//!         const __deserialize_Ping: u8 = Self::__deserialize_Created.wrapping_add(1);
//!     }
//!     const _: () = {
//!         #[inline]
//!         fn __known(__value: u8) -> bool {
//!             core::matches!(
//!                 __value,
//!                 Event::__deserialize_Created | Event::__deserialize_Ping
//!             )
//!         }
//!         #[cold]
//!         #[inline(never)]
//!         fn __unknown<__E: quarn::de::Error>(__value: u8) -> __E {
//!             const __ACCEPTED: &[u8] = &[Event::__deserialize_Created, Event::__deserialize_Ping,];
//!             struct __Accepted;
//!             impl core::fmt::Display for __Accepted {
//!                 fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                     let mut __separator = "";
//!                     for __accepted in __ACCEPTED {
//!                         __f.write_str(__separator)?;
//!                         __separator = " or ";
//!                         core::fmt::Display::fmt(__accepted, __f)?;
//!                     }
//!                     core::result::Result::Ok(())
//!                 }
//!             }
//!             __E::custom(format_args!("invalid value: {}, expected {}", __value, __Accepted))
//!         }
//!         enum __Key {
//!             Tag,
//!             F0,
//!             Other,
//!         }
//!         struct __KeyVisitor;
//!         impl<'de> quarn::de::Visitor<'de> for __KeyVisitor {
//!             type Value = __Key;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("a field name")
//!             }
//!             #[inline]
//!             fn visit_str<__E>(self, __value: &str) -> core::result::Result<__Key, __E>
//!             where
//!                 __E: quarn::de::Error,
//!             {
//!                 core::result::Result::Ok(match __value {
//!                     "type" => __Key::Tag,
//!                     "id" => __Key::F0,
//!                     _ => __Key::Other,
//!                 })
//!             }
//!         }
//!         impl<'de> quarn::Deserialize<'de> for __Key {
//!             #[inline]
//!             fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_identifier(__deserializer, __KeyVisitor)
//!             }
//!         }
//!         struct __Slots {
//!             __f0: core::option::Option<u32>,
//!         }
//!         impl __Slots {
//!             fn new() -> Self {
//!                 __Slots {
//!                     __f0: core::option::Option::None,
//!                 }
//!             }
//!             fn read<'de, __A>(
//!                 &mut self,
//!                 __map: &mut __A,
//!                 __key: __Key,
//!                 __tag: core::option::Option<u8>,
//!             ) -> core::result::Result<(), __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 match __key {
//!                     __Key::F0 if __tag.map_or(
//!                         true,
//!                         | __t | core::matches!(__t, Event::__deserialize_Created)
//!                     ) => {
//!                         if self.__f0.is_some() {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "id"
//!                             ));
//!                         }
//!                         self.__f0 = core::option::Option::Some(
//!                             quarn::de::MapAccess::next_value::<u32>(__map)?
//!                         );
//!                     }
//!                     _ => {
//!                         quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(__map)?;
//!                     }
//!                 }
//!                 core::result::Result::Ok(())
//!             }
//!             fn build<__E>(self, __tag: u8) -> core::result::Result<Event, __E>
//!             where
//!                 __E: quarn::de::Error,
//!             {
//!                 match __tag {
//!                     Event::__deserialize_Created => core::result::Result::Ok(Event::Created {
//!                         id: match self.__f0 {
//!                             core::option::Option::Some(__value) => __value,
//!                             core::option::Option::None => return core::result::Result::Err(__E::missing_field(
//!                                 "id"
//!                             )),
//!                         },
//!                     }),
//!                     Event::__deserialize_Ping => core::result::Result::Ok(Event::Ping {}),
//!                     _ => core::result::Result::Err(__unknown(__tag)),
//!                 }
//!             }
//!         }
//!         struct __Direct {
//!             tag: u8,
//!         }
//!         impl __Direct {
//!             #[inline]
//!             fn read<'de, __A>(self, mut __map: __A) -> core::result::Result<Event, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 match self.tag {
//!                     Event::__deserialize_Created => {
//!                         let mut __f0: core::option::Option<u32> = core::option::Option::None;
//!                         while let core::option::Option::Some(
//!                             __key
//!                         ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                             match __key {
//!                                 __Key::F0 => {
//!                                     if __f0.is_some() {
//!                                         return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                             "id"
//!                                         ));
//!                                     }
//!                                     __f0 = core::option::Option::Some(
//!                                         quarn::de::MapAccess::next_value::<u32>(&mut __map)?
//!                                     );
//!                                 }
//!                                 __Key::Tag => {
//!                                     return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                         "type"
//!                                     ));
//!                                 }
//!                                 _ => {
//!                                     quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
//!                                         &mut __map
//!                                     )?;
//!                                 }
//!                             }
//!                         }
//!                         core::result::Result::Ok(Event::Created {
//!                             id: match __f0 {
//!                                 core::option::Option::Some(__value) => __value,
//!                                 core::option::Option::None => {
//!                                     return core::result::Result::Err(quarn::de::Error::missing_field(
//!                                         "id"
//!                                     ));
//!                                 }
//!                             },
//!                         })
//!                     }
//!                     Event::__deserialize_Ping => {
//!                         while let core::option::Option::Some(
//!                             __key
//!                         ) = quarn::de::MapAccess::next_key::<__Key>(&mut __map)? {
//!                             match __key {
//!                                 __Key::Tag => {
//!                                     return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                         "type"
//!                                     ));
//!                                 }
//!                                 _ => {
//!                                     quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(
//!                                         &mut __map
//!                                     )?;
//!                                 }
//!                             }
//!                         }
//!                         core::result::Result::Ok(Event::Ping {})
//!                     }
//!                     _ => core::result::Result::Err(__unknown(self.tag)),
//!                 }
//!             }
//!         }
//!         struct __Visitor;
//!         impl<'de> quarn::de::Visitor<'de> for __Visitor {
//!             type Value = Event;
//!             fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
//!                 __f.write_str("enum Event")
//!             }
//!             #[inline]
//!             fn visit_map<__A>(self, mut __map: __A) -> core::result::Result<Event, __A::Error>
//!             where
//!                 __A: quarn::de::MapAccess<'de>,
//!             {
//!                 let mut __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
//!                 if let core::option::Option::Some(__Key::Tag) = __next {
//!                     let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
//!                     if !__known(__tag) {
//!                         return core::result::Result::Err(__unknown(__tag));
//!                     }
//!                     return __Direct {
//!                         tag: __tag
//!                     }.read(__map);
//!                 }
//!                 let mut __tag_read: core::option::Option<u8> = core::option::Option::None;
//!                 let mut __slots = __Slots::new();
//!                 while let core::option::Option::Some(__key) = __next {
//!                     if let __Key::Tag = __key {
//!                         if __tag_read.is_some() {
//!                             return core::result::Result::Err(quarn::de::Error::duplicate_field(
//!                                 "type"
//!                             ));
//!                         }
//!                         let __tag: u8 = quarn::de::MapAccess::next_value(&mut __map)?;
//!                         if !__known(__tag) {
//!                             return core::result::Result::Err(__unknown(__tag));
//!                         }
//!                         __tag_read = core::option::Option::Some(__tag);
//!                     } else {
//!                         __slots.read(&mut __map, __key, __tag_read)?;
//!                     }
//!                     __next = quarn::de::MapAccess::next_key::<__Key>(&mut __map)?;
//!                 }
//!                 match __tag_read {
//!                     core::option::Option::Some(__tag) => __slots.build(__tag),
//!                     core::option::Option::None => {
//!                         core::result::Result::Err(quarn::de::Error::missing_field("type"))
//!                     }
//!                 }
//!             }
//!             #[inline]
//!             fn visit_seq<__A>(self, mut __seq: __A) -> core::result::Result<Event, __A::Error>
//!             where
//!                 __A: quarn::de::SeqAccess<'de>,
//!             {
//!                 let __tag: u8 = match quarn::de::SeqAccess::next_element(&mut __seq)? {
//!                     core::option::Option::Some(__tag) => __tag,
//!                     core::option::Option::None => {
//!                         return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                             0,
//!                             &self
//!                         ));
//!                     }
//!                 };
//!                 if !__known(__tag) {
//!                     return core::result::Result::Err(__unknown(__tag));
//!                 }
//!                 match __tag {
//!                     Event::__deserialize_Created => core::result::Result::Ok(Event::Created {
//!                         id: match quarn::de::SeqAccess::next_element::<u32>(&mut __seq)? {
//!                             core::option::Option::Some(__value) => __value,
//!                             core::option::Option::None => {
//!                                 return core::result::Result::Err(quarn::de::Error::invalid_length(
//!                                     1,
//!                                     &self
//!                                 ));
//!                             }
//!                         },
//!                     }),
//!                     Event::__deserialize_Ping => core::result::Result::Ok(Event::Ping {}),
//!                     _ => core::result::Result::Err(__unknown(__tag)),
//!                 }
//!             }
//!         }
//!         impl<'de> quarn::Deserialize<'de> for Event {
//!             #[inline]
//!             fn deserialize<__D>(__deserializer: __D) -> core::result::Result<Self, __D::Error>
//!             where
//!                 __D: quarn::Deserializer<'de>,
//!             {
//!                 quarn::Deserializer::deserialize_struct(
//!                     __deserializer,
//!                     "Event",
//!                     &["type", "id",],
//!                     __Visitor,
//!                 )
//!             }
//!         }
//!     };
//! };
//! ```

mod ffi;
mod tokens;
mod wire;

use proc_macro::TokenStream;

/// Implements `quarn::Serialize` for a field-less enum: the value is written
/// as its discriminant, through the `#[repr]` integer type's `Serialize`.
///
/// ```
/// use quarn_repr::Serialize_repr;
///
/// #[derive(Serialize_repr)]
/// #[repr(u8)]
/// enum Level {
///     Low = 1,
///     Mid = 5,
///     High = 9,
/// }
///
/// assert_eq!(quarn::text::to_string(&Level::Mid), "5");
/// ```
///
/// The derive adds exactly this item next to the enum (this block is
/// compiled and run as written):
///
/// ```
/// # #[repr(u8)]
/// # enum Level {
/// #     Low = 1,
/// #     Mid = 5,
/// #     High = 9,
/// # }
/// impl quarn::Serialize for Level {
///     #[allow(clippy::use_self)]
///     fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
///     where
///         S: quarn::Serializer
///     {
///         let __value: u8 = match *self {
///             Level::Low => Level::Low as u8,
///             Level::Mid => Level::Mid as u8,
///             Level::High => Level::High as u8,
///         };
///         quarn::Serialize::serialize(&__value, __serializer)
///     }
/// }
/// # assert_eq!(quarn::text::to_string(&Level::Mid), "5");
/// ```
///
/// The discriminants never appear in the output: the casts supply them, so
/// implicit, explicit and negative values all work. A variant marked
/// `#[quarn(other)]` (see [`Deserialize_repr`](derive@Deserialize_repr)) is
/// written as its own discriminant like any other. This derive does not
/// declare the `quarn` attribute, so the marker needs one that does
/// (`Deserialize_repr`, `Into_repr` or `TryFrom_repr`) on the same enum:
/// with `Serialize_repr` alone rustc rejects it, ``cannot find attribute
/// `quarn` in this scope``. The crate's [top-level documentation](crate)
/// lists the enums that are rejected, with their errors.
///
/// # A fallback that holds the value
///
/// An enum whose fallback holds the value it stands for,
/// `#[quarn(other)] Unknown(u8)`, has a field and cannot be cast. Its
/// discriminants come from a discriminant table instead: a private
/// associated constant of the enum per variant, the variant's `= value` as
/// written or the last such constant plus the distance to it, declared with
/// the impl in one item. The held value is written as it is. For
/// `enum Status { Ok = 0, Busy = 1, #[quarn(other)] Unknown(u8) }` the derive
/// adds exactly this item (compiled and run as written):
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # #[repr(u8)]
/// # enum Status {
/// #     Ok = 0,
/// #     Busy = 1,
/// #     Unknown(u8),
/// # }
/// const _: () = {
///     #[doc(hidden)]
///     #[allow(
///         dead_code,
///         deprecated,
///         non_upper_case_globals,
///         overflowing_literals,
///         unused_parens,
///         clippy::all,
///         clippy::nursery,
///         clippy::pedantic,
///         clippy::restriction
///     )]
///     impl Status {
///         const __serialize_Ok: u8 = 0;
///         const __serialize_Busy: u8 = 1;
///         const __serialize_Unknown: u8 = Self::__serialize_Busy.wrapping_add(1);
///     }
///     impl quarn::Serialize for Status {
///         #[allow(clippy::use_self)]
///         fn serialize<S>(&self, __serializer: S) -> core::result::Result<S::Ok, S::Error>
///         where
///             S: quarn::Serializer
///         {
///             let __value: u8 = match *self {
///                 Status::Ok => Status::__serialize_Ok,
///                 Status::Busy => Status::__serialize_Busy,
///                 Status::Unknown(__held) => __held,
///             };
///             quarn::Serialize::serialize(&__value, __serializer)
///         }
///     }
/// };
/// # assert_eq!(quarn::text::to_string(&Status::Busy), "1");
/// # assert_eq!(quarn::text::to_string(&Status::Unknown(9)), "9");
/// ```
///
/// The table's constants are named with the derive's prefix (here
/// `__serialize_`) then the variant's name, a raw one without its `r#`, and
/// not every derive reads every one: `dead_code` and `non_upper_case_globals`
/// are allowed on it, and `#[doc(hidden)]` keeps it out of the enum's
/// documentation. The lints that its copies of the expressions would raise a
/// second time (`deprecated`, `overflowing_literals`, `unused_parens` for a
/// macro fragment's parentheses, and clippy's) are allowed too: the enum
/// raises them.
#[proc_macro_derive(Serialize_repr)]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    run(ffi::Derive::Serialize, input)
}

/// Implements `quarn::Deserialize<'de>` for a field-less enum: one integer of
/// the `#[repr]` type is read and mapped to the variant with that
/// discriminant.
///
/// ```
/// use quarn_repr::Deserialize_repr;
///
/// #[derive(Debug, PartialEq, Deserialize_repr)]
/// #[repr(u8)]
/// enum Level {
///     Low = 1,
///     Mid = 5,
///     High = 9,
/// }
///
/// assert_eq!(quarn::text::from_str::<Level>("9").unwrap(), Level::High);
/// let error = quarn::text::from_str::<Level>("3").unwrap_err();
/// assert_eq!(error.to_string(), "invalid value: 3, expected one of: 1, 5, 9");
/// ```
///
/// The derive adds exactly this item next to the enum (this block is
/// compiled and run as written):
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # #[repr(u8)]
/// # enum Level {
/// #     Low = 1,
/// #     Mid = 5,
/// #     High = 9,
/// # }
/// impl<'de> quarn::Deserialize<'de> for Level {
///     #[allow(clippy::use_self)]
///     fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
///     where
///         D: quarn::Deserializer<'de>,
///     {
///         struct discriminant;
///         #[allow(non_upper_case_globals)]
///         impl discriminant {
///             const Low: u8 = Level::Low as u8;
///             const Mid: u8 = Level::Mid as u8;
///             const High: u8 = Level::High as u8;
///         }
///         match <u8 as quarn::Deserialize>::deserialize(__deserializer)? {
///             discriminant::Low => core::result::Result::Ok(Level::Low),
///             discriminant::Mid => core::result::Result::Ok(Level::Mid),
///             discriminant::High => core::result::Result::Ok(Level::High),
///             __other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
///                 "invalid value: {}, expected one of: {}, {}, {}",
///                 __other,
///                 discriminant::Low,
///                 discriminant::Mid,
///                 discriminant::High
///             ))),
///         }
///     }
/// }
/// # assert_eq!(quarn::text::from_str::<Level>("9").unwrap(), Level::High);
/// # let error = quarn::text::from_str::<Level>("3").unwrap_err();
/// # assert_eq!(error.to_string(), "invalid value: 3, expected one of: 1, 5, 9");
/// ```
///
/// An error of the integer read itself (a value out of the `#[repr]` type's
/// range, say) is returned unchanged, before any comparison.
///
/// `format_args!` takes at most 65,535 arguments, the value read and one per
/// variant. An enum of 65,535 or more variants without a fallback variant
/// therefore gets a last arm that passes the accepted values as one argument:
/// a local constant slice of them, written out by a local `core::fmt::Display`
/// helper. The message text is the same.
///
/// # The mismatch message
///
/// A value that no variant has fails with an error made by
/// `quarn::de::Error::custom` from a message that gives the value read and
/// every accepted value: the variants' discriminants, in declaration order
/// (with an enum's [alternatives](crate#alternatives) after their variant's
/// discriminant, written into the message's text).
///
/// | Variants | Message | Example |
/// |---|---|---|
/// | 1 | `"invalid value: {}, expected {}"` | `invalid value: 3, expected 1` |
/// | 2 | `"invalid value: {}, expected {} or {}"` | `invalid value: 3, expected 1 or 2` |
/// | 3 or more | `"invalid value: {}, expected one of: {}, {}, ..."` | `invalid value: 3, expected one of: 1, 2, 4` |
///
/// ```
/// # use quarn_repr::Deserialize_repr;
/// #[derive(Debug, Deserialize_repr)]
/// #[repr(i16)]
/// enum One {
///     A = 1,
/// }
///
/// #[derive(Debug, Deserialize_repr)]
/// #[repr(i16)]
/// enum Two {
///     A = 1,
///     B,
/// }
///
/// #[derive(Debug, Deserialize_repr)]
/// #[repr(i16)]
/// enum Three {
///     A = 1,
///     B,
///     D = 4,
/// }
///
/// use quarn::text::from_str;
/// assert_eq!(from_str::<One>("3").unwrap_err().to_string(), "invalid value: 3, expected 1");
/// assert_eq!(from_str::<Two>("3").unwrap_err().to_string(), "invalid value: 3, expected 1 or 2");
/// assert_eq!(
///     from_str::<Three>("3").unwrap_err().to_string(),
///     "invalid value: 3, expected one of: 1, 2, 4"
/// );
/// ```
///
/// # The fallback variant
///
/// One variant may be marked `#[quarn(other)]`. It still matches its own
/// discriminant, and it also takes every value that no variant has, so
/// reading never fails on a mismatch. The last match arm is then
/// `__other => core::result::Result::Ok(Mode::Unknown),` and the message is
/// gone.
///
/// ```
/// use quarn_repr::{Deserialize_repr, Serialize_repr};
///
/// #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
/// #[repr(i32)]
/// enum Mode {
///     Read = -1,
///     Write = 2,
///     #[quarn(other)]
///     Unknown = 0,
/// }
///
/// use quarn::text::{from_str, to_string};
/// assert_eq!(from_str::<Mode>("2"), Ok(Mode::Write));
/// assert_eq!(from_str::<Mode>("0"), Ok(Mode::Unknown));
/// assert_eq!(from_str::<Mode>("7"), Ok(Mode::Unknown));
/// // Serialization ignores the marker.
/// assert_eq!(to_string(&Mode::Unknown), "0");
/// ```
///
/// A fallback can also keep the value it read, `#[quarn(other)] Unknown(i32)`:
/// then the last arm is `__other => core::result::Result::Ok(Mode::Unknown(__other)),`
/// and `Serialize_repr` writes the held value back. See [keeping unknown
/// values](crate#keeping-unknown-values). The discriminants are then the
/// constants of the discriminant table (see
/// [`Serialize_repr`](derive@Serialize_repr#a-fallback-that-holds-the-value)),
/// and the fallback has no arm of its own; for
/// `enum Status { Ok = 0, Busy = 1, #[quarn(other)] Unknown(u8) }`:
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # #[repr(u8)]
/// # enum Status {
/// #     Ok = 0,
/// #     Busy = 1,
/// #     Unknown(u8),
/// # }
/// const _: () = {
///     #[doc(hidden)]
///     #[allow(
///         dead_code,
///         deprecated,
///         non_upper_case_globals,
///         overflowing_literals,
///         unused_parens,
///         clippy::all,
///         clippy::nursery,
///         clippy::pedantic,
///         clippy::restriction
///     )]
///     impl Status {
///         const __deserialize_Ok: u8 = 0;
///         const __deserialize_Busy: u8 = 1;
///         const __deserialize_Unknown: u8 = Self::__deserialize_Busy.wrapping_add(1);
///     }
///     impl<'de> quarn::Deserialize<'de> for Status {
///         #[allow(clippy::use_self)]
///         fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error>
///         where
///             D: quarn::Deserializer<'de>,
///         {
///             match <u8 as quarn::Deserialize>::deserialize(__deserializer)? {
///                 Status::__deserialize_Ok => core::result::Result::Ok(Status::Ok),
///                 Status::__deserialize_Busy => core::result::Result::Ok(Status::Busy),
///                 __other => core::result::Result::Ok(Status::Unknown(__other)),
///             }
///         }
///     }
/// };
/// # assert_eq!(quarn::text::from_str::<Status>("1"), Ok(Status::Busy));
/// # assert_eq!(quarn::text::from_str::<Status>("2"), Ok(Status::Unknown(2)));
/// ```
///
/// Inside a variant's `#[quarn(..)]` only the bare word `other`,
/// `alternatives = [..]` (see [alternatives](crate#alternatives)) and, in
/// [names mode](crate#names-where-people-read-the-data), `rename = ".."`
/// mean something: every other word or form (`#[quarn(other = true)]`,
/// `#[quarn]`, and `#[quarn(rename)]` without names mode) is ignored without
/// an error, and so is `#[quarn(other)]` on the enum itself.
///
/// A second marked variant is an error. The crate's [top-level
/// documentation](crate) lists every rejected enum with its error.
#[proc_macro_derive(Deserialize_repr, attributes(quarn))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    run(ffi::Derive::Deserialize, input)
}

/// Implements `From<Enum>` for the `#[repr]` integer type: the value
/// converts to its discriminant, so `u8::from(level)` and `level.into()`
/// work outside serialization too.
///
/// ```
/// use quarn_repr::Into_repr;
///
/// #[derive(Clone, Copy, Into_repr)]
/// #[repr(u8)]
/// enum Level {
///     Low = 1,
///     Mid = 5,
///     High = 9,
/// }
///
/// assert_eq!(u8::from(Level::Mid), 5);
/// let byte: u8 = Level::High.into();
/// assert_eq!(byte, 9);
/// ```
///
/// The derive adds exactly this item next to the enum (this block is
/// compiled and run as written):
///
/// ```
/// # #[derive(Clone, Copy)]
/// # #[repr(u8)]
/// # enum Level {
/// #     Low = 1,
/// #     Mid = 5,
/// #     High = 9,
/// # }
/// impl core::convert::From<Level> for u8 {
///     #[allow(clippy::use_self)]
///     fn from(__value: Level) -> Self {
///         __value as u8
///     }
/// }
/// # assert_eq!(u8::from(Level::Mid), 5);
/// ```
///
/// The enum must meet the same rules as for the other derives, with the same
/// errors (see the [top-level documentation](crate)). A variant marked
/// `#[quarn(other)]` converts to its own discriminant like any other.
///
/// # A fallback that holds the value
///
/// A held value converts to itself, and every other variant to its
/// constant in the discriminant table (see
/// [`Serialize_repr`](derive@Serialize_repr#a-fallback-that-holds-the-value));
/// for `enum Status { Ok = 0, Busy = 1, #[quarn(other)] Unknown(u8) }`:
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # #[repr(u8)]
/// # enum Status {
/// #     Ok = 0,
/// #     Busy = 1,
/// #     Unknown(u8),
/// # }
/// const _: () = {
///     #[doc(hidden)]
///     #[allow(
///         dead_code,
///         deprecated,
///         non_upper_case_globals,
///         overflowing_literals,
///         unused_parens,
///         clippy::all,
///         clippy::nursery,
///         clippy::pedantic,
///         clippy::restriction
///     )]
///     impl Status {
///         const __into_Ok: u8 = 0;
///         const __into_Busy: u8 = 1;
///         const __into_Unknown: u8 = Self::__into_Busy.wrapping_add(1);
///     }
///     impl core::convert::From<Status> for u8 {
///         #[allow(clippy::use_self)]
///         fn from(__value: Status) -> Self {
///             match __value {
///                 Status::Ok => Status::__into_Ok,
///                 Status::Busy => Status::__into_Busy,
///                 Status::Unknown(__held) => __held,
///             }
///         }
///     }
/// };
/// # assert_eq!(u8::from(Status::Busy), 1);
/// # assert_eq!(u8::from(Status::Unknown(200)), 200);
/// ```
#[proc_macro_derive(Into_repr, attributes(quarn))]
pub fn derive_into(input: TokenStream) -> TokenStream {
    run(ffi::Derive::Into, input)
}

/// Implements `TryFrom<Repr>` for the enum, `Repr` being its `#[repr]`
/// integer type: the value maps to the variant with that discriminant, and a
/// value that no variant has is the error, unchanged.
///
/// ```
/// use quarn_repr::TryFrom_repr;
///
/// #[derive(Debug, PartialEq, TryFrom_repr)]
/// #[repr(u8)]
/// enum Level {
///     Low = 1,
///     Mid = 5,
///     High = 9,
/// }
///
/// assert_eq!(Level::try_from(9), Ok(Level::High));
/// assert_eq!(Level::try_from(3), Err(3));
/// let level: Result<Level, u8> = 5.try_into();
/// assert_eq!(level, Ok(Level::Mid));
/// ```
///
/// The derive adds exactly this item next to the enum (this block is
/// compiled and run as written):
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # #[repr(u8)]
/// # enum Level {
/// #     Low = 1,
/// #     Mid = 5,
/// #     High = 9,
/// # }
/// impl core::convert::TryFrom<u8> for Level {
///     type Error = u8;
///     #[allow(clippy::use_self)]
///     fn try_from(__value: u8) -> core::result::Result<Self, Self::Error> {
///         struct discriminant;
///         #[allow(non_upper_case_globals)]
///         impl discriminant {
///             const Low: u8 = Level::Low as u8;
///             const Mid: u8 = Level::Mid as u8;
///             const High: u8 = Level::High as u8;
///         }
///         match __value {
///             discriminant::Low => core::result::Result::Ok(Level::Low),
///             discriminant::Mid => core::result::Result::Ok(Level::Mid),
///             discriminant::High => core::result::Result::Ok(Level::High),
///             __other => core::result::Result::Err(__other),
///         }
///     }
/// }
/// # assert_eq!(Level::try_from(9), Ok(Level::High));
/// # assert_eq!(Level::try_from(3), Err(3));
/// ```
///
/// # With a fallback variant
///
/// When a variant is marked `#[quarn(other)]` every value converts, so the
/// derive implements `From<Repr>` instead, and `TryFrom<Repr>` comes from the
/// standard library's blanket impl, with `Infallible` as its error.
///
/// ```
/// use quarn_repr::TryFrom_repr;
///
/// #[derive(Debug, PartialEq, TryFrom_repr)]
/// #[repr(i32)]
/// enum Mode {
///     Read = -1,
///     Write = 2,
///     #[quarn(other)]
///     Unknown = 0,
/// }
///
/// assert_eq!(Mode::from(2), Mode::Write);
/// assert_eq!(Mode::from(7), Mode::Unknown);
/// assert_eq!(Mode::try_from(-1), Ok(Mode::Read));
/// ```
///
/// The item for `Mode`:
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # #[repr(i32)]
/// # enum Mode {
/// #     Read = -1,
/// #     Write = 2,
/// #     Unknown = 0,
/// # }
/// impl core::convert::From<i32> for Mode {
///     #[allow(clippy::use_self)]
///     fn from(__value: i32) -> Self {
///         struct discriminant;
///         #[allow(non_upper_case_globals)]
///         impl discriminant {
///             const Read: i32 = Mode::Read as i32;
///             const Write: i32 = Mode::Write as i32;
///             const Unknown: i32 = Mode::Unknown as i32;
///         }
///         match __value {
///             discriminant::Read => Mode::Read,
///             discriminant::Write => Mode::Write,
///             discriminant::Unknown => Mode::Unknown,
///             __other => Mode::Unknown,
///         }
///     }
/// }
/// # assert_eq!(Mode::from(7), Mode::Unknown);
/// ```
///
/// A fallback that holds the value, `#[quarn(other)] Unknown(u8)`, keeps
/// every value that no other variant has; the discriminants are the
/// constants of the discriminant table (see
/// [`Serialize_repr`](derive@Serialize_repr#a-fallback-that-holds-the-value)).
/// For `enum Status { Ok = 0, Busy = 1, #[quarn(other)] Unknown(u8) }`:
///
/// ```
/// # #[derive(Debug, PartialEq)]
/// # #[repr(u8)]
/// # enum Status {
/// #     Ok = 0,
/// #     Busy = 1,
/// #     Unknown(u8),
/// # }
/// const _: () = {
///     #[doc(hidden)]
///     #[allow(
///         dead_code,
///         deprecated,
///         non_upper_case_globals,
///         overflowing_literals,
///         unused_parens,
///         clippy::all,
///         clippy::nursery,
///         clippy::pedantic,
///         clippy::restriction
///     )]
///     impl Status {
///         const __try_from_Ok: u8 = 0;
///         const __try_from_Busy: u8 = 1;
///         const __try_from_Unknown: u8 = Self::__try_from_Busy.wrapping_add(1);
///     }
///     impl core::convert::From<u8> for Status {
///         #[allow(clippy::use_self)]
///         fn from(__value: u8) -> Self {
///             match __value {
///                 Status::__try_from_Ok => Status::Ok,
///                 Status::__try_from_Busy => Status::Busy,
///                 __other => Status::Unknown(__other),
///             }
///         }
///     }
/// };
/// # assert_eq!(Status::from(1), Status::Busy);
/// # assert_eq!(Status::from(7), Status::Unknown(7));
/// ```
///
/// The enum must meet the same rules as for the other derives, with the same
/// errors (see the [top-level documentation](crate)).
#[proc_macro_derive(TryFrom_repr, attributes(quarn))]
pub fn derive_try_from(input: TokenStream) -> TokenStream {
    run(ffi::Derive::TryFrom, input)
}

fn run(derive: ffi::Derive, input: TokenStream) -> TokenStream {
    tokens::expand(derive, input).unwrap_or_else(|message| fail(&message))
}

/// Ends the invocation on a fault of the plug-in itself, never of the user's
/// input (that is answered with `compile_error!`). The compiler catches a
/// panic at the derive's entry and reports it as that derive's error, with
/// this message. Nothing aborts instead: the core is built without
/// exceptions, so nothing unwinds out of its C functions, and the bridge
/// defines no `extern "C"` function that a panic could leave.
fn fail(message: &str) -> ! {
    panic!("quarn_repr: {message}")
}

#[cfg(test)]
mod tests {
    use super::*;
    use crate::wire::{read_all, Delim, Record, Writer};
    use std::panic::{catch_unwind, AssertUnwindSafe};

    /// The panic message `f` ends with.
    fn panic_message(f: impl FnOnce()) -> String {
        let payload = catch_unwind(AssertUnwindSafe(f)).expect_err("no panic");
        match payload.downcast::<String>() {
            Ok(text) => *text,
            Err(payload) => payload
                .downcast_ref::<&str>()
                .map_or_else(|| "<not text>".to_string(), |s| (*s).to_string()),
        }
    }

    #[test]
    fn faults_of_the_core_end_as_a_readable_panic() {
        let Err(malformed) = ffi::expand(ffi::Derive::Serialize, &[9], 1) else {
            panic!("the core accepted a malformed buffer");
        };
        let message = panic_message(|| fail(&malformed));
        assert!(
            message.starts_with("quarn_repr: the core rejected the token buffer: unknown tag"),
            "{message}"
        );
        // An answer the bridge cannot read goes the same way.
        let cut = [1, 0, 0, 0, 0, 0];
        let unreadable = read_all(&cut, 1).unwrap_err();
        assert_eq!(
            panic_message(|| fail(&unreadable)),
            "quarn_repr: malformed answer: truncated record in the record at byte 0"
        );
    }

    /// Splits Rust-like text into the wire format: identifiers, integers,
    /// strings without escapes, single punctuation characters and groups;
    /// every token its own span.
    fn to_wire(source: &str) -> (Vec<u8>, u32) {
        let mut w = Writer::with_capacity(0);
        let mut span = 0;
        let mut next = || {
            span += 1;
            span
        };
        let mut chars = source.char_indices().peekable();
        while let Some((start, c)) = chars.next() {
            let mut end = start + c.len_utf8();
            if c == '"' {
                for (at, c) in chars.by_ref() {
                    end = at + c.len_utf8();
                    if c == '"' {
                        break;
                    }
                }
                w.literal(next(), &source[start..end]);
            } else if c.is_alphanumeric() || c == '_' {
                while let Some(&(at, c)) = chars.peek() {
                    if !(c.is_alphanumeric() || c == '_') {
                        break;
                    }
                    end = at + c.len_utf8();
                    chars.next();
                }
                let word = &source[start..end];
                if c.is_ascii_digit() {
                    w.literal(next(), word);
                } else {
                    w.ident(false, next(), word);
                }
            } else if let Some(delim) = match c {
                '(' => Some(Delim::Parenthesis),
                '[' => Some(Delim::Bracket),
                '{' => Some(Delim::Brace),
                _ => None,
            } {
                let (whole, open, close) = (next(), next(), next());
                w.open(delim, whole, open, close);
            } else if matches!(c, ')' | ']' | '}') {
                w.close();
            } else if !c.is_whitespace() {
                let joint = chars
                    .peek()
                    .is_some_and(|&(_, c)| c.is_ascii_punctuation() && !"()[]{}".contains(c));
                w.punct(c as u8, joint, next());
            }
        }
        (w.into_bytes(), span + 1)
    }

    /// The tokens of an answer written out with nothing between them.
    fn squeezed(records: &[Record<'_>]) -> String {
        let mut out = String::new();
        let mut closers = Vec::new();
        for record in records {
            match *record {
                Record::Ident { raw, text, .. } => {
                    out += if raw { "r#" } else { "" };
                    out += text;
                }
                Record::Punct { ch, .. } => out.push(ch),
                Record::Literal { text, .. } => out += text,
                Record::Open { delim, .. } => {
                    let (open, close) = match delim {
                        Delim::Parenthesis => ('(', ')'),
                        Delim::Brace => ('{', '}'),
                        Delim::Bracket => ('[', ']'),
                        Delim::None => (' ', ' '),
                    };
                    out.push(open);
                    closers.push(close);
                }
                Record::Close => out.push(closers.pop().unwrap()),
            }
        }
        out.retain(|c| !c.is_whitespace());
        out
    }

    /// The visible lines of the first doc example in this file whose first
    /// visible line starts with `first_line` and which has a line that
    /// starts with `having`, squeezed like `squeezed`.
    fn doc_example(first_line: &str, having: &str) -> String {
        let mut blocks: Vec<Vec<&str>> = Vec::new();
        let mut inside = false;
        for line in include_str!("lib.rs")
            .lines()
            .filter_map(|line| {
                let line = line.trim_start();
                // An example that needs a feature opens with two
                // `cfg_attr`s: "```" with the feature, "```ignore" without.
                if line.starts_with("#![cfg_attr(feature = ") && line.ends_with("doc = \"```\")]") {
                    return Some("```");
                }
                line.strip_prefix("///")
                    .or_else(|| line.strip_prefix("//!"))
            })
            .map(|line| line.strip_prefix(' ').unwrap_or(line))
        {
            if line.starts_with("```") {
                inside = !inside;
                if inside {
                    blocks.push(Vec::new());
                }
            } else if inside && !line.starts_with("# ") && line != "#" {
                blocks.last_mut().unwrap().push(line);
            }
        }
        let block = blocks
            .iter()
            .find(|b| {
                b.first().is_some_and(|l| l.starts_with(first_line))
                    && b.iter().any(|l| l.starts_with(having))
            })
            .unwrap_or_else(|| panic!("no example starts with {first_line:?} and has {having:?}"));
        let mut text: String = block.concat();
        text.retain(|c| !c.is_whitespace());
        text
    }

    /// The expansions shown in the derives' pages are what the core writes.
    #[test]
    fn documented_expansions_match_the_core() {
        let level = "#[repr(u8)] enum Level { Low = 1, Mid = 5, High = 9 }";
        let mode = "#[repr(i32)] enum Mode { Read = -1, Write = 2, #[quarn(other)] Unknown = 0 }";
        let color = r#"#[repr(u8)] #[quarn(human_readable = "names")]
            enum Color { Red = 1, #[quarn(rename = "verde")] Green = 2, Blue = 4 }"#;
        let kind = "#[repr(u8)] enum Kind { #[quarn(alternatives = [2, 3])] A = 1, \
                    #[quarn(alternatives = [10..13])] B = 9 }";
        let status = "#[repr(u8)] enum Status { Ok = 0, Busy = 1, #[quarn(other)] Unknown(u8) }";
        let table = "const _: () = {";
        for (derive, source, first_line, having) in [
            (
                ffi::Derive::Serialize,
                level,
                "impl quarn::Serialize for Level",
                "impl",
            ),
            (
                ffi::Derive::Deserialize,
                level,
                "impl<'de> quarn::Deserialize<'de> for Level",
                "impl",
            ),
            (
                ffi::Derive::Into,
                level,
                "impl core::convert::From<Level> for u8",
                "impl",
            ),
            (
                ffi::Derive::TryFrom,
                level,
                "impl core::convert::TryFrom<u8> for Level",
                "impl",
            ),
            (
                ffi::Derive::TryFrom,
                mode,
                "impl core::convert::From<i32> for Mode",
                "impl",
            ),
            (
                ffi::Derive::Serialize,
                status,
                table,
                "    impl quarn::Serialize for Status",
            ),
            (
                ffi::Derive::Deserialize,
                status,
                table,
                "    impl<'de> quarn::Deserialize<'de> for Status",
            ),
            (
                ffi::Derive::Into,
                status,
                table,
                "    impl core::convert::From<Status> for u8",
            ),
            (
                ffi::Derive::TryFrom,
                status,
                table,
                "    impl core::convert::From<u8> for Status",
            ),
            (
                ffi::Derive::Serialize,
                color,
                "impl quarn::Serialize for Color",
                "impl",
            ),
            (
                ffi::Derive::Deserialize,
                color,
                "impl<'de> quarn::Deserialize<'de> for Color",
                "impl",
            ),
            (
                ffi::Derive::TryFrom,
                kind,
                "impl core::convert::TryFrom<u8> for Kind",
                "impl",
            ),
        ] {
            // A feature's examples are its core's, built only with it.
            if (source == color && !cfg!(feature = "names"))
                || (source == kind && !cfg!(feature = "alternatives"))
            {
                continue;
            }
            let (input, span_count) = to_wire(source);
            let answer = ffi::expand(derive, &input, span_count).unwrap();
            let records = read_all(answer.bytes(), span_count).unwrap();
            assert_eq!(
                squeezed(&records),
                doc_example(first_line, having),
                "{first_line} {having}"
            );
        }
    }
}
