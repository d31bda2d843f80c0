//! A small crate whose derives the tool lists: modules in files, inline
//! modules, `#[path]`, and items that derive others' derives or nothing.
#![allow(dead_code)]
use quarn_repr::{Deserialize_repr, Serialize_repr};

mod levels;
pub mod shapes;
#[path = "elsewhere/renamed.rs"]
mod moved;
mod plain;

/// Both derives, by their plain names.
#[derive(Debug, Serialize_repr, Deserialize_repr)]
#[repr(u8)]
pub enum Top {
    A = 1,
    B = 2,
}

fn helper() -> u8 {
    3
}

// Seen by the compiler only: the tool does not expand macros.
macro_rules! unit_enum {
    ($name:ident) => {
        #[derive(Serialize_repr)]
        #[repr(u8)]
        enum $name {
            X,
        }
    };
}
unit_enum!(Hidden);

pub mod inline {
    use super::*;

    #[derive(quarn_repr::Into_repr)]
    #[repr(i16)]
    pub enum Inner {
        Neg = -1,
        Pos = 1,
    }

    mod deeper {
        #[derive(Clone, super::super::TryFrom_repr)]
        #[repr(u32)]
        enum Deep {
            Only,
        }

        mod leaf;
    }
}

#[path = "other_dir"]
mod via_dir {
    mod thing;
}

impl Top {
    const FIRST: u8 = 1;
}

#[derive(Debug, Hash, other::Marker_repr)]
struct Generic<T: Into<u8>>
where
    T: Copy,
{
    t: T,
}
