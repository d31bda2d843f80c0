//! The tests' copy of the framework: what its formats hand a visitor, and the
//! standard error texts that the derives' own tests compare against.

use std::collections::BTreeMap;
use std::fmt;

use quarn::de::{self, Deserializer, IgnoredAny, MapAccess, SeqAccess, Unexpected, Visitor};
use quarn::ser::{SerializeSeq, SerializeStruct, Serializer};
use quarn::value::{self, Number, Value};
use quarn::{bin, json, pack, text};

/// Names the visitor method a format called and what it got: `u64 7`,
/// `borrowed "x"`, `[u64 1, i64 -2]`, `{borrowed "k": null}`.
struct Probe;

impl<'de> Visitor<'de> for Probe {
    type Value = String;

    fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
        f.write_str("anything")
    }
    fn visit_bool<E: de::Error>(self, v: bool) -> Result<String, E> {
        Ok(format!("bool {v}"))
    }
    fn visit_u8<E: de::Error>(self, v: u8) -> Result<String, E> {
        Ok(format!("u8 {v}"))
    }
    fn visit_u16<E: de::Error>(self, v: u16) -> Result<String, E> {
        Ok(format!("u16 {v}"))
    }
    fn visit_i8<E: de::Error>(self, v: i8) -> Result<String, E> {
        Ok(format!("i8 {v}"))
    }
    fn visit_i16<E: de::Error>(self, v: i16) -> Result<String, E> {
        Ok(format!("i16 {v}"))
    }
    fn visit_u64<E: de::Error>(self, v: u64) -> Result<String, E> {
        Ok(format!("u64 {v}"))
    }
    fn visit_i64<E: de::Error>(self, v: i64) -> Result<String, E> {
        Ok(format!("i64 {v}"))
    }
    fn visit_u128<E: de::Error>(self, v: u128) -> Result<String, E> {
        Ok(format!("u128 {v}"))
    }
    fn visit_i128<E: de::Error>(self, v: i128) -> Result<String, E> {
        Ok(format!("i128 {v}"))
    }
    fn visit_f64<E: de::Error>(self, v: f64) -> Result<String, E> {
        Ok(format!("f64 {v}"))
    }
    fn visit_str<E: de::Error>(self, v: &str) -> Result<String, E> {
        Ok(format!("str {v:?}"))
    }
    fn visit_borrowed_str<E: de::Error>(self, v: &'de str) -> Result<String, E> {
        Ok(format!("borrowed {v:?}"))
    }
    fn visit_string<E: de::Error>(self, v: String) -> Result<String, E> {
        Ok(format!("string {v:?}"))
    }
    fn visit_unit<E: de::Error>(self) -> Result<String, E> {
        Ok("null".into())
    }
    fn visit_none<E: de::Error>(self) -> Result<String, E> {
        Ok("none".into())
    }
    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<String, A::Error> {
        let mut out = Vec::new();
        while let Some(element) = seq.next_element::<Any>()? {
            out.push(element.0);
        }
        Ok(format!("[{}]", out.join(", ")))
    }
    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<String, A::Error> {
        let mut out = Vec::new();
        while let Some((k, v)) = map.next_entry::<Any, Any>()? {
            out.push(format!("{}: {}", k.0, v.0));
        }
        Ok(format!("{{{}}}", out.join(", ")))
    }
}

/// A value read through `deserialize_any`, as the `Probe` saw it.
#[derive(Debug, PartialEq, Eq, PartialOrd, Ord)]
struct Any(String);

impl<'de> quarn::Deserialize<'de> for Any {
    fn deserialize<D: Deserializer<'de>>(d: D) -> Result<Self, D::Error> {
        d.deserialize_any(Probe).map(Any)
    }
}

/// A map key read as a `u8` or as a string would be.
#[derive(Debug, PartialEq, Eq, PartialOrd, Ord)]
struct AsU8(String);
#[derive(Debug, PartialEq, Eq, PartialOrd, Ord)]
struct AsStr(String);

impl<'de> quarn::Deserialize<'de> for AsU8 {
    fn deserialize<D: Deserializer<'de>>(d: D) -> Result<Self, D::Error> {
        d.deserialize_u8(Probe).map(AsU8)
    }
}

impl<'de> quarn::Deserialize<'de> for AsStr {
    fn deserialize<D: Deserializer<'de>>(d: D) -> Result<Self, D::Error> {
        d.deserialize_str(Probe).map(AsStr)
    }
}

/// A struct as a derive would write it: fields by name, read from a map in
/// any order or from a sequence in order.
#[derive(Debug, PartialEq)]
struct Point {
    x: i16,
    name: String,
}

impl quarn::Serialize for Point {
    fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
        let mut st = s.serialize_struct("Point", 2)?;
        st.serialize_field("x", &self.x)?;
        st.serialize_field("name", &self.name)?;
        st.end()
    }
}

impl<'de> quarn::Deserialize<'de> for Point {
    fn deserialize<D: Deserializer<'de>>(d: D) -> Result<Self, D::Error> {
        struct PointVisitor;
        impl<'de> Visitor<'de> for PointVisitor {
            type Value = Point;
            fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
                f.write_str("struct Point")
            }
            fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Point, A::Error> {
                let x = seq
                    .next_element()?
                    .ok_or_else(|| de::Error::invalid_length(0, &self))?;
                let name = seq
                    .next_element()?
                    .ok_or_else(|| de::Error::invalid_length(1, &self))?;
                Ok(Point { x, name })
            }
            fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Point, A::Error> {
                let (mut x, mut name) = (None, None);
                while let Some(key) = map.next_key::<String>()? {
                    match key.as_str() {
                        "x" if x.is_some() => return Err(de::Error::duplicate_field("x")),
                        "x" => x = Some(map.next_value()?),
                        "name" => name = Some(map.next_value()?),
                        _ => {
                            map.next_value::<IgnoredAny>()?;
                        }
                    }
                }
                Ok(Point {
                    x: x.ok_or_else(|| de::Error::missing_field("x"))?,
                    name: name.ok_or_else(|| de::Error::missing_field("name"))?,
                })
            }
        }
        d.deserialize_struct("Point", &["x", "name"], PointVisitor)
    }
}

fn point() -> Point {
    Point {
        x: -2,
        name: "p".into(),
    }
}

fn probe_json(input: &str) -> String {
    json::from_str::<Any>(input)
        .unwrap_or_else(|e| panic!("{input}: {e}"))
        .0
}

#[test]
fn json_hands_the_visitor_what_it_found() {
    let cases = [
        ("7", "u64 7"),
        ("0", "u64 0"),
        ("-7", "i64 -7"),
        ("18446744073709551616", "u128 18446744073709551616"),
        ("-9223372036854775809", "i128 -9223372036854775809"),
        ("1.5", "f64 1.5"),
        ("1e2", "f64 100"),
        (r#""x""#, r#"borrowed "x""#),
        (r#""a\"b\u00e9\ud83d\ude00""#, r#"string "a\"bé😀""#),
        (" [ 1 , -2 , [ ] ] ", "[u64 1, i64 -2, []]"),
        (
            r#"{"b": null, "a": true}"#,
            r#"{borrowed "b": null, borrowed "a": bool true}"#,
        ),
    ];
    for (input, seen) in cases {
        assert_eq!(probe_json(input), seen, "{input}");
    }
}

#[test]
fn json_keys_are_strings_read_as_integers_when_asked() {
    let keys: BTreeMap<AsU8, Any> = json::from_str(r#"{"7": 1, "-3": 2, "x": 3}"#).unwrap();
    let keys: Vec<_> = keys.into_keys().map(|k| k.0).collect();
    assert_eq!(keys, [r#"borrowed "x""#, "i64 -3", "u64 7"]);
    let keys: BTreeMap<AsStr, Any> = json::from_str(r#"{"7": 1}"#).unwrap();
    assert_eq!(keys.into_keys().next().unwrap().0, r#"borrowed "7""#);

    // Integers as keys are written quoted and read back.
    let map = BTreeMap::from([(300u16, vec![Some(1u8), None]), (7, vec![])]);
    let written = json::to_string(&map).unwrap();
    assert_eq!(written, r#"{"7":[],"300":[1,null]}"#);
    assert_eq!(
        json::from_str::<BTreeMap<u16, Vec<Option<u8>>>>(&written),
        Ok(map)
    );
    assert_eq!(
        json::to_string(&BTreeMap::from([(true, 1u8)]))
            .unwrap_err()
            .to_string(),
        "key must be a string"
    );
}

#[test]
fn json_round_trips_the_standard_types() {
    let value = (
        String::from("tab\t\"quote\" \u{1}"),
        'é',
        vec![(-1i64, u128::MAX), (0, 0)],
        Some(Box::new(false)),
        (),
    );
    let written = json::to_string(&value).unwrap();
    assert_eq!(
        written,
        r#"["tab\t\"quote\" \u0001","é",[[-1,340282366920938463463374607431768211455],[0,0]],false,null]"#
    );
    assert_eq!(json::from_str(&written), Ok(value));
    assert_eq!(json::from_str::<&str>(r#" "borrowed" "#), Ok("borrowed"));
}

#[test]
fn json_errors() {
    let cases = [
        (
            json::from_str::<u8>("300").unwrap_err(),
            "invalid value: integer `300`, expected u8",
        ),
        (
            json::from_str::<u8>("-1").unwrap_err(),
            "invalid value: integer `-1`, expected u8",
        ),
        (
            json::from_str::<u8>(r#""7""#).unwrap_err(),
            r#"invalid type: string "7", expected u8"#,
        ),
        (
            json::from_str::<u64>("18446744073709551616").unwrap_err(),
            "invalid value: integer `18446744073709551616`, expected u64",
        ),
        (
            json::from_str::<u8>("7 8").unwrap_err(),
            "trailing characters",
        ),
        (
            json::from_str::<f64>("1e999").unwrap_err(),
            "number out of range",
        ),
        (
            json::from_str::<u8>("[1]").unwrap_err(),
            "invalid type: sequence, expected u8",
        ),
        (
            json::from_str::<u8>(r#"{"a":1}"#).unwrap_err(),
            "invalid type: map, expected u8",
        ),
        (
            json::from_str::<u8>("").unwrap_err(),
            "unexpected end of input",
        ),
    ];
    for (result, message) in cases {
        assert_eq!(result.to_string(), message);
    }
    let err = |r: Result<(u8, u8), json::Error>| r.unwrap_err().to_string();
    assert_eq!(
        err(json::from_str("[1, 2, 3]")),
        "invalid length 3, expected fewer elements in array"
    );
    assert_eq!(
        err(json::from_str("[1]")),
        "invalid length 1, expected a tuple of size 2"
    );
    assert_eq!(err(json::from_str("[1,]")), "trailing comma");
    assert_eq!(
        json::from_str::<&str>(r#""a\nb""#).unwrap_err().to_string(),
        r#"invalid type: string "a\nb", expected a borrowed string"#
    );
    let deep = "[".repeat(200) + &"]".repeat(200);
    assert_eq!(
        json::from_str::<Any>(&deep).unwrap_err().to_string(),
        "recursion limit exceeded"
    );
}

#[test]
fn standard_error_wording() {
    let e = |e: json::Error| e.to_string();
    let cases = [
        (
            e(de::Error::unknown_variant("x", &[])),
            "unknown variant `x`, there are no variants",
        ),
        (
            e(de::Error::unknown_variant("x", &["A"])),
            "unknown variant `x`, expected `A`",
        ),
        (
            e(de::Error::unknown_variant("x", &["A", "B"])),
            "unknown variant `x`, expected `A` or `B`",
        ),
        (
            e(de::Error::unknown_variant("x", &["A", "B", "C"])),
            "unknown variant `x`, expected one of `A`, `B`, `C`",
        ),
        (
            e(de::Error::unknown_field("x", &["op", "d"])),
            "unknown field `x`, expected `op` or `d`",
        ),
        (
            e(de::Error::unknown_field("x", &[])),
            "unknown field `x`, there are no fields",
        ),
        (e(de::Error::missing_field("op")), "missing field `op`"),
        (e(de::Error::duplicate_field("op")), "duplicate field `op`"),
        (
            e(de::Error::invalid_length(2, &"a tuple of size 3")),
            "invalid length 2, expected a tuple of size 3",
        ),
        (
            e(de::Error::invalid_type(Unexpected::Map, &Probe)),
            "invalid type: map, expected anything",
        ),
    ];
    for (actual, expected) in cases {
        assert_eq!(actual, expected);
    }
    let shown = [
        (Unexpected::Bool(true), "boolean `true`"),
        (Unexpected::Unsigned(7), "integer `7`"),
        (Unexpected::Signed(-7), "integer `-7`"),
        (Unexpected::Float(1.0), "floating point `1.0`"),
        (Unexpected::Float(-2.5), "floating point `-2.5`"),
        (Unexpected::Char('c'), "character `c`"),
        (Unexpected::Str("x\"y"), r#"string "x\"y""#),
        (Unexpected::Bytes(b"ab"), "byte array"),
        (Unexpected::Unit, "unit value"),
        (Unexpected::Option, "Option value"),
        (Unexpected::Seq, "sequence"),
        (Unexpected::Map, "map"),
        (Unexpected::Enum, "enum"),
        (Unexpected::UnitVariant, "unit variant"),
        (Unexpected::Other("frob"), "frob"),
    ];
    for (unexpected, text) in shown {
        assert_eq!(unexpected.to_string(), text);
    }
}

#[test]
fn visitor_defaults_widen_then_refuse() {
    // A visitor with only `visit_u64` gets the narrow unsigned widths and
    // refuses the rest in the standard wording.
    struct OnlyU64;
    impl<'de> Visitor<'de> for OnlyU64 {
        type Value = u64;
        fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
            f.write_str("a number")
        }
        fn visit_u64<E: de::Error>(self, v: u64) -> Result<u64, E> {
            Ok(v)
        }
    }
    type E = json::Error;
    assert_eq!(OnlyU64.visit_u8::<E>(5), Ok(5));
    assert_eq!(OnlyU64.visit_u32::<E>(70000), Ok(70000));
    let refused = [
        (
            OnlyU64.visit_i8::<E>(-1),
            "invalid type: integer `-1`, expected a number",
        ),
        (
            OnlyU64.visit_u128::<E>(1 << 70),
            "invalid type: integer `1180591620717411303424` as u128, expected a number",
        ),
        (
            OnlyU64.visit_str::<E>("5"),
            r#"invalid type: string "5", expected a number"#,
        ),
        (
            OnlyU64.visit_string::<E>("5".into()),
            r#"invalid type: string "5", expected a number"#,
        ),
        (
            OnlyU64.visit_char::<E>('5'),
            r#"invalid type: string "5", expected a number"#,
        ),
        (
            OnlyU64.visit_unit::<E>(),
            "invalid type: unit value, expected a number",
        ),
        (
            OnlyU64.visit_none::<E>(),
            "invalid type: Option value, expected a number",
        ),
    ];
    for (result, message) in refused {
        assert_eq!(result.unwrap_err().to_string(), message);
    }
}

#[test]
fn text_reads_integers_and_names() {
    assert_eq!(text::from_str::<Any>(" 7 ").unwrap().0, "u64 7");
    assert_eq!(text::from_str::<Any>("-7").unwrap().0, "i64 -7");
    assert_eq!(
        text::from_str::<Any>(" Blue ").unwrap().0,
        r#"borrowed "Blue""#
    );
    assert_eq!(text::from_str::<AsStr>("7").unwrap().0, r#"borrowed "7""#);
    assert_eq!(text::to_string("Blue"), "Blue");
    assert_eq!(
        text::try_to_string(&vec![1u8]).unwrap_err().to_string(),
        "the text format cannot write a sequence"
    );
    assert_eq!(
        quarn::tagged::from_str::<Any>("i16:-3").unwrap().0,
        "i16 -3"
    );
}

#[test]
fn json_structs_are_objects_read_in_any_order() {
    assert_eq!(json::to_string(&point()).unwrap(), r#"{"x":-2,"name":"p"}"#);
    let read = |s| json::from_str::<Point>(s).map_err(|e| e.to_string());
    assert_eq!(
        read(r#"{"name": "p", "skip": [1, {"a": null}], "x": -2}"#),
        Ok(point())
    );
    assert_eq!(read(r#"[-2, "p"]"#), Ok(point()));
    assert_eq!(read(r#"{"x": 1}"#), Err("missing field `name`".into()));
    assert_eq!(
        read(r#"{"x": 1, "x": 2}"#),
        Err("duplicate field `x`".into())
    );
    assert_eq!(
        read("7"),
        Err("invalid type: integer `7`, expected struct Point".into())
    );
}

#[test]
fn bin_is_fixed_width_and_positional() {
    let value = (
        point(),
        Some(258u16),
        vec!['a'],
        BTreeMap::from([(1u8, true)]),
    );
    let bytes = bin::to_bytes(&value).unwrap();
    #[rustfmt::skip]
    let expected: &[u8] = &[
        0xfe, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, b'p', // x, then the name's length and bytes
        1, 2, 1,                                  // Some(258)
        1, 0, 0, 0, 0, 0, 0, 0, b'a', 0, 0, 0,    // one char
        1, 0, 0, 0, 0, 0, 0, 0, 1, 1,             // one entry
    ];
    assert_eq!(bytes, expected);
    assert_eq!(bin::from_bytes(&bytes), Ok(value));
    assert_eq!(
        bin::from_bytes::<u128>(&bin::to_bytes(&u128::MAX).unwrap()),
        Ok(u128::MAX)
    );
    assert_eq!(
        bin::from_bytes::<&str>(&[1, 0, 0, 0, 0, 0, 0, 0, b'x']),
        Ok("x")
    );
}

#[test]
fn bin_reads_a_struct_as_exactly_its_fields() {
    // A visitor that takes every element it is given.
    struct Greedy;
    impl<'de> Visitor<'de> for Greedy {
        type Value = Vec<u8>;
        fn expecting(&self, f: &mut fmt::Formatter) -> fmt::Result {
            f.write_str("bytes")
        }
        fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Vec<u8>, A::Error> {
            let mut out = Vec::new();
            while let Some(b) = seq.next_element()? {
                out.push(b);
            }
            Ok(out)
        }
    }
    let mut de = bin::Deserializer::new(&[1, 2, 3]);
    let two = (&mut de)
        .deserialize_struct("S", &["a", "b"], Greedy)
        .unwrap();
    assert_eq!(two, [1, 2]);
    assert_eq!((&mut de).deserialize_tuple(1, Greedy).unwrap(), [3]);
    de.end().unwrap();

    let errors = [
        (
            bin::from_bytes::<Any>(&[1]).unwrap_err(),
            "the bin format does not describe its values: deserialize_any is not supported",
        ),
        (
            bin::from_bytes::<u8>(&[1, 2]).unwrap_err(),
            "trailing bytes",
        ),
        (
            bin::from_bytes::<u16>(&[1]).unwrap_err(),
            "unexpected end of input",
        ),
        (
            bin::from_bytes::<Option<u8>>(&[2]).unwrap_err(),
            "invalid value: integer `2`, expected 0 or 1 for an option",
        ),
        (
            bin::from_bytes::<IgnoredAny>(&[1]).unwrap_err(),
            "the bin format does not describe its values: deserialize_ignored_any is not supported",
        ),
    ];
    for (error, message) in errors {
        assert_eq!(error.to_string(), message);
    }
}

#[test]
fn which_formats_are_human_readable() {
    fn reads<'de, D: Deserializer<'de>>(d: D) -> bool {
        d.is_human_readable()
    }
    fn writes<S: Serializer>(s: S) -> bool {
        s.is_human_readable()
    }
    let (mut bytes, mut string) = (Vec::new(), String::new());
    assert!(!writes(bin::Serializer::new(&mut bytes)));
    assert!(!reads(&mut bin::Deserializer::new(&[])));
    assert!(writes(json::Serializer::new(&mut string)));
    assert!(reads(&mut json::Deserializer::new("")));
    assert!(writes(text::Serializer));
    assert!(!writes(quarn::tagged::Serializer));
    assert!(!reads(quarn::tagged::Deserializer::new("")));
    assert!(writes(value::Serializer));
    assert!(!writes(pack::Serializer::new(&mut bytes)));
    assert!(!reads(&mut pack::Deserializer::new(&[])));
    assert!(reads(Value::Null));
    assert!(reads(text::Deserializer::new("")));
}

#[test]
fn value_tree_is_json_in_memory() {
    let tree = value::to_value(&point()).unwrap();
    assert_eq!(
        tree,
        Value::Object(vec![
            ("x".into(), Value::Number(Number::I64(-2))),
            ("name".into(), Value::String("p".into())),
        ])
    );
    assert_eq!(value::from_value::<Point>(tree), Ok(point()));

    // Order is kept through text and back.
    let text = r#"{"b":1,"a":[true,null,-1,1.5,"s"],"":{}}"#;
    let tree: Value = json::from_str(text).unwrap();
    assert_eq!(json::to_string(&tree).unwrap(), text);

    // What a visitor is handed: owned strings, keys by JSON's rules.
    let probe = |v: Value| value::from_value::<Any>(v).unwrap().0;
    assert_eq!(
        probe(tree),
        r#"{string "b": u64 1, string "a": [bool true, null, i64 -1, f64 1.5, string "s"], string "": {}}"#
    );
    let keys: BTreeMap<AsU8, Any> =
        value::from_value(json::from_str(r#"{"7": 1}"#).unwrap()).unwrap();
    assert_eq!(keys.into_keys().next().unwrap().0, "u64 7");
    assert_eq!(
        value::to_value(&BTreeMap::from([(3u8, ())])).unwrap(),
        Value::Object(vec![("3".into(), Value::Null)])
    );

    let errors = [
        (
            value::to_value(&u128::MAX).unwrap_err(),
            "number out of range",
        ),
        (
            value::to_value(&BTreeMap::from([((), 1u8)])).unwrap_err(),
            "key must be a string",
        ),
        (
            value::from_value::<(u8, u8)>(json::from_str("[1, 2, 3]").unwrap()).unwrap_err(),
            "invalid length 3, expected fewer elements in array",
        ),
        (
            value::from_value::<Point>(json::from_str(r#"{"name": "p"}"#).unwrap()).unwrap_err(),
            "missing field `x`",
        ),
        (
            value::from_value::<u8>(Value::String("7".into())).unwrap_err(),
            r#"invalid type: string "7", expected u8"#,
        ),
    ];
    for (error, message) in errors {
        assert_eq!(error.to_string(), message);
    }
}

#[test]
fn pack_stores_the_smallest_width_and_says_which() {
    fn probe<T: quarn::Serialize>(v: T) -> String {
        let bytes = pack::to_bytes(&v).unwrap();
        pack::from_bytes::<Any>(&bytes).unwrap().0
    }
    assert_eq!(pack::to_bytes(&7u64).unwrap(), [7]);
    assert_eq!(pack::to_bytes(&-200i64).unwrap(), [0xd1, 0xff, 0x38]);
    let cases = [
        (probe(7i64), "u8 7"),
        (probe(200u64), "u8 200"),
        (probe(300u16), "u16 300"),
        (probe(70000u64), "u64 70000"),
        (probe(u64::MAX), "u64 18446744073709551615"),
        (probe(-5i8), "i8 -5"),
        (probe(-200i64), "i16 -200"),
        (probe(-70000i64), "i64 -70000"),
        (
            probe(u128::MAX),
            "u128 340282366920938463463374607431768211455",
        ),
        (
            probe(i128::MIN),
            "i128 -170141183460469231731687303715884105728",
        ),
        (probe("x"), r#"borrowed "x""#),
        (probe(Some(())), "null"),
        (probe((true, 1.5f64)), "[bool true, f64 1.5]"),
    ];
    for (seen, expected) in cases {
        assert_eq!(seen, expected);
    }
}

#[test]
fn pack_structs_are_arrays_or_maps_and_read_either_way() {
    let arrays = pack::to_bytes(&point()).unwrap();
    assert_eq!(arrays, [0x92, 0xfe, 0xa1, b'p']);
    let named = pack::to_bytes_named(&point()).unwrap();
    assert_eq!(named, b"\x82\xa1x\xfe\xa4name\xa1p");
    assert_eq!(pack::from_bytes(&arrays), Ok(point()));
    assert_eq!(pack::from_bytes(&named), Ok(point()));

    let long: Vec<u32> = (0..40_000).collect();
    let map = BTreeMap::from([(1u8, vec![String::from("a"); 40]), (200, vec![])]);
    let value = (long, map, 'é', None::<u8>, -1.25f32);
    assert_eq!(
        pack::from_bytes(&pack::to_bytes(&value).unwrap()),
        Ok(value)
    );

    let keys: BTreeMap<AsU8, Any> = pack::from_bytes(&[0x81, 7, 0xc0]).unwrap();
    assert_eq!(keys.into_keys().next().unwrap().0, "u8 7");

    let errors = [
        (
            pack::from_bytes::<Point>(&[0x93, 0xfe, 0xa1, b'p', 1]).unwrap_err(),
            "invalid length 3, expected fewer elements in array",
        ),
        (
            pack::from_bytes::<Point>(&[0x91, 0xfe]).unwrap_err(),
            "invalid length 1, expected struct Point",
        ),
        (
            pack::from_bytes::<Point>(&[0x81, 0xa1, b'x', 1]).unwrap_err(),
            "missing field `name`",
        ),
        (
            pack::from_bytes::<u8>(&[0xcd, 1, 0]).unwrap_err(),
            "invalid value: integer `256`, expected u8",
        ),
        (
            pack::from_bytes::<u8>(&[1, 2]).unwrap_err(),
            "trailing bytes",
        ),
        (
            pack::from_bytes::<u8>(&[0xc1]).unwrap_err(),
            "unknown marker 0xc1",
        ),
    ];
    for (error, message) in errors {
        assert_eq!(error.to_string(), message);
    }
}

#[test]
fn binary_formats_hold_a_compound_to_the_length_it_was_given() {
    // Says one length and writes another: the length written first would
    // misread all that follows.
    struct Liar;
    impl quarn::Serialize for Liar {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            let mut seq = s.serialize_seq(Some(3))?;
            seq.serialize_element(&1u8)?;
            seq.end()
        }
    }
    struct Struct;
    impl quarn::Serialize for Struct {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            let mut st = s.serialize_struct("Struct", 1)?;
            st.serialize_field("a", &1u8)?;
            st.serialize_field("b", &2u8)?;
            st.end()
        }
    }
    let message = "length 3 given, 1 written";
    assert_eq!(bin::to_bytes(&Liar).unwrap_err().to_string(), message);
    assert_eq!(pack::to_bytes(&Liar).unwrap_err().to_string(), message);
    assert_eq!(
        pack::to_bytes_named(&Struct).unwrap_err().to_string(),
        "length 1 given, 2 written"
    );
    // Where no length is written, only the elements count.
    assert_eq!(bin::to_bytes(&Struct).unwrap(), [1, 2]);
    assert_eq!(json::to_string(&Liar).unwrap(), "[1]");
}
