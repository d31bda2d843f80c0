// The syntax parser's internals, shared by its translation units: token
// tests, the recursion limit and the recursive-descent Parser.
#pragma once

#include <cstddef>

#include "base/meta.hpp"
#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"
#include "tokens/operators.hpp"
#include "tokens/result.hpp"

namespace quarn_repr::syntax_detail {

// --- token tests ------------------------------------------------------------

inline bool is_path_sep(const Cursor& c) { return c.is_joint_punct(':') && c.next().is_punct(':'); }
inline bool is_lone_colon(const Cursor& c) { return c.is_punct(':') && !is_path_sep(c); }
inline bool is_arrow(const Cursor& c) { return c.is_joint_punct('-') && c.next().is_punct('>'); }
inline bool is_lifetime(const Cursor& c) { return c.is_punct('\'') && c.next().is_ident(); }
inline bool is_literal(const Cursor& c) {
  const Token* t = c.get();
  return t && t->kind == Kind::literal;
}
inline bool is_bool(const Cursor& c) { return c.is_keyword("true") || c.is_keyword("false"); }
inline bool is_turbofish(const Cursor& c) {
  return is_path_sep(c) && c.next().next().is_punct('<');
}

inline void bump(Cursor& c, int n) {
  for (int i = 0; i < n; ++i) c.bump();
}

// An identifier that may name a path segment: any non-keyword, and the
// keywords that start paths.
inline bool is_segment_ident(const Cursor& c) {
  const Token* t = c.get();
  if (!t || t->kind != Kind::ident) return false;
  if (t->raw) return true;
  const Str w = c.stream().text(*t);
  return w == "crate" || w == "self" || w == "super" || w == "Self" || !is_refused_word(w);
}

inline bool is_path_start(const Cursor& c) { return is_segment_ident(c) || is_path_sep(c); }

// Keywords after which an expression still expects an operand.
inline bool keeps_operand(Str w) {
  static constexpr Str words[] = {"async",  "become", "box",  "break", "const",  "do",
                                  "else",   "for",    "if",   "in",    "let",    "loop",
                                  "match",  "move",   "mut",  "ref",   "return", "static",
                                  "unsafe", "while",  "yield"};
  for (Str k : words) {
    if (k == w) return true;
  }
  return false;
}

// Length in tokens of the operator at `c` when it follows an operand: the
// longest compound operator its joint punctuation spells, else one.
inline int operator_length(const Cursor& c) {
  char text[max_operator_length] = {};
  std::size_t n = 0;
  for (Cursor k = c; n < max_operator_length; k.bump()) {
    const Token* t = k.get();
    if (!t || t->kind != Kind::punct || t->ch == ',') break;
    text[n++] = t->ch;
    if (t->spacing != Spacing::joint) break;
  }
  const std::size_t length = quarn_repr::operator_length({text, n});
  return length > 1 ? static_cast<int>(length) : 1;
}

// How deep the parser recurses: one level per type, generic argument or
// parameter list, bound and meta list inside another (`Option<` costs two).
// rustc reads deeper, but the parser runs on the compiler's own thread: 8 MiB,
// of which about 7.4 MiB are free when a derive is called. A level costs at
// most about 1.7 KB of stack in an optimised build (clang; g++ -O1: 600 B),
// so this stays under 2 MiB. Deeper input is an input error.
inline constexpr std::uint32_t max_depth = 1024;

// Counts one level of recursion for as long as it lives.
class DepthGuard {
 public:
  explicit DepthGuard(std::uint32_t& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool too_deep() const { return depth_ > max_depth; }

 private:
  std::uint32_t& depth_;
};

inline Error too_deep(const Cursor& c) { return Error::at(c.span(), "too deeply nested"); }

// A path whose segments may be any identifier, keywords included, with no
// generic arguments: attribute and meta paths, `pub(in path)`.
inline Status any_path(Cursor& c, Path& path) {
  path = Path{};
  if (is_path_sep(c)) {
    path.leading_colon = true;
    bump(c, 2);
  }
  for (;;) {
    if (!c.is_ident()) return expected(c, "identifier");
    if (path.segments == 0) path.first = c.index();
    ++path.segments;
    c.bump();
    if (!is_path_sep(c)) return Ok{};
    bump(c, 2);
  }
}

// What a caller needs to know about a type it parsed.
struct TypeInfo {
  // A path of one identifier segment, possibly with `<...>`: in generic
  // arguments it may name an associated type binding or constraint.
  bool single_segment = false;
};

class Parser {
 public:
  Result<DeriveInput> item(Cursor& c);

 private:
  Status attributes(Cursor& c, Vec<Attribute>* out);
  Status visibility(Cursor& c);
  Result<std::uint32_t> generic_params(Cursor& c);
  Status const_arg(Cursor& c);
  Status where_clause(Cursor& c);
  void lifetime_bounds(Cursor& c);
  Status bounds(Cursor& c, bool allow_plus, bool required);
  Status bound(Cursor& c);
  Result<TypeInfo> type(Cursor& c, bool allow_plus);
  Result<TypeInfo> unwrapped_type(Cursor& c, bool allow_plus);
  Status fn_pointer(Cursor& c);
  Status qself(Cursor& c);
  Status type_path(Cursor& c, TypeInfo& info);
  Status path_segments(Cursor& c, TypeInfo& info);
  Status generic_args(Cursor& c);
  Status generic_arg(Cursor& c);
  Status named_fields(Cursor c);
  Status unnamed_fields(Cursor c);
  Status variants(Cursor c, DeriveInput& out);
  Status expression(Cursor& c);
  Status closure_params(Cursor& c);

  std::uint32_t depth_ = 0;
};

}  // namespace quarn_repr::syntax_detail
