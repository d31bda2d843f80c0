// The discriminant table of an enum whose fallback holds a value, or of a
// tagged enum (`#[quarn(tag = "..")]`): one
// private associated constant of the enum per variant, equal to the
// variant's discriminant. Such an enum has a field, so its variants cannot be
// cast with `as`; the table gives the impls the numbers. An explicit
// discriminant's constant is its `= expression` as written; an implicit one
// is the last explicit one plus the distance to it (its place, with none
// before), so the fallback's own place in the numbering counts as it does in
// the enum.
//
// The table is an inherent impl of the enum, in one item with the impl that
// uses it, `const _: () = { .. };`, next to the enum. An impl declares no
// name that an expression could see, and `Self` in an associated constant of
// the enum is the enum, as in its discriminants: each expression means there
// what it means in the enum, whatever names it or a macro in it writes.
#pragma once

#include "analysis/parse.hpp"
#include "generate/template.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::discriminant_table {

// Each derive's prefix of its constants' names. The associated constants of
// one type share one namespace across all its impls: one prefix per derive
// keeps the derives' tables apart. A user's associated item of the same name
// is refused by the compiler as a duplicate definition.
inline constexpr Str serialize_prefix = "__serialize_";
inline constexpr Str deserialize_prefix = "__deserialize_";
inline constexpr Str into_prefix = "__into_";
inline constexpr Str try_from_prefix = "__try_from_";

// The room the table and its enclosing item take in an output, in entries
// and pool bytes, beyond what the generator reserves for its impl; 0
// for an enum that needs no table. The bytes count the constants' names in the
// table, in one loop of the impl's arms and in its alternatives' checks.
std::size_t entries(const Input& input);
std::size_t text_bytes(const Input& input);

// `const _: () = { <the table> <fills[impl]> };`, the constants' names
// begun with `prefix`. The fills are the generators' (generate/parts.hpp);
// a tagged generator fills `ident`, `repr` and `impl`. Every name that
// `impl` declares at its top is seen by the table's expressions: an impl
// whose items are named keeps them in a block of their own.
void enclose(TokenStream& ts, const Input& input, const tpl::Fill* fills, Str prefix);

}  // namespace quarn_repr::discriminant_table
