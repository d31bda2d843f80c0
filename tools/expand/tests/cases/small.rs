/// Levels, with a doc comment that the derives skip.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(u8)]
pub enum Level {
    Größe = 1, r#Low,
    #[quarn(other)]
    High = 9,
}
