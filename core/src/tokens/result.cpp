#include "tokens/result.hpp"

#include <new>

#include "base/memory.hpp"

namespace quarn_repr::detail {

namespace {
// Stands in for an error that found no memory to be boxed in: the Result is
// still an error, and the out-of-memory flag tells the C ABI why.
Error unboxed;
}  // namespace

Error* box_error(Error&& error) {
  void* block = memory::resize(nullptr, sizeof(Error));
  if (block == nullptr) return &unboxed;
  return new (block) Error(move(error));
}

void free_error(Error* error) noexcept {
  if (error == nullptr || error == &unboxed) return;
  error->~Error();
  memory::release(error);
}

}  // namespace quarn_repr::detail
