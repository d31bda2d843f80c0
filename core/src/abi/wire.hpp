// Token streams to and from the wire format of quarn_repr.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/meta.hpp"
#include "base/string.hpp"
#include "base/view.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::wire {

// Why a buffer breaks the format. That is a bug on the sending side, never
// the user's input, so it is not an Error: it has no span to point at.
struct Malformed {
  String message;  // what is wrong, and at which byte
};

// A decoded stream, or why there is none.
class [[nodiscard]] Decoded {
 public:
  Decoded(TokenStream tokens) : tokens_(move(tokens)) {}         // NOLINT
  Decoded(Malformed fault) : fault_(move(fault)), ok_(false) {}  // NOLINT

  explicit operator bool() const { return ok_; }
  bool ok() const { return ok_; }

  TokenStream& value() & { return tokens_; }
  const TokenStream& value() const& { return tokens_; }
  TokenStream&& value() && { return move(tokens_); }
  TokenStream* operator->() { return &tokens_; }
  const TokenStream* operator->() const { return &tokens_; }
  TokenStream& operator*() & { return tokens_; }
  const TokenStream& operator*() const& { return tokens_; }

  const Malformed& error() const { return fault_; }

 private:
  TokenStream tokens_;
  Malformed fault_;
  bool ok_ = true;
};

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
