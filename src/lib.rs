//! `Serialize_repr` and `Deserialize_repr`: derives for field-less enums with
//! an integer `#[repr(..)]` that (de)serialize them through `quarn` as their
//! discriminant.
//!
//! This crate only carries tokens: it flattens the item into the wire format,
//! hands it to the C++ core, and rebuilds the core's answer. Everything the
//! derives decide is decided there.

mod ffi;
mod tokens;
mod wire;

use proc_macro::TokenStream;

/// Implements `quarn::Serialize` by writing the discriminant as the
/// `#[repr]` integer.
#[proc_macro_derive(Serialize_repr)]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    run(ffi::Derive::Serialize, input)
}

/// Implements `quarn::Deserialize` by reading the `#[repr]` integer; a
/// variant marked `#[quarn(other)]` takes every unknown value.
#[proc_macro_derive(Deserialize_repr, attributes(quarn))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    run(ffi::Derive::Deserialize, input)
}

fn run(derive: ffi::Derive, input: TokenStream) -> TokenStream {
    let flat = tokens::flatten(input);
    let span_count = u32::try_from(flat.spans.len()).unwrap_or(u32::MAX);
    let output = ffi::expand(derive, &flat.bytes, span_count)
        .and_then(|answer| tokens::rebuild(answer.bytes(), &flat.spans));
    output.unwrap_or_else(|message| panic!("quarn_repr: {message}"))
}
