// The plug-in's entries: the declarations table, the whole-input parse, the
// expansion of either derive and the compile-error tokens.
#pragma once

#include "analysis/parse.hpp"
#include "base/str.hpp"
#include "base/view.hpp"
#include "tokens/result.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

// In the order of the declarations table and of the C ABI's QR_DERIVE_ values.
enum class Derive { serialize, deserialize, into, try_from };

struct DeriveDeclaration {
  Str name;
  View<const Str> helper_attributes;
  Str entry;
};

// Serialize_repr, Deserialize_repr, Into_repr, TryFrom_repr. Every derive
// but Serialize_repr declares the helper `quarn`, so that a holding fallback
// `#[quarn(other)] Unknown(u8)` builds under any of them together with
// Serialize_repr. The crate declares its derives
// itself; other hosts of the C ABI learn the names from this table
// (`qr_declaration`).
View<const DeriveDeclaration> declarations();

// Parses the whole input as the enum description and rejects left-over tokens.
Result<Input> parse_whole(const TokenStream& input);

// `compile_error! { "message" }` with the error's start and end spans.
TokenStream compile_error_tokens(const Error& error);

// One derive on one item: its implementation, or the compile-error tokens of
// the input's first error.
TokenStream expand(Derive derive, const TokenStream& input);

}  // namespace quarn_repr
