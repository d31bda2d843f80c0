#[derive(Serialize_repr)]
#[repr(u8)]
enum Leaf {
    Green,
}
