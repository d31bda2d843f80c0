// The impls of an enum in names mode (`#[quarn(human_readable = "names")]`,
// analysis/names.hpp): Serialize_repr and Deserialize_repr hand over to these
// for such an enum; every other enum's impls are made as before.
#pragma once

#include "analysis/parse.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

TokenStream generate_names_serialize(const Input& input);
TokenStream generate_names_deserialize(const Input& input);

}  // namespace quarn_repr
