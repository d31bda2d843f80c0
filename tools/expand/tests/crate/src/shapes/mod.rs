// A mod.rs file: its `mod corner;` is corner.rs beside it.
mod corner;

/// Rejected: a variant with a field.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
pub enum Shape {
    Round,
    Square(u8),
}
