// Reached through #[path]: read as a mod.rs file, so `mod sibling;` is beside it.
mod sibling;

#[derive(Deserialize_repr, Serialize_repr)]
#[repr(u8)]
pub enum Level {
    On = 1,
    Off = 0,
}
