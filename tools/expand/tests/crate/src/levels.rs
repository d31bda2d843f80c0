// Not a mod.rs file: its `mod detail;` is levels/detail.rs.
mod detail;

#[derive(Serialize_repr)]
#[repr(u8)]
pub enum Level {
    Low,
    High,
}
