#[derive(Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr)]
#[repr(u8)]
enum Kind {
    #[quarn(alternatives = [2, 3])]
    A = 1,
    #[quarn(alternatives = [10..=12, 20])]
    B = 9,
    C = 30,
}
