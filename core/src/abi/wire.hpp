// Token streams to and from the wire format of quarn_repr.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tokens/result.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::wire {

// A malformed buffer is a bug on the sending side, not an input error, so
// decode() reports it at this span, which no token can have (span indices are
// below a span count that is itself a u32).
inline constexpr SpanId malformed_span = no_index;

inline bool is_malformed(const Error& error) { return error.start == malformed_span; }

// Reads a whole buffer whose span indices must be below `span_count`. Fails
// with a malformed-buffer error (is_malformed) for any record that breaks the
// format, and, only for an otherwise well-formed buffer, with the input error
// "too deeply nested: ..." at the first group nested deeper than max_nesting.
Result<TokenStream> decode(std::span<const std::uint8_t> bytes, std::uint32_t span_count);

// Appends `stream`, which must be balanced, to `out`. A group's whole span
// stands for its delimiters too, as the compiler sets them from one span.
void encode(const TokenStream& stream, std::string& out);

}  // namespace quarn_repr::wire
