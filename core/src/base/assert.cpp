// What a failed QUARN_REPR_ASSERT calls: kept out of line so that the
// headers need no <cstdio>.
#include "base/assert.hpp"

#if QUARN_REPR_ASSERTS_ON
#include <cstdio>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace quarn_repr::detail {

void assert_failed(const char* file, int line, const char* condition) noexcept {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::fflush(stderr);
#if defined(_MSC_VER) && !defined(__clang__)
  __fastfail(7);  // FAST_FAIL_FATAL_APP_EXIT
#else
  __builtin_trap();
#endif
}

}  // namespace quarn_repr::detail
#endif
