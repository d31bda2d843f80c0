//! Names mode, `#[quarn(human_readable = "names")]`, through the real
//! compiler: names written and read where the format is human-readable (JSON),
//! numbers where it is not (the compact binary format), map keys both ways,
//! the case rules, both kinds of fallback and the errors of what is unknown.
//!
//! These need the crate's `names` and `alternatives` features (`cargo test --all-features`);
//! without, this file has no tests.
#![cfg(all(feature = "names", feature = "alternatives"))]

use std::collections::BTreeMap;

use quarn::{bin, json};
use quarn_repr::{Deserialize_repr, Into_repr, Serialize_repr, TryFrom_repr};

#[derive(
    Clone,
    Copy,
    Debug,
    PartialEq,
    Eq,
    PartialOrd,
    Ord,
    Serialize_repr,
    Deserialize_repr,
    Into_repr,
    TryFrom_repr,
)]
#[repr(u8)]
#[quarn(human_readable = "names")]
enum Color {
    Red = 1,
    #[quarn(rename = "verde")]
    Green = 2,
    Blue = 4,
}

fn json_error<T: for<'de> quarn::Deserialize<'de> + std::fmt::Debug>(text: &str) -> String {
    json::from_str::<T>(text).unwrap_err().to_string()
}

#[test]
fn names_where_people_read_numbers_elsewhere() {
    for (color, name, number) in [
        (Color::Red, "Red", 1u8),
        (Color::Green, "verde", 2),
        (Color::Blue, "Blue", 4),
    ] {
        let quoted = format!("\"{name}\"");
        assert_eq!(json::to_string(&color).unwrap(), quoted);
        assert_eq!(json::from_str::<Color>(&quoted), Ok(color));
        // The number, and the number written as a string.
        assert_eq!(json::from_str::<Color>(&number.to_string()), Ok(color));
        assert_eq!(json::from_str::<Color>(&format!("\"{number}\"")), Ok(color));
        assert_eq!(bin::to_bytes(&color).unwrap(), [number]);
        assert_eq!(bin::from_bytes::<Color>(&[number]), Ok(color));
        // The conversions know nothing of names.
        assert_eq!(u8::from(color), number);
        assert_eq!(Color::try_from(number), Ok(color));
    }
    // A string is a number as `u8::from_str` reads it: `+` and leading zeros
    // too, no spaces.
    assert_eq!(json::from_str::<Color>("\"+4\""), Ok(Color::Blue));
    assert_eq!(json::from_str::<Color>("\"004\""), Ok(Color::Blue));
    // The binary format is never asked for a name.
    assert_eq!(
        bin::from_bytes::<Color>(&[3]).unwrap_err().to_string(),
        "invalid value: 3, expected one of: 1, 2, 4"
    );
}

#[test]
fn unknown_names_and_numbers_are_refused_in_the_usual_words() {
    let names = "expected one of `Red`, `verde`, `Blue`";
    let expecting = "expected a name or u8 value of Color";
    for (text, message) in [
        // Names are matched exactly.
        ("\"Green\"", format!("unknown variant `Green`, {names}")),
        ("\"red\"", format!("unknown variant `red`, {names}")),
        ("\" 4\"", format!("unknown variant ` 4`, {names}")),
        ("\"-4\"", format!("unknown variant `-4`, {names}")),
        ("\"\"", format!("unknown variant ``, {names}")),
        // A number no variant has: the message without the mode.
        (
            "3",
            "invalid value: 3, expected one of: 1, 2, 4".to_string(),
        ),
        (
            "\"3\"",
            "invalid value: 3, expected one of: 1, 2, 4".to_string(),
        ),
        // Out of the repr's range.
        ("256", format!("invalid value: integer `256`, {expecting}")),
        ("-1", format!("invalid value: integer `-1`, {expecting}")),
        (
            "\"256\"",
            format!("invalid value: string \"256\", {expecting}"),
        ),
        ("true", format!("invalid type: boolean `true`, {expecting}")),
        ("[4]", format!("invalid type: sequence, {expecting}")),
    ] {
        assert_eq!(json_error::<Color>(text), message, "{text}");
    }
}

#[test]
fn map_keys_are_names_in_json_and_numbers_in_binary() {
    let map = BTreeMap::from([(Color::Red, 10u8), (Color::Green, 20), (Color::Blue, 40)]);
    let text = json::to_string(&map).unwrap();
    assert_eq!(text, r#"{"Red":10,"verde":20,"Blue":40}"#);
    assert_eq!(
        json::from_str::<BTreeMap<Color, u8>>(&text),
        Ok(map.clone())
    );
    // Keys given as digits.
    assert_eq!(
        json::from_str::<BTreeMap<Color, u8>>(r#"{"1":10,"2":20,"verde":20,"4":40}"#),
        Ok(map.clone())
    );
    assert_eq!(
        json_error::<BTreeMap<Color, u8>>(r#"{"Rouge":1}"#),
        "unknown variant `Rouge`, expected one of `Red`, `verde`, `Blue`"
    );
    let bytes = bin::to_bytes(&map).unwrap();
    let mut expected = 3u64.to_le_bytes().to_vec();
    expected.extend([1, 10, 2, 20, 4, 40]);
    assert_eq!(bytes, expected);
    assert_eq!(bin::from_bytes::<BTreeMap<Color, u8>>(&bytes), Ok(map));
}

// One enum per case rule, with the same variants.
macro_rules! cased {
    ($($name:ident: $rule:literal => [$($written:literal),*];)*) => {
        $(
            #[derive(Clone, Copy, Debug, PartialEq, Serialize_repr, Deserialize_repr)]
            #[repr(i16)]
            #[quarn(human_readable = "names", rename_all = $rule)]
            #[allow(non_camel_case_types)]
            enum $name {
                Red = -3,
                LightBlue,
                HTTPGet,
                V2Beta,
                r#type,
                #[quarn(rename = "kept as written")]
                Renamed,
            }

            impl $name {
                const ALL: [Self; 6] = [
                    Self::Red,
                    Self::LightBlue,
                    Self::HTTPGet,
                    Self::V2Beta,
                    Self::r#type,
                    Self::Renamed,
                ];
            }
        )*

        #[test]
        fn rename_all_writes_every_rule() {
            $(
                let written = [$($written),*, "kept as written"];
                for (value, name) in $name::ALL.into_iter().zip(written) {
                    let quoted = format!("\"{name}\"");
                    assert_eq!(json::to_string(&value).unwrap(), quoted, "{}", $rule);
                    assert_eq!(json::from_str::<$name>(&quoted), Ok(value), "{}", $rule);
                    assert_eq!(
                        bin::from_bytes::<$name>(&bin::to_bytes(&value).unwrap()),
                        Ok(value)
                    );
                }
                assert_eq!(json::from_str::<$name>("-2"), Ok($name::LightBlue));
                assert_eq!(json::from_str::<$name>("\"-2\""), Ok($name::LightBlue));
            )*
        }
    };
}

cased! {
    Lower: "lowercase" => ["red", "lightblue", "httpget", "v2beta", "type"];
    Upper: "UPPERCASE" => ["RED", "LIGHTBLUE", "HTTPGET", "V2BETA", "TYPE"];
    Pascal: "PascalCase" => ["Red", "LightBlue", "HTTPGet", "V2Beta", "type"];
    Camel: "camelCase" => ["red", "lightBlue", "hTTPGet", "v2Beta", "type"];
    Snake: "snake_case" => ["red", "light_blue", "h_t_t_p_get", "v2_beta", "type"];
    ScreamingSnake: "SCREAMING_SNAKE_CASE" => ["RED", "LIGHT_BLUE", "H_T_T_P_GET", "V2_BETA", "TYPE"];
    Kebab: "kebab-case" => ["red", "light-blue", "h-t-t-p-get", "v2-beta", "type"];
    ScreamingKebab: "SCREAMING-KEBAB-CASE" => ["RED", "LIGHT-BLUE", "H-T-T-P-GET", "V2-BETA", "TYPE"];
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names", rename_all = "snake_case")]
enum Lenient {
    Known = 1,
    #[quarn(other)]
    SomethingElse = 0,
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names")]
enum Kept {
    Known = 1,
    #[quarn(other)]
    Unknown(u8),
}

#[test]
fn a_unit_fallback_takes_unknown_names_and_numbers() {
    assert_eq!(
        json::to_string(&Lenient::SomethingElse).unwrap(),
        "\"something_else\""
    );
    for text in ["\"something_else\"", "\"Known\"", "\"\"", "0", "7", "\"7\""] {
        assert_eq!(
            json::from_str::<Lenient>(text),
            Ok(Lenient::SomethingElse),
            "{text}"
        );
    }
    assert_eq!(json::from_str::<Lenient>("\"known\""), Ok(Lenient::Known));
    assert_eq!(bin::from_bytes::<Lenient>(&[7]), Ok(Lenient::SomethingElse));
    // Out of range is no unknown number.
    assert_eq!(
        json_error::<Lenient>("300"),
        "invalid value: integer `300`, expected a name or u8 value of Lenient"
    );
}

#[test]
fn a_holding_fallback_holds_unknown_numbers_only() {
    assert_eq!(json::from_str::<Kept>("9"), Ok(Kept::Unknown(9)));
    assert_eq!(json::from_str::<Kept>("\"9\""), Ok(Kept::Unknown(9)));
    assert_eq!(json::from_str::<Kept>("\"Known\""), Ok(Kept::Known));
    assert_eq!(json::from_str::<Kept>("1"), Ok(Kept::Known));
    // The fallback has no name: it is written as its number everywhere.
    assert_eq!(json::to_string(&Kept::Unknown(9)).unwrap(), "9");
    assert_eq!(json::to_string(&Kept::Known).unwrap(), "\"Known\"");
    assert_eq!(bin::to_bytes(&Kept::Unknown(9)).unwrap(), [9]);
    assert_eq!(bin::from_bytes::<Kept>(&[9]), Ok(Kept::Unknown(9)));
    for text in ["\"Unknown\"", "\"Other\""] {
        let name = &text[1..text.len() - 1];
        assert_eq!(
            json_error::<Kept>(text),
            format!("unknown variant `{name}`, expected `Known`")
        );
    }
    let map = BTreeMap::from([(1u8, Kept::Known), (2, Kept::Unknown(9))]);
    assert_eq!(json::to_string(&map).unwrap(), r#"{"1":"Known","2":9}"#);
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(i128)]
#[quarn(human_readable = "names")]
enum Wide {
    Low = i128::MIN,
    High = 1 << 100,
}

#[test]
fn a_wide_repr_reads_numbers_past_64_bits() {
    let high = (1i128 << 100).to_string();
    let low = i128::MIN.to_string();
    assert_eq!(json::to_string(&Wide::High).unwrap(), "\"High\"");
    assert_eq!(json::from_str::<Wide>(&high), Ok(Wide::High));
    assert_eq!(json::from_str::<Wide>(&low), Ok(Wide::Low));
    assert_eq!(
        json::from_str::<Wide>(&format!("\"{high}\"")),
        Ok(Wide::High)
    );
    assert_eq!(
        json_error::<Wide>(&u128::MAX.to_string()),
        "invalid value: integer out of range, expected a name or i128 value of Wide"
    );
    assert_eq!(
        bin::from_bytes::<Wide>(&bin::to_bytes(&Wide::Low).unwrap()),
        Ok(Wide::Low)
    );
}

// Without the mode, rename and rename_all have no effect, whatever they say.
#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(rename_all = "no such rule")]
enum Numbers {
    #[quarn(rename = "a")]
    A = 1,
    #[quarn(rename)]
    B = 2,
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "numbers", rename_all = "lowercase")]
enum ExplicitNumbers {
    A = 1,
}

#[test]
fn without_names_mode_every_format_has_numbers() {
    assert_eq!(json::to_string(&Numbers::B).unwrap(), "2");
    assert_eq!(json::from_str::<Numbers>("1"), Ok(Numbers::A));
    assert_eq!(json::to_string(&ExplicitNumbers::A).unwrap(), "1");
    assert_eq!(
        json_error::<Numbers>("\"a\""),
        "invalid type: string \"a\", expected u8"
    );
}

// Alternatives read as their variant in every format; the name and the
// number written are the variant's own.
#[derive(Clone, Copy, Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names")]
enum Kind {
    #[quarn(alternatives = [2, 3])]
    A = 1,
    #[quarn(alternatives = [10..=12, 20])]
    B = 9,
    C = 30,
}

#[test]
fn alternatives_read_as_their_variant_in_names_mode() {
    for (number, kind) in [(1u8, Kind::A), (3, Kind::A), (11, Kind::B), (20, Kind::B)] {
        assert_eq!(json::from_str::<Kind>(&number.to_string()), Ok(kind));
        assert_eq!(json::from_str::<Kind>(&format!("\"{number}\"")), Ok(kind));
        assert_eq!(bin::from_bytes::<Kind>(&[number]), Ok(kind));
    }
    assert_eq!(json::to_string(&Kind::B).unwrap(), "\"B\"");
    assert_eq!(bin::to_bytes(&Kind::B).unwrap(), [9]);
    let mismatch = "invalid value: 5, expected one of: 1, 2, 3, 9, 10..=12, 20, 30";
    assert_eq!(json_error::<Kind>("5"), mismatch);
    assert_eq!(json_error::<Kind>("\"5\""), mismatch);
    assert_eq!(
        bin::from_bytes::<Kind>(&[5]).unwrap_err().to_string(),
        mismatch
    );
}

#[test]
fn the_value_tree_has_names_and_pack_numbers() {
    use quarn::pack;
    use quarn::value::{from_value, to_value, Value};
    let named = Value::String("verde".into());
    assert_eq!(to_value(&Color::Green).unwrap(), named);
    assert_eq!(from_value::<Color>(named), Ok(Color::Green));
    assert_eq!(
        from_value::<Color>(to_value(&4u8).unwrap()),
        Ok(Color::Blue)
    );
    assert_eq!(
        from_value::<Color>(Value::String("4".into())),
        Ok(Color::Blue)
    );
    assert_eq!(
        from_value::<Color>(Value::String("Rouge".into()))
            .unwrap_err()
            .to_string(),
        "unknown variant `Rouge`, expected one of `Red`, `verde`, `Blue`"
    );
    let map = BTreeMap::from([(Color::Red, 1u8), (Color::Blue, 4)]);
    let tree = to_value(&map).unwrap();
    assert_eq!(
        tree,
        Value::Object(vec![
            ("Red".into(), to_value(&1u8).unwrap()),
            ("Blue".into(), to_value(&4u8).unwrap()),
        ])
    );
    assert_eq!(from_value::<BTreeMap<Color, u8>>(tree), Ok(map.clone()));

    // Pack is self-describing but not human-readable: numbers, keys too.
    assert_eq!(
        pack::to_bytes(&Color::Blue).unwrap(),
        pack::to_bytes(&4u8).unwrap()
    );
    assert_eq!(
        pack::from_bytes::<Color>(&pack::to_bytes(&4u8).unwrap()),
        Ok(Color::Blue)
    );
    let bytes = pack::to_bytes(&map).unwrap();
    assert_eq!(
        bytes,
        pack::to_bytes(&BTreeMap::from([(1u8, 1u8), (4, 4)])).unwrap()
    );
    assert_eq!(pack::from_bytes::<BTreeMap<Color, u8>>(&bytes), Ok(map));
    assert_eq!(
        pack::from_bytes::<Color>(&pack::to_bytes(&3u8).unwrap())
            .unwrap_err()
            .to_string(),
        "invalid value: 3, expected one of: 1, 2, 4"
    );
    // A name is no number to a format that is not human-readable.
    assert_eq!(
        pack::from_bytes::<Color>(&pack::to_bytes("Red").unwrap())
            .unwrap_err()
            .to_string(),
        "invalid type: string \"Red\", expected u8"
    );
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(human_readable = "names")]
enum Quoted {
    #[quarn(rename = "say \"grün\"\n")]
    Say = 1,
    #[quarn(rename = r#"back\slash"#)]
    Back = 2,
}

#[test]
fn names_are_the_strings_the_literals_stand_for() {
    assert_eq!(
        json::to_string(&Quoted::Say).unwrap(),
        r#""say \"grün\"\n""#
    );
    assert_eq!(json::from_str(r#""say \"gr\u00fcn\"\n""#), Ok(Quoted::Say));
    assert_eq!(json::to_string(&Quoted::Back).unwrap(), r#""back\\slash""#);
    assert_eq!(json::from_str(r#""back\\slash""#), Ok(Quoted::Back));
    assert_eq!(
        json_error::<Quoted>(r#""say""#),
        "unknown variant `say`, expected `say \"grün\"\n` or `back\\slash`"
    );
}
