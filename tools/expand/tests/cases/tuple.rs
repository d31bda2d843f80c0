#[repr(u8)]
enum Level {
    Low,
    High(u8),
}
