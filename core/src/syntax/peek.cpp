// The syntax parser's token tests and cursor steps (see parser.hpp).
#include "syntax/parser.hpp"

namespace quarn_repr::syntax_detail {

void bump(Cursor& c) { c.bump(); }

void bump(Cursor& c, int n) {
  // Each step skips a whole token tree, and stepping at the end of input does nothing, so a large
  // `n` stops there.
  for (int i = 0; i < n; ++i) c.bump();
}

Cursor next(const Cursor& c) { return c.next(); }

bool is_keyword(const Cursor& c, Str word) { return c.is_keyword(word); }

// Only the first colon must be joint: `: :` is two lone colons, not a separator.
bool is_path_sep(const Cursor& c) { return c.is_joint_punct(':') && c.next().is_punct(':'); }

bool is_lone_colon(const Cursor& c) { return c.is_punct(':') && !is_path_sep(c); }

bool is_arrow(const Cursor& c) { return c.is_joint_punct('-') && c.next().is_punct('>'); }

// A lifetime is two tokens, so callers step over it with `bump(c, 2)`.
bool is_lifetime(const Cursor& c) { return c.is_punct('\'') && c.next().is_ident(); }

bool is_literal(const Cursor& c) {
  const Token* t = c.get();
  return t && t->kind == Kind::literal;
}

bool is_bool(const Cursor& c) { return c.is_keyword("true") || c.is_keyword("false"); }

bool is_turbofish(const Cursor& c) { return is_path_sep(c) && c.next().next().is_punct('<'); }

bool is_segment_ident(const Cursor& c) {
  const Token* t = c.get();
  if (!t || t->kind != Kind::ident) return false;
  // Raw identifiers skip the word checks below, so `r#type` can name a segment.
  if (t->raw) return true;
  const Str w = c.stream().text(*t);
  return w == "crate" || w == "self" || w == "super" || w == "Self" || !is_refused_word(w);
}

// After `::` nothing more is checked here; path_segments rejects a missing identifier.
bool is_path_start(const Cursor& c) { return is_segment_ident(c) || is_path_sep(c); }

}  // namespace quarn_repr::syntax_detail
