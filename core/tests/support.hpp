// Shared test helpers: lex Rust source into tokens, and print token streams
// and spans in the same line form as the command-line tool.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

}  // namespace quarn_repr::test
