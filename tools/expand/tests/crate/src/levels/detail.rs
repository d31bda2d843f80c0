#[derive(crate::Deserialize_repr)]
#[repr(i8)]
pub enum Detail {
    Fine = -1,
    Coarse = 1,
}
