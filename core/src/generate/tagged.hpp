// What the tagged forms' generators (tagged_serialize.cpp and
// tagged_deserialize.cpp) share: the names of the items they declare and the
// copies of the input's types. The discriminants are the table's
// (generate/table.hpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/parse.hpp"
#include "base/str.hpp"
#include "base/string.hpp"
#include "generate/template.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::tagged {

// The generated items and type parameters are named `__Word`. The impls
// live in a `const _: () = { .. };` block with those items, nested in the
// table's, so that the discriminants' expressions see none of them. The
// copied field types are read beside them: the prefix grows by an
// underscore while any identifier there (or the enum's name or repr)
// starts with it, so that no generated name shadows one the input names.
String prefix(const Input& input);

// `prefix` and `word`, as an identifier with the call-site span.
tpl::Fill named(TokenStream& ts, Str prefix, Str word);

// A decimal integer literal without suffix.
void decimal(TokenStream& out, std::size_t value);
// The identifier `stem` and `n` in decimal, `__f3` (a stem of at most 24
// bytes).
void numbered(TokenStream& out, Str stem, std::size_t n);

// A field's name in a pattern or an expression: a named field's identifier
// with its span, or a tuple field's index.
void member(TokenStream& out, const Input& input, std::uint32_t field, std::uint32_t index);

// A field's type as written, `Self` as the enum's name: the block's items are
// not the enum's impl. The tokens keep their spans, so that a type without
// the framework's traits is reported at the field.
void field_type(TokenStream& out, const Input& input, std::uint32_t field);

}  // namespace quarn_repr::tagged
