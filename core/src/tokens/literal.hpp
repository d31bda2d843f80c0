// String literals as Rust source: the escaping behind the core's generated
// literals and the lexer's doc attributes, and the one printable test both
// use. Reading a literal back and the std::string forms live beside the
// lexer (lexer/literal.hpp): the plug-in needs neither.
#pragma once

#include "base/str.hpp"
#include "base/string.hpp"

namespace quarn_repr {

// True for what Rust's escape_debug writes raw: every character but the
// categories Cc Cf Cs Co Cn Zl Zp Zs (the space aside).
bool printable(char32_t c);

// Appends `value` to `out` as the body of a Rust string literal (without the
// quotes): \0 \t \n \r \" \\ as two-character escapes, non-printable
// characters as \u{...}, everything else (the apostrophe included) raw.
// Bytes that are not UTF-8 become \u{fffd}.
void escape_string_body(Str value, String& out);

// The same with the apostrophe escaped too when `apostrophe`, and the
// characters `extend` holds (when not null) written as \u{...}: what
// char::escape_debug does, for escape_debug_body in lexer/literal.hpp.
void escape_body(Str value, String& out, bool apostrophe, bool (*extend)(char32_t));

}  // namespace quarn_repr
