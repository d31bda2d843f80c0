// String literals as Rust source: the escaping the core's generated literals,
// the lexer's doc attributes and the tool use, its inverse, and the one
// printable test behind both.
#pragma once

#include <string>
#include <string_view>

namespace quarn_repr {

// True for what Rust's escape_debug writes raw: every character but the
// categories Cc Cf Cs Co Cn Zl Zp Zs (the space aside).
bool printable(char32_t c);

// Appends `\u{...}` with lower-case hex digits.
void append_unicode_escape(char32_t c, std::string& out);

// Appends `value` to `out` as the body of a Rust string literal (without the
// quotes): \0 \t \n \r \" \\ as two-character escapes, non-printable
// characters as \u{...}, everything else (the apostrophe included) raw.
// Bytes that are not UTF-8 become \u{fffd}.
void escape_string_body(std::string_view value, std::string& out);

// As rustc writes a doc comment's text into its `doc` attribute: each
// character through char::escape_debug, which escapes the apostrophe too and
// writes the characters `extend` holds (grapheme extenders) as \u{...}.
// `value` is UTF-8.
void escape_debug_body(std::string_view value, std::string& out, bool (*extend)(char32_t));

// The value of a string literal written as Rust source, plain (`"..."`) or
// raw (`r#"..."#`), appended to `out`; false when `literal` is not one.
bool unescape_string_literal(std::string_view literal, std::string& out);

}  // namespace quarn_repr
