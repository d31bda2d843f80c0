#include "generate/generate.hpp"
namespace quarn_repr {
TokenStream generate_tagged_deserialize(const Input&) { return TokenStream(); }
}
