#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "op", content = "d")]
enum Message {
    Hello { interval: u32 } = 1,
    Pair(u8, bool),
    Ack = 9,
}
