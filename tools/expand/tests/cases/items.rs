#![cfg_attr(docsrs, feature(doc_cfg))]
//! Items of every kind between the enums that derive ours.
extern crate core;
use std::{fmt, mem::{self, size_of}};
pub(crate) use core::cmp::Ordering;
type Pair<T> = (T, T);
const _: () = { let _ = 1; };
const LIMIT: [u8; 2] = [1, { 2 }];
static NAME: &str = "enum Fake { A }";
const fn zero() -> u8 { 0 }
pub unsafe extern "C" fn raw() {}
async fn later() {}
extern "C" { fn abs(x: i32) -> i32; }
impl<T: Fn() -> u8, const N: usize> Holder<T, { N + 1 }> where T: Copy { fn f() {} }
trait Area { fn area(&self) -> f64; }
macro_rules! m { () => { #[derive(Serialize_repr)] enum FromMacro { A } }; }
m!();
m! {}
self::m![];
#[derive(Serialize_repr)] #[repr(u8)] pub(crate) enum First { A }
struct Unit;
struct Tuple(u8, u16);
struct Generic<T = Vec<u8>> where T: Into<Vec<u8>> { t: T }
#[cfg_attr(feature = "quarn", derive(Serialize_repr))]
#[repr(u8)] enum Conditional { A }
#[cfg_attr(all(), cfg_attr(any(), derive(Debug, Deserialize_repr)))]
#[repr(u8)] enum Nested { A }
#[derive(Serialize_repr)] #[repr(u8)] enum r#type { A }
#[derive(r#Serialize_repr, ::quarn_repr::Deserialize_repr)] #[repr(u8)] enum Raw { A }
#[derive(Serialize_repr_extra, Serialize_repr::Other, Serialize_repr!)] enum NotOurs { A }
pub(in crate::x) struct After;
#[derive(Serialize_repr)] #[repr(u8)] enum Last { Z }
