#[derive(Serialize_repr)]
#[repr(u16)]
enum Corner {
    Sharp,
}
