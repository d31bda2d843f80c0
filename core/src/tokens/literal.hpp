// String literals as Rust source: the escaping the core's generated literals,
// the lexer's doc attributes and the tool use, its inverse, and the one
// printable test behind both.
#pragma once

#include "base/str.hpp"
#include "base/string.hpp"

namespace quarn_repr {

// True for what Rust's escape_debug writes raw: every character but the
// categories Cc Cf Cs Co Cn Zl Zp Zs (the space aside).
bool printable(char32_t c);

// Appends `\u{...}` with lower-case hex digits.
void append_unicode_escape(char32_t c, String& out);

// Appends `value` to `out` as the body of a Rust string literal (without the
// quotes): \0 \t \n \r \" \\ as two-character escapes, non-printable
// characters as \u{...}, everything else (the apostrophe included) raw.
// Bytes that are not UTF-8 become \u{fffd}.
void escape_string_body(Str value, String& out);

// As rustc writes a doc comment's text into its `doc` attribute: each
// character through char::escape_debug, which escapes the apostrophe too and
// writes the characters `extend` holds (grapheme extenders) as \u{...}.
// `value` is UTF-8.
void escape_debug_body(Str value, String& out, bool (*extend)(char32_t));

// The value of a string literal written as Rust source, plain (`"..."`) or
// raw (`r#"..."#`), appended to `out`; false when `literal` is not one.
bool unescape_string_literal(Str literal, String& out);

// The same into another string type (std::string), for code outside the core.
template <class Out, enable_if_t<!is_same<Out, String>::value, int> = 0>
void append_unicode_escape(char32_t c, Out& out) {
  String s;
  append_unicode_escape(c, s);
  out.append(s.data(), s.size());
}
template <class Out, enable_if_t<!is_same<Out, String>::value, int> = 0>
void escape_string_body(Str value, Out& out) {
  String s;
  escape_string_body(value, s);
  out.append(s.data(), s.size());
}
template <class Out, enable_if_t<!is_same<Out, String>::value, int> = 0>
void escape_debug_body(Str value, Out& out, bool (*extend)(char32_t)) {
  String s;
  escape_debug_body(value, s, extend);
  out.append(s.data(), s.size());
}
template <class Out, enable_if_t<!is_same<Out, String>::value, int> = 0>
bool unescape_string_literal(Str literal, Out& out) {
  String s;
  const bool ok = unescape_string_literal(literal, s);
  out.append(s.data(), s.size());
  return ok;
}

}  // namespace quarn_repr
