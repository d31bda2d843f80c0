#include "tokens/literal.hpp"

#include "tokens/printable.hpp"
#include "tokens/utf8.hpp"

namespace quarn_repr {

bool printable(char32_t c) {
  if (c < 0x80) return c >= 0x20 && c != 0x7f;
  return c <= 0x10ffff && !unicode::contains(unicode::non_printable, c);
}

namespace {

// Appends `\u{...}` with lower-case hex digits.
void append_unicode_escape(char32_t c, String& out) {
  static constexpr char digits[] = "0123456789abcdef";
  char buf[8];
  int n = 0;
  do {
    buf[n++] = digits[c & 0xf];
    c >>= 4;
  } while (c != 0);
  out += "\\u{";
  while (n > 0) out += buf[--n];
  out += '}';
}

// The two-character escape of `c`, or null.
const char* short_escape(char c, bool apostrophe) {
  switch (c) {
    case '\0':
      return "\\0";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\'':
      return apostrophe ? "\\'" : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

void escape_body(Str value, String& out, bool apostrophe, bool (*extend)(char32_t)) {
  out.reserve(out.size() + value.size());
  for (std::size_t i = 0; i < value.size();) {
    if (const char* esc = short_escape(value[i], apostrophe)) {
      out += esc;
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t n = utf8::decode(value, i, cp);
    if (n == 0) {
      // Not UTF-8: keep the literal valid by escaping the replacement char.
      append_unicode_escape(0xfffd, out);
      ++i;
      continue;
    }
    // escape_debug tests grapheme extenders from U+0300 up only.
    if (printable(cp) && !(extend && cp >= 0x300 && extend(cp))) {
      out.append(value.substr(i, n));
    } else {
      append_unicode_escape(cp, out);
    }
    i += n;
  }
}

void escape_string_body(Str value, String& out) { escape_body(value, out, false, nullptr); }

}  // namespace quarn_repr
