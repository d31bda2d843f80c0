/*
 * Reads a single identifier or parenthesised group from a cursor and builds the error when
 * something else stands there. Both readers test the current token first and advance only on a
 * match, so a failure leaves the cursor in place. Their errors mostly come from one shared helper,
 * which picks the wording and location by whether input is left.
 */
#include "syntax/expect.hpp"

namespace quarn_repr {

detail::Boxed expected(const Cursor& c, Str what) {
  const Str parts[] = {c.eof() ? "unexpected end of input, expected " : "expected ", what};
  const Token* t = c.eof() ? nullptr : c.get();
  const SpanId at = t == nullptr ? c.eof_span() : t->kind == Kind::group ? t->open : t->span;
  return failure(at, at, parts, 2);
}

namespace {
// Sorted, for binary search.
constexpr Str refused_words[] = {
    "Self",     "_",      "abstract", "as",     "become",   "box",    "break", "const",
    "continue", "crate",  "do",       "else",   "enum",     "extern", "false", "final",
    "fn",       "for",    "if",       "impl",   "in",       "let",    "loop",  "macro",
    "match",    "mod",    "move",     "mut",    "override", "priv",   "pub",   "ref",
    "return",   "self",   "static",   "struct", "super",    "trait",  "true",  "type",
    "typeof",   "unsafe", "unsized",  "use",    "virtual",  "where",  "while", "yield",
};
}  // namespace

// Halves the range [lo, hi) until it is empty. Capitals and `_` sort before lowercase letters, and
// a word added out of order could be missed.
bool is_refused_word(Str word) {
  std::size_t lo = 0;
  std::size_t hi = sizeof refused_words / sizeof refused_words[0];
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const int order = refused_words[mid].compare(word);
    if (order == 0) return true;
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return false;
}

Result<std::uint32_t> parse_ident(Cursor& c) {
  const Token* t = c.get();
  // A raw identifier skips the word check: `r#type` passes where `type` is refused.
  if (t && t->kind == Kind::ident && (t->raw || !is_refused_word(c.stream().text(*t)))) {
    const std::uint32_t index = c.index();
    c.bump();
    return index;
  }
  // A group is located at its whole span here, unlike for the paren parse.
  if (t && t->kind == Kind::group) return failure(t->span, "expected identifier");
  return expected(c, "identifier");
}

Result<Cursor> parse_parenthesized(Cursor& c) {
  if (c.is_group(Delim::paren)) {
    // Entered before the bump, which steps over the whole group.
    Cursor inner = c.enter();
    c.bump();
    return inner;
  }
  return expected(c, "parentheses");
}

}  // namespace quarn_repr
