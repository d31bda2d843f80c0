#[derive(Serialize_repr, Deserialize_repr, TryFrom_repr)]
#[repr(i16)]
enum Kind {
    #[quarn(alternatives = [2, 3, -5, 0x10..0x20])]
    A = 1,
    #[quarn(alternatives = [10..=12, 20i16,])]
    B = 9,
    #[quarn(other)]
    C(i16),
}
