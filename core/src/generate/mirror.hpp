// The discriminants of an enum whose fallback holds a value. Such an enum has
// a field, so its variants cannot be cast with `as`; a private field-less
// copy of it can: the same variants with the same `= expression`s and
// `#[cfg]`s in the same order, so implicit values after the fallback number
// as they do in the enum, the fallback itself a unit variant there.
#pragma once

#include "analysis/parse.hpp"
#include "base/str.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::mirrored {

// `__Discriminant`, or `__Discriminants` when the enum has that name: inside
// the generated method the copy would shadow the enum.
Str name(const Input& input);

// The room the copy takes in an output, in entries and pool bytes, beyond
// what the generator reserves for the enum itself; 0 without a holding
// fallback.
std::size_t entries(const Input& input);
std::size_t text_bytes(const Input& input);

// The copy, named `name` (kept in the pool), declared as an item.
void declare(TokenStream& ts, const Input& input, Text name);

}  // namespace quarn_repr::mirrored
