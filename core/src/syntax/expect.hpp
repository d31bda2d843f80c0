// `expect`-style reading helpers on a Cursor: each either consumes what it
// expects and advances the cursor, or returns an input error at the offending
// token (or at the cursor's end-of-input location when nothing is left).
#pragma once

#include "base/optional.hpp"
#include "base/str.hpp"
#include "base/string.hpp"
#include "tokens/cursor.hpp"
#include "tokens/result.hpp"

namespace quarn_repr {

// The failure "expected WHAT" at the current token, or "unexpected end of
// input, expected WHAT" at the end-of-input location. For a group the opening
// delimiter's span is used, since that is where the reader stopped.
detail::Boxed expected(const Cursor& c, Str what);

// True for the words the identifier parse refuses (keywords and `_`).
bool is_refused_word(Str word);

// An identifier that is not a refused word; returns its token index.
Result<std::uint32_t> parse_ident(Cursor& c);

// A parenthesised group: consumes it and returns a cursor over its contents
// whose end-of-input location is the closing parenthesis.
Result<Cursor> parse_parenthesized(Cursor& c);

// Records the first delimited group that a sub-parser left before its end, for
// the full-consumption check.
class Leftovers {
 public:
  // Call when done with a group's inner cursor.
  void finish(const Cursor& inner) {
    if (!first_ && !inner.eof()) first_ = inner.span();
  }
  Optional<SpanId> first() const { return first_; }

 private:
  Optional<SpanId> first_;
};

// Runs `sub(cursor, leftovers)` over `c` (whose end-of-input location should
// be the call-site span) and rejects whatever it leaves unread with
// "unexpected token": first inside a group it entered, then after it.
template <class F>
auto parse_all(Cursor c, F&& sub) -> decltype(sub(c, declval<Leftovers&>())) {
  Leftovers leftovers;
  auto result = sub(c, leftovers);
  if (!result) return result;
  if (auto span = leftovers.first()) return failure(*span, "unexpected token");
  if (!c.eof()) return failure(c.span(), "unexpected token");
  return result;
}

}  // namespace quarn_repr
