#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
#[quarn(tag = "type")]
enum Event {
    Created { id: u32 } = 1,
    Ping,
}
