//! The tagged forms through the real compiler: an enum with data written as
//! a map whose tag is the discriminant, read back with the keys in any order.

use quarn::json;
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

#[test]
fn gateway_json() {
    let cases = [
        (Gateway::Dispatch { seq: 7, name: "x".into() }, r#"{"op":0,"d":{"seq":7,"name":"x"}}"#),
        (Gateway::Heartbeat(Some(5)), r#"{"op":1,"d":5}"#),
        (Gateway::Heartbeat(None), r#"{"op":1,"d":null}"#),
        (Gateway::Pair(2, "y".into()), r#"{"op":3,"d":[2,"y"]}"#),
        (Gateway::Hello { heartbeat_interval: 41250 }, r#"{"op":10,"d":{"heartbeat_interval":41250}}"#),
        (Gateway::Ack, r#"{"op":11}"#),
    ];
    for (value, text) in cases {
        assert_eq!(json::to_string(&value).unwrap(), text);
        assert_eq!(json::from_str::<Gateway>(text).unwrap(), value);
    }
}

#[test]
fn event_json() {
    let cases = [
        (Event::Created { id: 7, name: "x".into() }, r#"{"type":1,"id":7,"name":"x"}"#),
        (Event::Deleted { id: 7 }, r#"{"type":2,"id":7}"#),
        (Event::Ping, r#"{"type":300}"#),
    ];
    for (value, text) in cases {
        assert_eq!(json::to_string(&value).unwrap(), text);
        assert_eq!(json::from_str::<Event>(text).unwrap(), value);
    }
}
