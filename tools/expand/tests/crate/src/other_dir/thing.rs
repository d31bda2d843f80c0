#[derive(Deserialize_repr)]
#[repr(u8)]
enum Thing {
    It,
}
