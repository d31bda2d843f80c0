// Spans are opaque indices into a table kept by whoever supplied the tokens
// (the compiler bridge, or the lexer's location table). Index 0 is always the
// call-site span: the span of the derive's use.
#pragma once

#include <cstdint>

namespace quarn_repr {

using SpanId = std::uint32_t;
inline constexpr SpanId call_site = 0;

}  // namespace quarn_repr
