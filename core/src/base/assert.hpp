// QUARN_REPR_ASSERT(condition): a check of an internal precondition (an
// index in range, a non-empty container under back()), on only where
// QUARN_REPR_ASSERTS is defined to a non-zero value: the CMake builds that
// build the tests turn it on outside Release. The plug-in's build defines
// nothing, so there the check is gone and costs nothing. A failed check
// prints where it failed and stops the program at once, through the C
// library and a trap, never through the C++ runtime.
#pragma once

#if defined(QUARN_REPR_ASSERTS) && QUARN_REPR_ASSERTS
#define QUARN_REPR_ASSERTS_ON 1
#define QUARN_REPR_ASSERT(condition) \
  ((condition) ? (void)0 : ::quarn_repr::detail::assert_failed(__FILE__, __LINE__, #condition))

namespace quarn_repr::detail {
[[noreturn]] void assert_failed(const char* file, int line, const char* condition) noexcept;
}  // namespace quarn_repr::detail
#else
#define QUARN_REPR_ASSERTS_ON 0
// Not evaluated, but still compiled, so that it cannot rot.
#define QUARN_REPR_ASSERT(condition) ((void)sizeof((condition) ? 1 : 0))
#endif
