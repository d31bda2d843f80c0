// Nothing here derives one of ours.
use std::fmt;

#[derive(Debug, Clone, PartialEq)]
pub enum Colour {
    Red,
    Green,
}

impl fmt::Display for Colour {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{self:?}")
    }
}
