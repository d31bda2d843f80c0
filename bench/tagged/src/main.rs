//! 100,000 gateway messages through `quarn::json`, tag first and tag last:
//! the derive's reader against two written by hand, the direct one (the
//! tag read first, then the payload into its type) and the general one (the
//! whole map read into a `Value`, the variant built from that). Prints one
//! line per figure: `name ns-per-message`, medians of interleaved rounds.

use std::hint::black_box;
use std::time::Instant;

use quarn::de::{self, DeserializeSeed, IgnoredAny, MapAccess, SeqAccess, Visitor};
use quarn::json;
use quarn::value::{Number, Value};
use quarn::{Deserialize, Deserializer};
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

/// Gateway without its newtype variant: every content fits a typed slot, so
/// content before the tag is read into slots where Gateway's is held.
#[derive(Debug, PartialEq, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "op", content = "d")]
enum Slotted {
    Dispatch { seq: u64, name: String } = 0,
    Pair(u8, String) = 3,
    Hello { heartbeat_interval: u64 } = 10,
    Ack = 11,
}

impl From<Slotted> for Gateway {
    fn from(value: Slotted) -> Gateway {
        match value {
            Slotted::Dispatch { seq, name } => Gateway::Dispatch { seq, name },
            Slotted::Pair(first, second) => Gateway::Pair(first, second),
            Slotted::Hello { heartbeat_interval } => Gateway::Hello { heartbeat_interval },
            Slotted::Ack => Gateway::Ack,
        }
    }
}

const MESSAGES: usize = 100_000;

/// Message `i` of a run through all five kinds, or (`no_newtype`) through
/// the four whose content may come before the tag.
fn message(i: usize, no_newtype: bool) -> Gateway {
    let n = i as u64;
    let kind = if no_newtype {
        [0, 2, 3, 4][i % 4]
    } else {
        i % 5
    };
    match kind {
        0 => Gateway::Dispatch {
            seq: n,
            name: format!("event-{i}"),
        },
        1 => Gateway::Heartbeat(if i.is_multiple_of(2) { Some(n) } else { None }),
        2 => Gateway::Pair((i % 256) as u8, format!("p{i}")),
        3 => Gateway::Hello {
            heartbeat_interval: 40_000 + n,
        },
        _ => Gateway::Ack,
    }
}

/// The same message with the tag after the content.
fn tag_last(value: &Gateway) -> String {
    match value {
        Gateway::Dispatch { seq, name } => {
            format!(
                r#"{{"d":{{"seq":{seq},"name":{}}},"op":0}}"#,
                json::to_string(name).unwrap()
            )
        }
        Gateway::Pair(first, second) => {
            format!(
                r#"{{"d":[{first},{}],"op":3}}"#,
                json::to_string(second).unwrap()
            )
        }
        Gateway::Hello { heartbeat_interval } => {
            format!(r#"{{"d":{{"heartbeat_interval":{heartbeat_interval}}},"op":10}}"#)
        }
        Gateway::Ack => r#"{"op":11}"#.to_owned(),
        Gateway::Heartbeat(beat) => {
            format!(r#"{{"d":{},"op":1}}"#, json::to_string(beat).unwrap())
        }
    }
}

// --- the direct reader, by hand ---------------------------------------------

struct Direct(Gateway);

enum Key {
    Op,
    D,
    Other,
}

struct KeyVisitor;

impl<'de> Visitor<'de> for KeyVisitor {
    type Value = Key;
    fn expecting(&self, f: &mut std::fmt::Formatter) -> std::fmt::Result {
        f.write_str("a key")
    }
    fn visit_str<E: de::Error>(self, v: &str) -> Result<Key, E> {
        Ok(match v {
            "op" => Key::Op,
            "d" => Key::D,
            _ => Key::Other,
        })
    }
}

impl<'de> Deserialize<'de> for Key {
    fn deserialize<D: Deserializer<'de>>(d: D) -> Result<Self, D::Error> {
        d.deserialize_identifier(KeyVisitor)
    }
}

impl<'de> Deserialize<'de> for Direct {
    fn deserialize<D: Deserializer<'de>>(d: D) -> Result<Self, D::Error> {
        d.deserialize_struct("Gateway", &["op", "d"], DirectVisitor)
    }
}

struct DirectVisitor;

impl<'de> Visitor<'de> for DirectVisitor {
    type Value = Direct;
    fn expecting(&self, f: &mut std::fmt::Formatter) -> std::fmt::Result {
        f.write_str("a gateway message, the tag first")
    }
    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Direct, A::Error> {
        match map.next_key::<Key>()? {
            Some(Key::Op) => {}
            _ => return Err(de::Error::custom("the tag must come first")),
        }
        let op: u8 = map.next_value()?;
        let mut value = None;
        while let Some(key) = map.next_key::<Key>()? {
            match key {
                Key::D if value.is_none() => value = Some(map.next_value_seed(Payload(op))?),
                Key::D | Key::Op => return Err(de::Error::custom("duplicate field")),
                Key::Other => {
                    map.next_value::<IgnoredAny>()?;
                }
            }
        }
        match (value, op) {
            (Some(value), _) => Ok(Direct(value)),
            (None, 11) => Ok(Direct(Gateway::Ack)),
            (None, _) => Err(de::Error::missing_field("d")),
        }
    }
}

struct Payload(u8);

impl<'de> DeserializeSeed<'de> for Payload {
    type Value = Gateway;
    fn deserialize<D: Deserializer<'de>>(self, d: D) -> Result<Gateway, D::Error> {
        match self.0 {
            0 => d.deserialize_struct("Dispatch", &["seq", "name"], Fields(0)),
            1 => Ok(Gateway::Heartbeat(Option::deserialize(d)?)),
            3 => d.deserialize_tuple(2, Fields(3)),
            10 => d.deserialize_struct("Hello", &["heartbeat_interval"], Fields(10)),
            11 => {
                IgnoredAny::deserialize(d)?;
                Ok(Gateway::Ack)
            }
            other => Err(de::Error::custom(format_args!("unknown op {other}"))),
        }
    }
}

struct Fields(u8);

impl<'de> Visitor<'de> for Fields {
    type Value = Gateway;
    fn expecting(&self, f: &mut std::fmt::Formatter) -> std::fmt::Result {
        f.write_str("a payload")
    }
    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Gateway, A::Error> {
        let (mut seq, mut name, mut interval) = (None, None, None);
        while let Some(key) = map.next_key::<&str>()? {
            match key {
                "seq" => seq = Some(map.next_value()?),
                "name" => name = Some(map.next_value()?),
                "heartbeat_interval" => interval = Some(map.next_value()?),
                _ => {
                    map.next_value::<IgnoredAny>()?;
                }
            }
        }
        let missing = |field| de::Error::missing_field(field);
        match self.0 {
            0 => Ok(Gateway::Dispatch {
                seq: seq.ok_or_else(|| missing("seq"))?,
                name: name.ok_or_else(|| missing("name"))?,
            }),
            _ => Ok(Gateway::Hello {
                heartbeat_interval: interval.ok_or_else(|| missing("heartbeat_interval"))?,
            }),
        }
    }
    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Gateway, A::Error> {
        let length = |n| de::Error::invalid_length(n, &"two elements");
        let first = seq.next_element()?.ok_or_else(|| length(0))?;
        let second = seq.next_element()?.ok_or_else(|| length(1))?;
        Ok(Gateway::Pair(first, second))
    }
}

// --- the general reader, by hand ---------------------------------------------

fn general(text: &str) -> Result<Gateway, String> {
    let Value::Object(entries) = json::from_str::<Value>(text).map_err(|e| e.to_string())? else {
        return Err("not a map".into());
    };
    let (mut op, mut d) = (None, None);
    for (key, value) in entries {
        match key.as_str() {
            "op" => op = Some(value),
            "d" => d = Some(value),
            _ => {}
        }
    }
    let u64_of = |v: &Value| match v {
        Value::Number(Number::U64(n)) => Ok(*n),
        _ => Err("not an integer".to_owned()),
    };
    let string_of = |v: Value| match v {
        Value::String(s) => Ok(s),
        _ => Err("not a string".to_owned()),
    };
    let field = |fields: &mut Vec<(String, Value)>, name: &str| {
        let at = fields
            .iter()
            .position(|(k, _)| k == name)
            .ok_or(format!("missing {name}"))?;
        Ok::<Value, String>(fields.swap_remove(at).1)
    };
    let op = u64_of(&op.ok_or("missing op")?)?;
    match (op, d) {
        (0, Some(Value::Object(mut fields))) => Ok(Gateway::Dispatch {
            seq: u64_of(&field(&mut fields, "seq")?)?,
            name: string_of(field(&mut fields, "name")?)?,
        }),
        (1, Some(Value::Null)) => Ok(Gateway::Heartbeat(None)),
        (1, Some(v)) => Ok(Gateway::Heartbeat(Some(u64_of(&v)?))),
        (3, Some(Value::Array(mut items))) if items.len() == 2 => {
            let second = string_of(items.pop().unwrap())?;
            let first = u8::try_from(u64_of(&items[0])?).map_err(|e| e.to_string())?;
            Ok(Gateway::Pair(first, second))
        }
        (10, Some(Value::Object(mut fields))) => Ok(Gateway::Hello {
            heartbeat_interval: u64_of(&field(&mut fields, "heartbeat_interval")?)?,
        }),
        (11, None | Some(Value::Null)) => Ok(Gateway::Ack),
        _ => Err("bad message".into()),
    }
}

// --- timing -------------------------------------------------------------------

fn median(mut v: Vec<f64>) -> f64 {
    v.sort_by(|a, b| a.partial_cmp(b).unwrap());
    v[v.len() / 2]
}

/// A reader of one message.
type Reader = dyn Fn(&str) -> Gateway;

/// Seconds `read` takes over `texts`.
fn time_reads(texts: &[String], read: &Reader) -> f64 {
    let start = Instant::now();
    for text in texts {
        black_box(read(black_box(text)));
    }
    start.elapsed().as_secs_f64()
}

/// Messages per slice: the readers take turns slice by slice, each slice in
/// another order, so that a change in the machine's load falls on all alike.
const SLICE: usize = 5_000;

fn main() {
    let rounds: usize = std::env::args()
        .nth(1)
        .and_then(|a| a.parse().ok())
        .unwrap_or(11);
    let all: Vec<Gateway> = (0..MESSAGES).map(|i| message(i, false)).collect();
    let four: Vec<Gateway> = (0..MESSAGES).map(|i| message(i, true)).collect();
    let first: Vec<String> = all.iter().map(|m| json::to_string(m).unwrap()).collect();
    let first4: Vec<String> = four.iter().map(|m| json::to_string(m).unwrap()).collect();
    let last: Vec<String> = all.iter().map(tag_last).collect();
    let last4: Vec<String> = four.iter().map(tag_last).collect();

    // Every reader reads every message back as it was written.
    for (i, m) in all.iter().enumerate() {
        assert_eq!(&json::from_str::<Gateway>(&first[i]).unwrap(), m);
        assert_eq!(&json::from_str::<Direct>(&first[i]).unwrap().0, m);
        assert_eq!(&general(&first[i]).unwrap(), m);
    }
    for (i, m) in all.iter().enumerate() {
        assert_eq!(&json::from_str::<Gateway>(&last[i]).unwrap(), m);
        assert_eq!(&general(&last[i]).unwrap(), m);
    }
    for (i, m) in four.iter().enumerate() {
        assert_eq!(&json::from_str::<Gateway>(&last4[i]).unwrap(), m);
        assert_eq!(
            &Gateway::from(json::from_str::<Slotted>(&last4[i]).unwrap()),
            m
        );
        assert_eq!(&general(&last4[i]).unwrap(), m);
    }

    let derive = |t: &str| json::from_str::<Gateway>(t).unwrap();
    let direct = |t: &str| json::from_str::<Direct>(t).unwrap().0;
    let general = |t: &str| general(t).unwrap();
    let slots = |t: &str| Gateway::from(json::from_str::<Slotted>(t).unwrap());
    let cases: Vec<(&str, &[String], &Reader)> = vec![
        ("read-first-all-derive", &first, &derive),
        ("read-first-all-direct", &first, &direct),
        ("read-first-all-general", &first, &general),
        ("read-first-four-derive", &first4, &derive),
        ("read-first-four-direct", &first4, &direct),
        ("read-first-four-general", &first4, &general),
        ("read-last-all-derive", &last, &derive),
        ("read-last-all-general", &last, &general),
        ("read-last-four-derive", &last4, &derive),
        ("read-last-four-slots", &last4, &slots),
        ("read-last-four-general", &last4, &general),
    ];
    let mut samples = vec![Vec::new(); cases.len() + 1];
    let mut turn = 0;
    for _ in 0..rounds {
        let mut seconds = vec![0.0; cases.len() + 1];
        for start in (0..MESSAGES).step_by(SLICE) {
            let end = (start + SLICE).min(MESSAGES);
            turn += 1;
            for step in 0..=cases.len() {
                let k = (step + turn) % (cases.len() + 1);
                if k == cases.len() {
                    let begin = Instant::now();
                    for m in &all[start..end] {
                        black_box(json::to_string(black_box(m)).unwrap());
                    }
                    seconds[k] += begin.elapsed().as_secs_f64();
                } else {
                    let (_, texts, read) = &cases[k];
                    seconds[k] += time_reads(&texts[start..end], *read);
                }
            }
        }
        for (k, s) in seconds.into_iter().enumerate() {
            samples[k].push(s * 1e9 / MESSAGES as f64);
        }
    }
    for (k, (name, _, _)) in cases.iter().enumerate() {
        println!("{name} {:.1}", median(samples[k].clone()));
    }
    println!(
        "write-all-derive {:.1}",
        median(samples[cases.len()].clone())
    );
    // The derive against another reader round by round: both ran in the
    // same slices, so a change in the machine's load falls on both.
    let index = |name: &str| cases.iter().position(|c| c.0 == name).unwrap();
    for (derive, other) in [
        ("read-first-all-derive", "read-first-all-direct"),
        ("read-first-four-derive", "read-first-four-direct"),
        ("read-last-all-derive", "read-last-all-general"),
        ("read-last-four-derive", "read-last-four-slots"),
    ] {
        let (d, o) = (&samples[index(derive)], &samples[index(other)]);
        let ratios: Vec<f64> = d.iter().zip(o).map(|(d, o)| d / o).collect();
        println!("ratio:{derive}:{other} {:.3}", median(ratios));
    }
}
