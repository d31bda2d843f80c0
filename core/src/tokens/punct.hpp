// The punctuation characters of a token, from the wire format's one list.
#pragma once

#include "quarn_repr.h"

namespace quarn_repr {

namespace detail {
struct PunctTable {
  bool is[256] = {};
  constexpr PunctTable() {
    for (const char* c = QR_PUNCT_CHARS; *c != '\0'; ++c) is[static_cast<unsigned char>(*c)] = true;
  }
};
inline constexpr PunctTable punct_table;
}  // namespace detail

// True for a character that can be a punctuation token on its own. That
// includes `'`: a lexer meets it at lifetimes and char literals first.
constexpr bool is_punct_char(char c) {
  return detail::punct_table.is[static_cast<unsigned char>(c)];
}

}  // namespace quarn_repr
