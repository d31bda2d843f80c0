#[derive(Serialize_repr)]
#[repr(u64)]
enum Sibling {
    One = 1,
}
