/// Levels.
#[derive(Serialize_repr, Deserialize_repr)]
#[repr(i64)]
pub(crate) enum Level {
    /// low
    Low = -1,
    #[quarn(rename, other)] Mid = 5 + size_of::<(u8, u16)>() as i64,
    r#High = { 1 << 40 },
}
