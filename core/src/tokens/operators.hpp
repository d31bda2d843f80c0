// Rust's operators of more than one punctuation character. A token stream
// holds them as joint punctuation (`<<=` is `<` joint, `<` joint, `=`), and
// readers that must know where one operator ends glue them back with this
// table.
#pragma once

#include <cstddef>

#include "base/str.hpp"

namespace quarn_repr {

// Longest first, so that a scan in order finds the longest match.
inline constexpr Str compound_operators[] = {
    "<<=", ">>=", "...", "..=", "::", "->", "=>", "==", "!=", "<=", ">=", "&&",
    "||",  "+=",  "-=",  "*=",  "/=", "%=", "^=", "&=", "|=", "<<", ">>", ".."};

inline constexpr std::size_t max_operator_length = 3;

// The length of the operator that `chars` starts with: the longest compound
// operator that is a prefix of it, else 1 (a lone character); 0 when empty.
// `chars` holds the characters of a run of joint punctuation and the one
// punctuation character after it.
constexpr std::size_t operator_length(Str chars) {
  for (Str op : compound_operators) {
    if (chars.starts_with(op)) return op.size();
  }
  return chars.empty() ? 0 : 1;
}

static_assert(operator_length("<<=x") == 3 && operator_length("<<") == 2 &&
              operator_length("<-") == 1 && operator_length("") == 0);

}  // namespace quarn_repr
