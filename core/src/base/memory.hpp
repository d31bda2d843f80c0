// Heap memory for the core's containers. The core is built without
// exceptions, so running out of memory is a value: the allocation returns
// null and raises this thread's out-of-memory flag, the container keeps what
// it had, and the C ABI checks the flag once before it hands an answer over.
#pragma once

#include <cstddef>

namespace quarn_repr::memory {

// realloc(old, bytes); null (with the flag raised) when memory ran out.
void* resize(void* old, std::size_t bytes) noexcept;
void release(void* block) noexcept;
// Asks the kernel to back a block of many megabytes with huge pages, where
// it can: the block is written once from start to end, and one fault per
// 2 MiB instead of per 4 KiB is most of the cost of a large answer.
void advise_large(void* block, std::size_t bytes) noexcept;

// Whether an allocation on this thread failed since the last clear().
bool exhausted() noexcept;
void clear() noexcept;
// Raises the flag for a size that cannot be represented at all.
void fail() noexcept;

// What resize() calls; tests install one that fails. Returns the previous.
using Reallocate = void* (*)(void* old, std::size_t bytes);
Reallocate set_reallocate(Reallocate fn) noexcept;

}  // namespace quarn_repr::memory
