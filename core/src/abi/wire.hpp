// Token streams to and from the wire format of quarn_repr.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/meta.hpp"
#include "base/string.hpp"
#include "base/view.hpp"
#include "tokens/result.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::wire {

// A decoded stream, or why the buffer breaks the format. That is a bug on
// the sending side, never the user's input: the error points at no span
// (call_site), and the C ABI reports it as a bad buffer, never as a compile
// error.
using Decoded = Result<TokenStream>;

// Reads a whole buffer whose span indices must be below `span_count`. Groups
// are read in one loop through their links, so any nesting depth decodes;
// the only failure is a record that breaks the format.
Decoded decode(View<const std::uint8_t> bytes, std::uint32_t span_count);

// The exact size of `stream`'s encoding.
std::size_t encoded_size(const TokenStream& stream);

// Writes `stream`, which must be balanced, to `p`, which has room for
// encoded_size(stream) bytes. Groups go out as GROUP records with their
// whole span: the compiler sets the delimiters' spans from it.
void encode(const TokenStream& stream, std::uint8_t* p);

// Appends the encoding to a string (String, std::string): for tests, fuzzing
// and benchmarks.
template <class Bytes>
void encode(const TokenStream& stream, Bytes& out) {
  const std::size_t start = out.size();
  out.resize(start + encoded_size(stream));
  encode(stream, reinterpret_cast<std::uint8_t*>(out.data() + start));
}

}  // namespace quarn_repr::wire
