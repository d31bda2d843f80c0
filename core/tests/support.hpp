// Shared test helpers: lex Rust source into tokens, and print token streams
// and spans in the same line form as the command-line tool.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tokens/lexer.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::test {

struct Lexed {
  TokenStream ts;
  SourceMap map;
};

// `call_site`, or `L:C-L:C` from the first character to just after the last.
inline std::string loc(const SourceMap& map, SpanId id) {
  if (map.is_call_site(id)) return "call_site";
  if (id >= map.size()) return "#" + std::to_string(id) + "?";
  const SpanLocation& s = map.at(id);
  return std::to_string(s.start.line) + ":" + std::to_string(s.start.column) + "-" +
         std::to_string(s.end.line) + ":" + std::to_string(s.end.column);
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

namespace detail {

inline std::string span_text(const SourceMap* map, SpanId id) {
  if (map) return loc(*map, id);
  if (id == call_site) return "call_site";
  return "#" + std::to_string(id);
}

inline const char* open_text(Delim d) {
  switch (d) {
    case Delim::paren:
      return "(";
    case Delim::brace:
      return "{";
    case Delim::bracket:
      return "[";
    case Delim::none:
      break;
  }
  return "none";
}

inline const char* close_text(Delim d) {
  switch (d) {
    case Delim::paren:
      return ")";
    case Delim::brace:
      return "}";
    case Delim::bracket:
      return "]";
    case Delim::none:
      break;
  }
  return "none";
}

}  // namespace detail

// One token tree per line, two spaces of indent per group depth:
//   ident TEXT SPAN | punct CHAR joint|alone SPAN | literal TEXT SPAN
//   group DELIM SPAN ... end DELIM
inline std::string dump(const TokenStream& ts, const SourceMap* map) {
  std::string out;
  std::size_t depth = 0;
  for (const Token& t : ts.tokens()) {
    if (t.kind == Kind::end && depth > 0) --depth;
    out.append(2 * depth, ' ');
    switch (t.kind) {
      case Kind::ident:
        out += "ident ";
        if (t.raw) out += "r#";
        out += ts.text(t);
        out += ' ';
        out += detail::span_text(map, t.span);
        break;
      case Kind::punct:
        out += "punct ";
        out += t.ch;
        out += t.spacing == Spacing::joint ? " joint " : " alone ";
        out += detail::span_text(map, t.span);
        break;
      case Kind::literal:
        out += "literal ";
        out += ts.text(t);
        out += ' ';
        out += detail::span_text(map, t.span);
        break;
      case Kind::group:
        out += "group ";
        out += detail::open_text(t.delim);
        out += ' ';
        out += detail::span_text(map, t.span);
        ++depth;
        break;
      case Kind::end:
        out += "end ";
        out += detail::close_text(t.delim);
        break;
    }
    out += '\n';
  }
  return out;
}

}  // namespace quarn_repr::test
