// The generators: an accepted enum description to its implementation.
// They cannot fail.
#pragma once

#include "analysis/parse.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

TokenStream generate_serialize(const Input& input);
TokenStream generate_deserialize(const Input& input);
TokenStream generate_into(const Input& input);
TokenStream generate_try_from(const Input& input);

// The same for an enum with `#[quarn(tag = "..")]` (tagged_*.cpp).
TokenStream generate_tagged_serialize(const Input& input);
TokenStream generate_tagged_deserialize(const Input& input);

}  // namespace quarn_repr
