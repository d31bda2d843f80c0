#include "tokens/result.hpp"

namespace quarn_repr::detail {

Error* box_error(Error&& error) { return new Error(std::move(error)); }

void free_error(Error* error) noexcept { delete error; }

}  // namespace quarn_repr::detail
