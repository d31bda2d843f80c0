//! The tagged forms through the real compiler: an enum with data written as
//! a struct whose tag is the variant's discriminant, read back with the keys
//! in any order from the self-describing formats, and as a sequence from the
//! compact binary one.
//!
//! These need the crate's `tagged` feature (`cargo test --all-features`);
//! without, this file has no tests.
#![cfg(feature = "tagged")]

use quarn::value::{self, Value};
use quarn::{bin, json, pack};
use quarn_repr::{Deserialize_repr, Serialize_repr};

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "op", content = "d")]
enum Gateway {
    Dispatch { seq: u64, name: String } = 0,
    Heartbeat(Option<u64>) = 1,
    Pair(u8, String) = 3,
    Hello { heartbeat_interval: u64 } = 10,
    Ack = 11,
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u16)]
#[quarn(tag = "type")]
enum Event {
    Created { id: u32, name: String } = 1,
    Deleted { id: u32 } = 2,
    Ping = 300,
}

fn gateways() -> Vec<(Gateway, &'static str)> {
    vec![
        (
            Gateway::Dispatch {
                seq: 7,
                name: "x".into(),
            },
            r#"{"op":0,"d":{"seq":7,"name":"x"}}"#,
        ),
        (Gateway::Heartbeat(Some(5)), r#"{"op":1,"d":5}"#),
        (Gateway::Heartbeat(None), r#"{"op":1,"d":null}"#),
        (Gateway::Pair(2, "y".into()), r#"{"op":3,"d":[2,"y"]}"#),
        (
            Gateway::Hello {
                heartbeat_interval: 41250,
            },
            r#"{"op":10,"d":{"heartbeat_interval":41250}}"#,
        ),
        (Gateway::Ack, r#"{"op":11}"#),
    ]
}

fn events() -> Vec<(Event, &'static str)> {
    vec![
        (
            Event::Created {
                id: 7,
                name: "x".into(),
            },
            r#"{"type":1,"id":7,"name":"x"}"#,
        ),
        (Event::Deleted { id: 7 }, r#"{"type":2,"id":7}"#),
        (Event::Ping, r#"{"type":300}"#),
    ]
}

/// Written and read back through every format, and as the JSON text given.
fn round_trip<T>(value: &T, text: &str)
where
    T: quarn::Serialize + for<'de> quarn::Deserialize<'de> + PartialEq + std::fmt::Debug,
{
    assert_eq!(json::to_string(value).unwrap(), text);
    assert_eq!(&json::from_str::<T>(text).unwrap(), value, "json {text}");
    let tree = value::to_value(value).unwrap();
    assert_eq!(tree, json::from_str::<Value>(text).unwrap(), "value {text}");
    assert_eq!(
        &value::from_value::<T>(tree).unwrap(),
        value,
        "value {text}"
    );
    let bytes = bin::to_bytes(value).unwrap();
    assert_eq!(&bin::from_bytes::<T>(&bytes).unwrap(), value, "bin {text}");
    let bytes = pack::to_bytes(value).unwrap();
    assert_eq!(
        &pack::from_bytes::<T>(&bytes).unwrap(),
        value,
        "pack {text}"
    );
    let bytes = pack::to_bytes_named(value).unwrap();
    assert_eq!(
        &pack::from_bytes::<T>(&bytes).unwrap(),
        value,
        "pack named {text}"
    );
}

/// Read from the JSON text `text`, and from the same map in the value tree
/// and in the named binary form, its keys in the order written.
fn read_everywhere<T>(text: &str) -> Result<T, String>
where
    T: for<'de> quarn::Deserialize<'de> + PartialEq + std::fmt::Debug,
{
    let from_json = json::from_str::<T>(text).map_err(|e| e.to_string());
    let tree = json::from_str::<Value>(text).unwrap();
    let bytes = pack::to_bytes_named(&tree).unwrap();
    let from_pack = pack::from_bytes::<T>(&bytes).map_err(|e| e.to_string());
    let from_tree = value::from_value::<T>(tree).map_err(|e| e.to_string());
    assert_eq!(from_json, from_tree, "value {text}");
    assert_eq!(from_json, from_pack, "pack named {text}");
    from_json
}

/// The error of reading `text` in every self-describing format (the same).
fn json_error<T: for<'de> quarn::Deserialize<'de> + PartialEq + std::fmt::Debug>(
    text: &str,
) -> String {
    read_everywhere::<T>(text).unwrap_err()
}

#[test]
fn every_variant_kind_round_trips_with_the_tag_first() {
    for (value, text) in gateways() {
        round_trip(&value, text);
    }
    for (value, text) in events() {
        round_trip(&value, text);
    }
}

#[test]
fn keys_read_in_any_order() {
    let cases = [
        (
            r#"{"d":{"seq":7,"name":"x"},"op":0}"#,
            Gateway::Dispatch {
                seq: 7,
                name: "x".into(),
            },
        ),
        (
            r#"{"d":{"name":"x","seq":7},"op":0}"#,
            Gateway::Dispatch {
                seq: 7,
                name: "x".into(),
            },
        ),
        (
            r#"{"d":{"heartbeat_interval":1},"op":10}"#,
            Gateway::Hello {
                heartbeat_interval: 1,
            },
        ),
        (
            r#"{"op":0,"d":{"name":"x","seq":7}}"#,
            Gateway::Dispatch {
                seq: 7,
                name: "x".into(),
            },
        ),
        (r#"{"d":null,"op":11}"#, Gateway::Ack),
        (r#"{"op":11,"d":null}"#, Gateway::Ack),
    ];
    for (text, value) in cases {
        assert_eq!(read_everywhere::<Gateway>(text), Ok(value), "{text}");
    }
    let cases = [
        (
            r#"{"id":7,"name":"x","type":1}"#,
            Event::Created {
                id: 7,
                name: "x".into(),
            },
        ),
        (
            r#"{"name":"x","type":1,"id":7}"#,
            Event::Created {
                id: 7,
                name: "x".into(),
            },
        ),
        (r#"{"id":7,"type":2}"#, Event::Deleted { id: 7 }),
    ];
    for (text, value) in cases {
        assert_eq!(read_everywhere::<Event>(text), Ok(value), "{text}");
    }
}

#[test]
fn unknown_keys_are_skipped() {
    let cases = [
        (
            r#"{"x":[1,{"a":2}],"op":10,"y":"z","d":{"q":1,"heartbeat_interval":3,"r":[]}}"#,
            Gateway::Hello {
                heartbeat_interval: 3,
            },
        ),
        // Another variant's field is unknown once the tag is read.
        (
            r#"{"op":10,"d":{"seq":"not a number","heartbeat_interval":3}}"#,
            Gateway::Hello {
                heartbeat_interval: 3,
            },
        ),
        (r#"{"op":1,"x":null,"d":2}"#, Gateway::Heartbeat(Some(2))),
    ];
    for (text, value) in cases {
        assert_eq!(read_everywhere::<Gateway>(text), Ok(value), "{text}");
    }
    // Before the tag another variant's field is read into its slot; after
    // it, that field is unknown.
    assert_eq!(
        read_everywhere::<Event>(r#"{"x":{},"type":2,"name":"n","id":7}"#),
        Ok(Event::Deleted { id: 7 })
    );
    assert_eq!(
        read_everywhere::<Event>(r#"{"type":2,"name":5,"x":{},"id":7}"#),
        Ok(Event::Deleted { id: 7 })
    );
    assert_eq!(
        json_error::<Event>(r#"{"name":5,"type":2,"id":7}"#),
        "invalid type: integer `5`, expected a string"
    );
}

#[test]
fn errors_in_the_standard_wording() {
    let cases = [
        (
            r#"{"op":5,"d":1}"#,
            "invalid value: 5, expected one of: 0, 1, 3, 10, 11",
        ),
        (r#"{"d":{"seq":1,"name":"x"}}"#, "missing field `op`"),
        (r#"{"op":0}"#, "missing field `d`"),
        (r#"{"op":1}"#, "missing field `d`"),
        (r#"{"op":0,"d":{"seq":1}}"#, "missing field `name`"),
        (r#"{"d":{"seq":1},"op":0}"#, "missing field `name`"),
        (
            r#"{"op":0,"d":{"seq":1,"seq":2,"name":"x"}}"#,
            "duplicate field `seq`",
        ),
        (
            r#"{"d":{"seq":1,"seq":2,"name":"x"},"op":0}"#,
            "duplicate field `seq`",
        ),
        (r#"{"op":0,"op":0,"d":{}}"#, "duplicate field `op`"),
        (r#"{"op":1,"d":1,"d":2}"#, "duplicate field `d`"),
        (r#"{"op":300}"#, "invalid value: integer `300`, expected u8"),
    ];
    for (text, message) in cases {
        assert_eq!(json_error::<Gateway>(text), message, "{text}");
    }
    let cases = [
        (
            r#"{"type":3,"id":7}"#,
            "invalid value: 3, expected one of: 1, 2, 300",
        ),
        (r#"{"id":7}"#, "missing field `type`"),
        (r#"{"type":1,"id":7}"#, "missing field `name`"),
        (r#"{"type":2,"id":7,"id":8}"#, "duplicate field `id`"),
        (r#"{"id":7,"id":8,"type":2}"#, "duplicate field `id`"),
        (r#"{"type":2,"type":2,"id":7}"#, "duplicate field `type`"),
    ];
    for (text, message) in cases {
        assert_eq!(json_error::<Event>(text), message, "{text}");
    }
}

#[test]
fn a_payload_of_the_wrong_shape_is_an_error() {
    for (text, start) in [
        (r#"{"op":0,"d":5}"#, "invalid type: integer `5`, expected "),
        (r#"{"op":3,"d":{"a":1}}"#, "invalid type: map, expected "),
        (r#"{"op":3,"d":[1]}"#, "invalid length 1, expected "),
        (
            r#"{"op":1,"d":"x"}"#,
            "invalid type: string \"x\", expected ",
        ),
        (
            r#"{"op":11,"d":1}"#,
            "invalid type: integer `1`, expected null",
        ),
        (
            r#"{"op":0,"d":{"seq":"7","name":"x"}}"#,
            "invalid type: string \"7\", expected u64",
        ),
    ] {
        let error = json_error::<Gateway>(text);
        assert!(error.starts_with(start), "{text}: {error}");
    }
}

// Content before the tag: every kind reads as it does after it, and fails
// with the same error. Gateway's content type depends on the variant, so
// it is held until the tag says which.
#[test]
fn content_before_the_tag() {
    let cases = [
        (r#"{"d":[2,"y"],"op":3}"#, Gateway::Pair(2, "y".into())),
        (
            r#"{"x":1,"d":[2,"y"],"y":[],"op":3}"#,
            Gateway::Pair(2, "y".into()),
        ),
        (
            r#"{"d":{"seq":1,"name":"a\"b"},"op":0}"#,
            Gateway::Dispatch {
                seq: 1,
                name: "a\"b".into(),
            },
        ),
        (
            r#"{"d":[1,"n"],"op":0}"#,
            Gateway::Dispatch {
                seq: 1,
                name: "n".into(),
            },
        ),
        (r#"{"d":5,"x":{},"op":1}"#, Gateway::Heartbeat(Some(5))),
        (r#"{"d":null,"op":1}"#, Gateway::Heartbeat(None)),
        (r#"{"d":null,"op":11}"#, Gateway::Ack),
    ];
    for (text, value) in cases {
        assert_eq!(read_everywhere::<Gateway>(text), Ok(value), "{text}");
    }
    let errors = [
        (
            "0",
            r#"{"seq":"7","name":"x"}"#,
            "invalid type: string \"7\", expected u64",
        ),
        ("0", r#"{"seq":1,"seq":2}"#, "duplicate field `seq`"),
        ("0", r#"{"seq":1}"#, "missing field `name`"),
        ("1", r#"{"seq":1}"#, "invalid type: map, expected u64"),
        ("1", r#""x""#, "invalid type: string \"x\", expected u64"),
        (
            "3",
            "[2]",
            "invalid length 1, expected tuple variant Gateway::Pair with 2 elements",
        ),
        (
            "3",
            r#"[2,"y",4]"#,
            "invalid length 3, expected fewer elements in array",
        ),
        (
            "3",
            r#"{"a":1}"#,
            "invalid type: map, expected tuple variant Gateway::Pair with 2 elements",
        ),
        ("10", r#"{"seq":"x"}"#, "missing field `heartbeat_interval`"),
        ("11", "1", "invalid type: integer `1`, expected null"),
        (
            "9",
            "1",
            "invalid value: 9, expected one of: 0, 1, 3, 10, 11",
        ),
    ];
    for (tag, content, message) in errors {
        let first = format!(r#"{{"op":{tag},"d":{content}}}"#);
        let last = format!(r#"{{"d":{content},"op":{tag}}}"#);
        assert_eq!(json_error::<Gateway>(&first), message, "{first}");
        assert_eq!(json_error::<Gateway>(&last), message, "{last}");
    }
    assert_eq!(
        json_error::<Gateway>(r#"{"d":1,"d":2,"op":1}"#),
        "duplicate field `d`"
    );
    assert_eq!(json_error::<Gateway>(r#"{"d":1}"#), "missing field `op`");
    // Tuple variants that differ in the type at a place are held too.
    assert_eq!(
        read_everywhere::<Mixed>(r#"{"d":[1,2],"t":0}"#),
        Ok(Mixed::A(1, 2))
    );
    assert_eq!(
        read_everywhere::<Mixed>(r#"{"d":[1,"x"],"t":1}"#),
        Ok(Mixed::B(1, "x".into()))
    );
    assert_eq!(
        json_error::<Mixed>(r#"{"d":[1,2],"t":1}"#),
        "invalid type: integer `2`, expected a string"
    );
}

/// A newtype struct, read through `deserialize_newtype_struct`.
#[derive(Debug, PartialEq)]
struct Id(u64);

impl<'de> quarn::Deserialize<'de> for Id {
    fn deserialize<D: quarn::Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct IdVisitor;
        impl<'de> quarn::de::Visitor<'de> for IdVisitor {
            type Value = Id;
            fn expecting(&self, f: &mut std::fmt::Formatter) -> std::fmt::Result {
                f.write_str("an id")
            }
            fn visit_newtype_struct<D: quarn::Deserializer<'de>>(
                self,
                deserializer: D,
            ) -> Result<Id, D::Error> {
                quarn::Deserialize::deserialize(deserializer).map(Id)
            }
        }
        deserializer.deserialize_newtype_struct("Id", IdVisitor)
    }
}

/// Payloads of every shape the formats describe, held before the tag.
#[derive(Debug, PartialEq, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "c")]
enum Held {
    Many(Vec<(u8, Option<String>)>),
    Id(Id),
    Flag(bool),
    Real(f64),
    Map(std::collections::BTreeMap<String, i8>),
    Nested(Gateway),
    Nothing,
    #[quarn(other)]
    Unknown,
}

#[test]
fn held_content_reads_as_after_the_tag() {
    let cases = [
        (
            "0",
            r#"[[1,"a\"b"],[2,null],[3,"c"]]"#,
            Held::Many(vec![
                (1, Some("a\"b".into())),
                (2, None),
                (3, Some("c".into())),
            ]),
        ),
        ("1", "7", Held::Id(Id(7))),
        ("2", "true", Held::Flag(true)),
        ("3", "-2.5", Held::Real(-2.5)),
        (
            "4",
            r#"{"x":-1,"y":2}"#,
            Held::Map([("x".into(), -1), ("y".into(), 2)].into()),
        ),
        (
            "5",
            r#"{"d":5,"op":1}"#,
            Held::Nested(Gateway::Heartbeat(Some(5))),
        ),
        ("6", "null", Held::Nothing),
        ("99", r#"[1,{"a":[2]}]"#, Held::Unknown),
    ];
    for (tag, content, value) in cases {
        let first = format!(r#"{{"t":{tag},"c":{content}}}"#);
        let last = format!(r#"{{"c":{content},"x":[{{}}],"t":{tag}}}"#);
        assert_eq!(
            read_everywhere::<Held>(&first).as_ref(),
            Ok(&value),
            "{first}"
        );
        assert_eq!(
            read_everywhere::<Held>(&last).as_ref(),
            Ok(&value),
            "{last}"
        );
    }
    for (tag, content) in [
        ("0", r#"[[1,"a"],[2]]"#),
        ("1", r#""x""#),
        ("4", r#"{"x":300}"#),
    ] {
        let first = format!(r#"{{"t":{tag},"c":{content}}}"#);
        let last = format!(r#"{{"c":{content},"t":{tag}}}"#);
        assert_eq!(
            json_error::<Held>(&first),
            json_error::<Held>(&last),
            "{last}"
        );
    }
}

// Held content keeps the format's human-readable flag: a names-mode enum in
// it reads names from JSON and numbers from the compact binary format.
#[cfg(feature = "names")]
#[test]
fn held_content_is_as_human_readable_as_its_format() {
    #[derive(Debug, PartialEq, Deserialize_repr)]
    #[repr(u8)]
    #[quarn(human_readable = "names")]
    enum Color {
        Red = 1,
    }
    #[derive(Debug, PartialEq, Deserialize_repr)]
    #[repr(u8)]
    #[quarn(tag = "t", content = "c")]
    enum Paint {
        Fill(Color),
        Pair(u8, u8),
    }
    for text in [r#"{"c":"Red","t":0}"#, r#"{"t":0,"c":"Red"}"#] {
        assert_eq!(json::from_str::<Paint>(text), Ok(Paint::Fill(Color::Red)));
        let tree = json::from_str::<Value>(text).unwrap();
        let bytes = pack::to_bytes_named(&tree).unwrap();
        assert!(pack::from_bytes::<Paint>(&bytes).is_err(), "{text}");
    }
    for text in [r#"{"c":1,"t":0}"#, r#"{"t":0,"c":1}"#] {
        let tree = json::from_str::<Value>(text).unwrap();
        let bytes = pack::to_bytes_named(&tree).unwrap();
        assert_eq!(
            pack::from_bytes::<Paint>(&bytes),
            Ok(Paint::Fill(Color::Red))
        );
    }
}

// Where every variant's content can be read before its tag is known (struct
// fields by name, tuples that agree at each place), it goes into typed slots
// and nothing is held.
#[test]
fn content_before_the_tag_into_slots() {
    assert_eq!(
        read_everywhere::<Slotted>(r#"{"d":{"y":"n","x":1},"t":0}"#),
        Ok(Slotted::Named {
            x: 1,
            y: "n".into()
        })
    );
    assert_eq!(
        read_everywhere::<Slotted>(r#"{"d":[1,2],"t":1}"#),
        Ok(Slotted::Pair(1, 2))
    );
    assert_eq!(
        read_everywhere::<Slotted>(r#"{"d":[1,2,3],"t":2}"#),
        Ok(Slotted::Triple(1, 2, 3))
    );
    assert_eq!(
        read_everywhere::<Slotted>(r#"{"d":null,"t":3}"#),
        Ok(Slotted::Unit)
    );
    for (text, message) in [
        (
            r#"{"d":[1],"t":1}"#,
            "invalid length 1, expected tuple variant Slotted::Pair with 2 elements",
        ),
        (
            r#"{"d":[1,2,3],"t":1}"#,
            "invalid length 3, expected tuple variant Slotted::Pair with 2 elements",
        ),
        (
            r#"{"d":{"x":1},"t":1}"#,
            "invalid type: map, expected tuple variant Slotted::Pair with 2 elements",
        ),
        // Named's fields do not have the places' types (`y` is a String).
        (
            r#"{"d":[1,2],"t":0}"#,
            "invalid type: sequence, expected the variant's fields as a map, or the tag before them",
        ),
        // A unit variant's content is null, before the tag as after it.
        (
            r#"{"d":[1,2],"t":3}"#,
            "invalid type: sequence, expected null",
        ),
        (r#"{"d":{"x":1},"t":3}"#, "invalid type: map, expected null"),
        (r#"{"t":3,"d":{"x":1}}"#, "invalid type: map, expected null"),
        (
            r#"{"d":5,"t":0}"#,
            "invalid type: integer `5`, expected the fields of a struct or tuple variant, or null",
        ),
        (
            r#"{"d":null,"t":0}"#,
            "invalid type: unit value, expected struct variant Slotted::Named",
        ),
        (
            r#"{"t":0,"d":null}"#,
            "invalid type: unit value, expected struct variant Slotted::Named",
        ),
        // A field read before the tag is read with its slot's type, even
        // when the tag then names a variant without it.
        (
            r#"{"d":{"x":"a"},"t":1}"#,
            "invalid type: string \"a\", expected u8",
        ),
    ] {
        assert_eq!(json_error::<Slotted>(text), message, "{text}");
    }
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "d")]
enum Mixed {
    A(u8, u8),
    B(u8, String),
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "d")]
enum Slotted {
    Named { x: u8, y: String },
    Pair(u8, u8),
    Triple(u8, u8, u8),
    Unit,
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "d")]
enum Placed {
    Point { x: u8, y: i16 },
    Pair(u8, i16),
    One { x: u8 },
    Stop,
}

#[test]
fn struct_fields_before_the_tag_by_place() {
    for (text, value) in [
        (r#"{"d":[1,-2],"t":0}"#, Placed::Point { x: 1, y: -2 }),
        (
            r#"{"d":{"y":-2,"x":1},"t":0}"#,
            Placed::Point { x: 1, y: -2 },
        ),
        (r#"{"d":[1,-2],"t":1}"#, Placed::Pair(1, -2)),
        (r#"{"d":[1],"t":2}"#, Placed::One { x: 1 }),
        (r#"{"d":null,"t":3}"#, Placed::Stop),
    ] {
        assert_eq!(read_everywhere::<Placed>(text), Ok(value), "{text}");
    }
    for (text, message) in [
        (
            r#"{"d":[1],"t":0}"#,
            "invalid length 1, expected struct variant Placed::Point",
        ),
        (
            r#"{"d":[1,-2],"t":2}"#,
            "invalid length 2, expected struct variant Placed::One",
        ),
        (
            r#"{"d":[1],"t":3}"#,
            "invalid type: sequence, expected null",
        ),
        // Longer than every tuple variant: the format's own error.
        (
            r#"{"d":[1,2,3],"t":0}"#,
            "invalid length 3, expected fewer elements in array",
        ),
    ] {
        assert_eq!(json_error::<Placed>(text), message, "{text}");
    }
}

#[test]
fn a_unit_variant_in_a_sequence_takes_null_content() {
    let array = |text: &str| pack::to_bytes(&json::from_str::<Value>(text).unwrap()).unwrap();
    for text in ["[3]", "[3,null]"] {
        assert_eq!(json::from_str::<Placed>(text).unwrap(), Placed::Stop);
        assert_eq!(
            pack::from_bytes::<Placed>(&array(text)).unwrap(),
            Placed::Stop
        );
    }
    let error = json::from_str::<Placed>("[3,5]").unwrap_err();
    assert!(
        error
            .to_string()
            .contains("invalid type: integer `5`, expected null"),
        "{error}"
    );
    // The compact binary format reads the unit variant and what follows it.
    let bytes = bin::to_bytes(&(Placed::Stop, 7u8, Placed::One { x: 1 })).unwrap();
    assert_eq!(
        bin::from_bytes::<(Placed, u8, Placed)>(&bytes).unwrap(),
        (Placed::Stop, 7, Placed::One { x: 1 })
    );
}

// Fields of one name with different types: the content before the tag is
// held, as a newtype's is.
#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "d")]
enum Renamed {
    Number { id: u32 },
    Text { id: String },
}

#[test]
fn fields_of_one_name_and_two_types_are_held() {
    round_trip(&Renamed::Number { id: 7 }, r#"{"t":0,"d":{"id":7}}"#);
    round_trip(
        &Renamed::Text { id: "x".into() },
        r#"{"t":1,"d":{"id":"x"}}"#,
    );
    for (text, value) in [
        (r#"{"d":{"id":7},"t":0}"#, Renamed::Number { id: 7 }),
        (
            r#"{"d":{"id":"x"},"t":1}"#,
            Renamed::Text { id: "x".into() },
        ),
    ] {
        assert_eq!(read_everywhere::<Renamed>(text), Ok(value), "{text}");
    }
    assert_eq!(
        json_error::<Renamed>(r#"{"d":{"id":"x"},"t":0}"#),
        "invalid type: string \"x\", expected u32"
    );
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(i8)]
#[quarn(tag = "v", content = "c")]
enum Signed {
    Low { x: u8 } = -2,
    Mid(i8),
    Zero,
    High { y: u8 } = 5,
    Next,
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t")]
enum Implicit {
    A { x: u8 },
    B { y: u8 },
}

#[test]
fn signed_and_implicit_tags() {
    round_trip(&Signed::Low { x: 1 }, r#"{"v":-2,"c":{"x":1}}"#);
    round_trip(&Signed::Mid(-3), r#"{"v":-1,"c":-3}"#);
    round_trip(&Signed::Zero, r#"{"v":0}"#);
    round_trip(&Signed::High { y: 2 }, r#"{"v":5,"c":{"y":2}}"#);
    round_trip(&Signed::Next, r#"{"v":6}"#);
    assert_eq!(
        json_error::<Signed>(r#"{"v":-3}"#),
        "invalid value: -3, expected one of: -2, -1, 0, 5, 6"
    );
    round_trip(&Implicit::A { x: 1 }, r#"{"t":0,"x":1}"#);
    round_trip(&Implicit::B { y: 2 }, r#"{"t":1,"y":2}"#);
    assert_eq!(
        json_error::<Implicit>(r#"{"t":2}"#),
        "invalid value: 2, expected 0 or 1"
    );
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "op", content = "d")]
enum Lenient {
    Hello {
        interval: u32,
    } = 1,
    #[quarn(other)]
    Unknown = 0,
}

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "type")]
enum LenientEvent {
    Hello {
        interval: u32,
    } = 1,
    Only {
        x: u8,
    } = 2,
    #[quarn(other)]
    Unknown = 0,
}

#[test]
fn an_unknown_tag_reads_as_the_unit_fallback() {
    round_trip(&Lenient::Unknown, r#"{"op":0}"#);
    round_trip(
        &Lenient::Hello { interval: 3 },
        r#"{"op":1,"d":{"interval":3}}"#,
    );
    for text in [
        r#"{"op":9}"#,
        r#"{"op":9,"d":[1,{"a":"b"}],"x":1}"#,
        r#"{"d":{"other":1},"op":9}"#,
    ] {
        assert_eq!(
            json::from_str::<Lenient>(text).unwrap(),
            Lenient::Unknown,
            "{text}"
        );
    }
    assert_eq!(
        read_everywhere::<LenientEvent>(r#"{"type":9,"interval":"x","y":[]}"#),
        Ok(LenientEvent::Unknown)
    );
    // Before the tag a known field is still read with its type.
    assert_eq!(
        json_error::<LenientEvent>(r#"{"interval":"x","type":9}"#),
        "invalid type: string \"x\", expected u32"
    );
    // A sequence's elements after an unknown tag are skipped, in both forms
    // and in every format that can tell where a value ends.
    let array = |text: &str| pack::to_bytes(&json::from_str::<Value>(text).unwrap()).unwrap();
    for text in ["[9]", "[9,4]", r#"[9,"x",[1,{"a":2}]]"#] {
        assert_eq!(
            pack::from_bytes::<LenientEvent>(&array(text)).unwrap(),
            LenientEvent::Unknown,
            "{text}"
        );
        assert_eq!(
            json::from_str::<LenientEvent>(text).unwrap(),
            LenientEvent::Unknown,
            "{text}"
        );
    }
    for text in ["[9]", "[9,null]", r#"[9,{"a":[1,2]}]"#, "[9,[1,2,3]]"] {
        assert_eq!(
            pack::from_bytes::<Lenient>(&array(text)).unwrap(),
            Lenient::Unknown,
            "{text}"
        );
        let tree = json::from_str::<Value>(text).unwrap();
        assert_eq!(
            value::from_value::<Lenient>(tree).unwrap(),
            Lenient::Unknown,
            "{text}"
        );
    }
    // Inside a longer message the reader goes on after the unknown one.
    let messages = array(r#"[[9,{"x":1}],[1,{"interval":3}]]"#);
    assert_eq!(
        pack::from_bytes::<Vec<Lenient>>(&messages).unwrap(),
        [Lenient::Unknown, Lenient::Hello { interval: 3 }]
    );
    assert_eq!(
        pack::from_bytes::<LenientEvent>(&array("[2,4]")).unwrap(),
        LenientEvent::Only { x: 4 }
    );
    // The compact binary format cannot tell where an unknown variant's
    // fields end: reading one is an error, never a misread of what follows.
    let bytes = bin::to_bytes(&(LenientEvent::Only { x: 4 }, 7u8)).unwrap();
    let mut unknown = bytes.clone();
    unknown[0] = 9;
    assert_eq!(
        bin::from_bytes::<(LenientEvent, u8)>(&bytes).unwrap(),
        (LenientEvent::Only { x: 4 }, 7)
    );
    for input in [&unknown[..], &unknown[..1]] {
        let error = bin::from_bytes::<(LenientEvent, u8)>(input).unwrap_err();
        assert!(
            error
                .to_string()
                .contains("deserialize_ignored_any is not supported"),
            "{error}"
        );
    }
    // A second tag after an unknown one is still a duplicate.
    assert_eq!(
        json_error::<Lenient>(r#"{"op":9,"d":1,"op":1}"#),
        "duplicate field `op`"
    );
    assert_eq!(
        json_error::<LenientEvent>(r#"{"type":9,"x":1,"type":2}"#),
        "duplicate field `type`"
    );
}

// Field names are the Rust names; `Self` in a field type is the enum; a
// type named like the block's own items is not shadowed by them.
#[allow(non_camel_case_types)]
type __Tag = u8;

#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "kind", content = "body")]
enum Tree {
    Leaf { r#type: __Tag } = 1,
    Node(Box<Self>, Option<Box<Tree>>) = 2,
}

#[test]
fn names_and_types_as_written() {
    let tree = Tree::Node(Box::new(Tree::Leaf { r#type: 4 }), None);
    round_trip(
        &tree,
        r#"{"kind":2,"body":[{"kind":1,"body":{"type":4}},null]}"#,
    );
}

/// The crate docs show each form's expansion as the core's goldens hold it.
#[test]
fn the_docs_show_the_expansions() {
    let root = std::path::Path::new(env!("CARGO_MANIFEST_DIR"));
    let docs = std::fs::read_to_string(root.join("src/lib.rs")).unwrap();
    let shown = [
        ("adjacent_slots", "input"),
        ("adjacent_slots", "serialize"),
        ("adjacent_slots", "deserialize"),
        ("adjacent", "input"),
        ("adjacent", "deserialize"),
        ("internal", "input"),
        ("internal", "serialize"),
        ("internal", "deserialize"),
    ];
    for (form, part) in shown {
        let name = format!("tagged_{form}.{part}.rs");
        let golden = std::fs::read_to_string(root.join("core/tests/golden").join(&name)).unwrap();
        let block: String = golden
            .lines()
            .map(|line| {
                if line.is_empty() {
                    "//!\n".to_owned()
                } else {
                    format!("//! {line}\n")
                }
            })
            .collect();
        let fenced = format!("//! ```ignore\n{block}//! ```\n");
        assert!(docs.contains(&fenced), "src/lib.rs lacks {name}");
    }
}

// Discriminants that name what the tagged impls once declared beside them
// (`__Tag`) or declare in their block now (`__Content`, `__Visitor`), a
// `Self` that a macro writes, and the `Self` of an impl inside a block: each
// is what it is in the enum. The names are written by macros, where the
// derive cannot see them.
mod written {
    use super::round_trip;
    use quarn_repr::{Deserialize_repr, Serialize_repr};

    #[allow(non_snake_case)]
    mod __Tag {
        pub const A: u8 = 5;
    }
    #[allow(non_snake_case)]
    mod __Content {
        pub const A: u8 = 6;
    }
    #[allow(non_snake_case)]
    mod __Visitor {
        pub const A: u8 = 7;
    }
    macro_rules! tag_base {
        () => {
            __Tag::A
        };
    }
    macro_rules! content_base {
        () => {
            __Content::A
        };
    }
    macro_rules! visitor_base {
        () => {
            __Visitor::A
        };
    }
    macro_rules! assoc {
        ($x:ident) => {
            Self::$x
        };
    }

    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(u8)]
    #[quarn(tag = "op", content = "d")]
    enum WrittenAdjacent {
        A {
            x: u8,
        } = tag_base!() + 10,
        Content = content_base!() + 20,
        Visit(u8) = visitor_base!() + 30,
        Assoc = assoc!(K),
        Nested = {
            struct T;
            impl T {
                const V: u8 = 70;
                const W: u8 = Self::V;
            }
            T::W
        },
        Next,
    }

    impl WrittenAdjacent {
        const K: u8 = 40;
    }

    #[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
    #[repr(u8)]
    #[quarn(tag = "t")]
    enum WrittenInternal {
        A {
            x: u8,
        } = tag_base!() + 10,
        Content = content_base!() + 20,
        Visit {
            y: u8,
        } = visitor_base!() + 30,
        Assoc = assoc!(K),
        Nested = {
            struct T;
            impl T {
                const V: u8 = 70;
                const W: u8 = Self::V;
            }
            T::W
        },
        Next,
    }

    impl WrittenInternal {
        const K: u8 = 41;
    }

    #[test]
    fn discriminants_mean_what_they_mean_in_the_enum() {
        round_trip(&WrittenAdjacent::A { x: 1 }, r#"{"op":15,"d":{"x":1}}"#);
        round_trip(&WrittenAdjacent::Content, r#"{"op":26}"#);
        round_trip(&WrittenAdjacent::Visit(2), r#"{"op":37,"d":2}"#);
        round_trip(&WrittenAdjacent::Assoc, r#"{"op":40}"#);
        round_trip(&WrittenAdjacent::Nested, r#"{"op":70}"#);
        round_trip(&WrittenAdjacent::Next, r#"{"op":71}"#);
        round_trip(&WrittenInternal::A { x: 1 }, r#"{"t":15,"x":1}"#);
        round_trip(&WrittenInternal::Content, r#"{"t":26}"#);
        round_trip(&WrittenInternal::Visit { y: 2 }, r#"{"t":37,"y":2}"#);
        round_trip(&WrittenInternal::Assoc, r#"{"t":41}"#);
        round_trip(&WrittenInternal::Nested, r#"{"t":70}"#);
        round_trip(&WrittenInternal::Next, r#"{"t":71}"#);
    }
}

// A module `alloc` of the user's, named in a payload's type, is the user's
// inside the generated code too.
mod alloc {
    #[derive(Debug, PartialEq)]
    pub struct Thing(pub u8);

    impl<'de> quarn::Deserialize<'de> for Thing {
        fn deserialize<D: quarn::Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
            <u8 as quarn::Deserialize>::deserialize(deserializer).map(Thing)
        }
    }
}

#[derive(Debug, PartialEq, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "t", content = "c")]
enum Things {
    One(alloc::Thing),
    Two(u8, u8),
}

#[test]
fn a_module_named_alloc_stays_the_users() {
    assert_eq!(
        read_everywhere::<Things>(r#"{"c":4,"t":0}"#),
        Ok(Things::One(alloc::Thing(4)))
    );
    assert_eq!(
        read_everywhere::<Things>(r#"{"c":[1,2],"t":1}"#),
        Ok(Things::Two(1, 2))
    );
}
