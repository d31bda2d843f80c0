//! One enum of a chosen size and form, written to `enum_under_test.rs` by
//! `tests/big_enum.rs`, which times `cargo check` of it.
#![allow(dead_code)]

include!("enum_under_test.rs");

fn main() {}
