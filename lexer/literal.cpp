/*
 * Reads a Rust string literal back into its value and hands doc text on to the shared escaper. The
 * reader branches on the first character: a raw literal has its delimiters checked and its inside
 * copied as it stands, while a plain one is walked byte by byte, each backslash going to a helper
 * that moves the shared index. Values are appended to the output, and a failed read can leave the
 * part decoded so far there.
 */
#include "lexer/literal.hpp"

#include "tokens/utf8.hpp"

namespace quarn_repr {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(char32_t c, String& out) {
  char bytes[4];
  out.append(Str(bytes, utf8::encode(c, bytes)));
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The escape whose backslash is at body[i]; steps `i` to its last character.
bool unescape_one(Str body, std::size_t& i, String& out) {
  // A backslash at the end of the body means the closing quote was itself escaped, as in `"a\"`.
  if (++i == body.size()) return false;
  switch (body[i]) {
    case 'n':
      out += '\n';
      return true;
    case 'r':
      out += '\r';
      return true;
    case 't':
      out += '\t';
      return true;
    case '0':
      out += '\0';
      return true;
    case '\\':
    case '\'':
    case '"':
      out += body[i];
      return true;
    case 'x': {
      if (i + 2 >= body.size()) return false;
      const int hi = hex_digit(body[i + 1]);
      const int lo = hex_digit(body[i + 2]);
      // A high digit above 7 would pass 0x7f and not be a whole UTF-8 character; `\x41` gives 4 *
      // 16 + 1 = 65, `A`.
      if (hi < 0 || lo < 0 || hi > 7) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
      return true;
    }
    case 'u': {
      if (i + 1 >= body.size() || body[i + 1] != '{') return false;
      std::size_t k = i + 2;
      char32_t cp = 0;
      int digits = 0;
      for (; k < body.size() && body[k] != '}'; ++k) {
        if (body[k] == '_') continue;
        const int d = hex_digit(body[k]);
        // Underscores are not counted, and six digits keep `cp` within 24 bits, so it cannot
        // overflow before the range check.
        if (d < 0 || ++digits > 6) return false;
        cp = cp * 16 + static_cast<char32_t>(d);
      }
      if (k == body.size() || digits == 0 || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
        return false;
      }
      append_utf8(cp, out);
      // Stops on the closing brace; the caller's loop then steps past it.
      i = k;
      return true;
    }
    case '\n':
    case '\r':
      // A line continuation: the break and the next line's indentation go.
      while (i + 1 < body.size() && is_space(body[i + 1])) ++i;
      return true;
    default:
      return false;
  }
}

}  // namespace

void escape_debug_body(Str value, String& out, bool (*extend)(char32_t)) {
  escape_body(value, out, true, extend);
}

bool unescape_string_literal(Str literal, String& out) {
  if (!literal.empty() && literal.front() == 'r') {
    std::size_t hashes = 1;
    while (hashes < literal.size() && literal[hashes] == '#') ++hashes;
    hashes -= 1;
    const std::size_t open = 1 + hashes;
    // The size test comes first so that both quote lookups stay in range and hit different
    // characters. For `r#"a"#`, `hashes` is 1, `open` is 2 and the size 6 meets the minimum of 5;
    // the value is 6 - 2 - 2 - 1 = 1 byte.
    if (literal.size() < open + 2 + hashes || literal[open] != '"' ||
        literal[literal.size() - 1 - hashes] != '"') {
      return false;
    }
    for (std::size_t k = literal.size() - hashes; k < literal.size(); ++k) {
      if (literal[k] != '#') return false;
    }
    out.append(literal.substr(open + 1, literal.size() - open - 2 - hashes));
    return true;
  }
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return false;
  const Str body = literal.substr(1, literal.size() - 2);
  out.reserve(out.size() + body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (!unescape_one(body, i, out)) return false;
  }
  return true;
}

}  // namespace quarn_repr
