// String literals for the lexer, the tool and the tests: a doc comment's
// text as rustc escapes it, a literal's value read back, and the core's
// escaping into std::string. Outside core/src, so the plug-in does not
// compile them.
#pragma once

#include "base/meta.hpp"
#include "base/str.hpp"
#include "base/string.hpp"
#include "tokens/literal.hpp"

namespace quarn_repr {

// As rustc writes a doc comment's text into its `doc` attribute: each
// character through char::escape_debug, which escapes the apostrophe too and
// writes the characters `extend` holds (grapheme extenders) as \u{...}.
// `value` is UTF-8.
void escape_debug_body(Str value, String& out, bool (*extend)(char32_t));

// The value of a string literal written as Rust source, plain (`"..."`) or
// raw (`r#"..."#`), appended to `out`; false when `literal` is not one.
bool unescape_string_literal(Str literal, String& out);

// The same into another string type (std::string).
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
