// Rust source text to token trees, the way the compiler hands them to a
// procedural macro: identifiers (raw and Unicode ones, in NFC), lifetimes as a
// joint `'` and an identifier that both span the whole lifetime, every literal
// form, comments dropped, doc comments turned into `doc` attributes whose text
// is escaped as rustc escapes it, joint/alone punctuation, balanced groups.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tokens/result.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

// 1-based line and 1-based column counted in Unicode scalar values.
struct Location {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// From the first character to just after the last.
struct SpanLocation {
  Location start;
  Location end;
};

// The span table of lexed source: entry 0 is the call-site span, which has no
// location of its own.
class SourceMap {
 public:
  SourceMap() : spans_(1) {}
  SpanId add(SpanLocation where) {
    spans_.push_back(where);
    return static_cast<SpanId>(spans_.size() - 1);
  }
  bool is_call_site(SpanId id) const { return id == call_site; }
  const SpanLocation& at(SpanId id) const { return spans_[id]; }
  std::size_t size() const { return spans_.size(); }

 private:
  std::vector<SpanLocation> spans_;
};

// Lexes `source` into one token stream; spans are added to `spans`. Fails on
// text that does not form balanced token trees (unterminated literal or
// comment, unmatched delimiter, unknown character), with the error's span in
// `spans`. Groups nest without a limit: nothing here recurses.
Result<TokenStream> lex(std::string_view source, SourceMap& spans);

}  // namespace quarn_repr
