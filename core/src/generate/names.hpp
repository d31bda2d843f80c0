// The impls of an enum in names mode (`#[quarn(human_readable = "names")]`,
// analysis/names.hpp): Deserialize_repr hands over to the one below for such
// an enum, and Serialize_repr writes the name first (`names_mode`); every
// other enum's impls are made as before.
#pragma once

#include "analysis/parse.hpp"
#include "generate/parts.hpp"
#include "generate/template.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

TokenStream generate_names_deserialize(const Input& input);

namespace names_mode {

// Serialize_repr's `#by_name`: where the format is read by people, the
// variant's name as a string, and a value the fallback holds as its number.
// `fills` are the impl's.
void name_first(TokenStream& ts, const Input& input, const tpl::Fill (&fills)[parts::slot_count]);

// The room it takes in an output, in entries and pool bytes; 0 without the
// mode.
std::size_t entries(const Input& input);
std::size_t text_bytes(const Input& input);

}  // namespace names_mode
}  // namespace quarn_repr
