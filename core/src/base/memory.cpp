#include "base/memory.hpp"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quarn_repr::memory {

namespace {
// One derive runs on one thread, and a compiler may run several at once.
thread_local bool failed = false;
Reallocate reallocate = nullptr;
}  // namespace

void* resize(void* old, std::size_t bytes) noexcept {
  void* block = reallocate ? reallocate(old, bytes) : std::realloc(old, bytes);
  if (block == nullptr) {
    failed = true;
  } else {
    advise_large(block, bytes);
  }
  return block;
}

void advise_large(void* block, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes < (std::size_t{4} << 20)) return;
  const long page_size = sysconf(_SC_PAGESIZE);
  if (page_size <= 0) return;
  const auto page = static_cast<std::uintptr_t>(page_size);
  // The whole run of pages, not the 2 MiB-aligned middle: a mapping split
  // in parts with different flags could no longer grow by mremap.
  // Pointer arithmetic on the block itself, so no address is made from an
  // integer.
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(block) & (page - 1);
  char* const begin = static_cast<char*>(block) - offset;
  const std::size_t length = (offset + bytes + page - 1) & ~(page - 1);
  // Only a hint: where the kernel declines, the pages come in small as before.
  (void)madvise(begin, length, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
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
