// The token listing that `quarn-repr-expand --tokens` prints and the tests
// compare: one token tree per line, two spaces of indentation per group depth,
//   ident TEXT SPAN | punct CHAR joint|alone SPAN | literal TEXT SPAN
//   group DELIM SPAN ... end DELIM
// where SPAN is `call_site` or `L:C-L:C`, from the first character to just
// after the last.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lexer/lexer.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

inline void append_number(std::uint32_t v, std::string& out) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Without a map (or for an index the map does not hold) a span prints as its
// raw index, `#N`.
inline void append_span(SpanId span, const SourceMap* map, std::string& out) {
  if (span == call_site) {
    out += "call_site";
  } else if (map && span < map->size()) {
    const SpanLocation& at = map->at(span);
    append_number(at.start.line, out);
    out.push_back(':');
    append_number(at.start.column, out);
    out.push_back('-');
    append_number(at.end.line, out);
    out.push_back(':');
    append_number(at.end.column, out);
  } else {
    out.push_back('#');
    append_number(span, out);
  }
}

// Groups deeper than `max_indent` are indented as deep as `max_indent`.
inline void append_tokens(const TokenStream& ts, const SourceMap* map, std::string& out,
                          std::size_t max_indent = SIZE_MAX) {
  static constexpr std::string_view opens[] = {"(", "{", "[", "none"};
  static constexpr std::string_view closes[] = {")", "}", "]", "none"};
  std::size_t depth = 0;
  for (const Token& t : ts.tokens()) {
    if (t.kind == Kind::end && depth > 0) --depth;
    out.append((depth < max_indent ? depth : max_indent) * 2, ' ');
    switch (t.kind) {
      case Kind::ident:
        out += "ident ";
        if (t.raw) out += "r#";
        out += ts.text(t);
        break;
      case Kind::punct:
        out += "punct ";
        out.push_back(t.ch);
        out += t.spacing == Spacing::joint ? " joint" : " alone";
        break;
      case Kind::literal:
        out += "literal ";
        out += ts.text(t);
        break;
      case Kind::group:
        out += "group ";
        out += opens[static_cast<int>(t.delim)];
        ++depth;
        break;
      case Kind::end:
        out += "end ";
        out += closes[static_cast<int>(t.delim)];
        out.push_back('\n');
        continue;
    }
    out.push_back(' ');
    append_span(t.span, map, out);
    out.push_back('\n');
  }
}

}  // namespace quarn_repr
