#include "base/memory.hpp"

#include <cstdlib>

namespace quarn_repr::memory {

namespace {
// One derive runs on one thread, and a compiler may run several at once.
thread_local bool failed = false;
Reallocate reallocate = nullptr;
}  // namespace

void* resize(void* old, std::size_t bytes) noexcept {
  void* block = reallocate ? reallocate(old, bytes) : std::realloc(old, bytes);
  if (block == nullptr) failed = true;
  return block;
}

void release(void* block) noexcept { std::free(block); }

bool exhausted() noexcept { return failed; }

void clear() noexcept { failed = false; }

void fail() noexcept { failed = true; }

Reallocate set_reallocate(Reallocate fn) noexcept {
  const Reallocate previous = reallocate;
  reallocate = fn;
  return previous;
}

}  // namespace quarn_repr::memory
