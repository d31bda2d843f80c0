#include "tokens/result.hpp"

#include <new>

#include "base/memory.hpp"

namespace quarn_repr::detail {

namespace {
// Stands in for an error that found no memory to be boxed in: the Result is
// still an error, and the out-of-memory flag tells the C ABI why. Built in
// place and never destroyed: a static with a destructor registers it through
// the C++ runtime (__cxa_atexit), which a C program does not link.
alignas(Error) unsigned char unboxed_storage[sizeof(Error)];
Error* const unboxed = new (unboxed_storage) Error();
}  // namespace

Error* box_error(Error&& error) {
  void* block = memory::resize(nullptr, sizeof(Error));
  if (block == nullptr) return unboxed;
  return new (block) Error(move(error));
}

void free_error(Error* error) noexcept {
  if (error == nullptr || error == unboxed) return;
  error->~Error();
  memory::release(error);
}

}  // namespace quarn_repr::detail

namespace quarn_repr {

detail::Boxed failure(SpanId start, SpanId end, const Str* parts, std::size_t count) {
  String message;
  for (std::size_t i = 0; i < count; ++i) message += parts[i];
  return detail::Boxed{detail::box_error(Error{move(message), start, end})};
}

}  // namespace quarn_repr
