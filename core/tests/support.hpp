// Shared test helpers: lex Rust source into tokens, print token streams and
// spans in the same line form as the command-line tool, and make the core's
// allocations fail on demand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "base/memory.hpp"
#include "lexer/lexer.hpp"
#include "lexer/listing.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::test {

struct Lexed {
  TokenStream ts;
  SourceMap map;
};

// `call_site`, or `L:C-L:C` from the first character to just after the last.
inline std::string loc(const SourceMap& map, SpanId id) {
  std::string out;
  append_span(id, &map, out);
  return out;
}

// Lexes `source`; a lexing error fails the current test and yields an empty
// stream.
inline Lexed lexed(std::string_view source) {
  Lexed out;
  auto r = lex(source, out.map);
  if (!r) {
    ADD_FAILURE() << "lex error: " << r.error().message << " at " << loc(out.map, r.error().start)
                  << "\nsource: " << source;
    return out;
  }
  out.ts = std::move(r).value();
  return out;
}

// The listing `quarn-repr-expand --tokens` prints; without a map, spans
// print as their raw index `#N`.
inline std::string dump(const TokenStream& ts, const SourceMap* map) {
  std::string out;
  append_tokens(ts, map, out);
  return out;
}

// The token listing without its spans: kinds, texts, spacing and delimiters,
// one tree per line, indented by group depth.
inline std::string shape(const TokenStream& ts) {
  const std::string listing = dump(ts, nullptr);
  std::string out;
  out.reserve(listing.size());
  std::size_t begin = 0;
  while (begin < listing.size()) {
    const std::size_t end = listing.find('\n', begin);
    std::string_view line(listing.data() + begin, end - begin);
    const std::string_view tree = line.substr(line.find_first_not_of(' '));
    if (!tree.starts_with("end ")) line = line.substr(0, line.rfind(' '));
    out += line;
    out += '\n';
    begin = end + 1;
  }
  return out;
}

// The template written as source. `>` before `,` or `::` is spaced apart so
// that it lexes as alone, as every single punctuation of a template is.
inline std::string template_shape(std::string_view source) {
  auto t = lexed(source);
  return shape(t.ts);
}

// A test during which every allocation of more than `limit` bytes fails
// (none at first); the out-of-memory flag is clear before and after it.
class OutOfMemory : public ::testing::Test {
 protected:
  static inline std::size_t limit = 0;

  void SetUp() override {
    memory::clear();
    limit = static_cast<std::size_t>(-1);
    previous_ = memory::set_reallocate(limited);
  }
  void TearDown() override {
    memory::set_reallocate(previous_);
    memory::clear();
  }

 private:
  static void* limited(void* old, std::size_t bytes) {
    return bytes > limit ? nullptr : std::realloc(old, bytes);
  }

  memory::Reallocate previous_ = nullptr;
};

}  // namespace quarn_repr::test
