// The discriminant table of an enum whose fallback holds a value: a private
// unit struct with one associated constant per variant, named like the
// variant and equal to its discriminant. Such an enum has a field, so its
// variants cannot be cast with `as`; the table gives the impls the numbers.
// An explicit discriminant's constant is its `= expression` as written,
// `Self` in it read as the enum; an implicit one is the last explicit one
// plus the distance to it (its place, with none before), so the fallback's
// own place in the numbering counts as it does in the enum.
//
// The table and the impl that uses it are one item, `const _: () = { .. };`,
// next to the enum: the table's expressions then name what the enum's do,
// and none of the names that the impl declares inside its method.
#pragma once

#include "analysis/parse.hpp"
#include "generate/template.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::discriminant_table {

// The table's name: `__Discriminant`, unless the enum or an identifier in its
// discriminants has that name; then one that none of them has. Kept in `ts`.
Text name(TokenStream& ts, const Input& input);

// The room the table and its enclosing item take in an output, in entries
// and pool bytes, beyond what the generator reserves for its impl; 0
// without a holding fallback.
std::size_t entries(const Input& input);
std::size_t text_bytes(const Input& input);

// `const _: () = { <the table> <fills[impl]> };`, the table named by
// `fills[disc]`. The fills are the generators' (generate/parts.hpp).
void enclose(TokenStream& ts, const Input& input, const tpl::Fill* fills);

}  // namespace quarn_repr::discriminant_table
