// The syntax parser's internals, shared by its translation units: token
// tests, the recursion limit and the recursive-descent Parser.
#pragma once

#include <cstddef>

#include "base/meta.hpp"
#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"
#include "tokens/result.hpp"

namespace quarn_repr::syntax_detail {

// --- token tests and steps --------------------------------------------------
// Out of line (peek.cpp), with the cursor's own steps and keyword test
// wrapped: inlined at each of the parser's few hundred call sites, their
// loops and text compares were most of its compile time, where a call costs
// its run time next to nothing. Marked so that a unity build that puts
// peek.cpp beside the parser does not inline them after all.

#if defined(_MSC_VER) && !defined(__clang__)
#define QUARN_SYNTAX_NOINLINE __declspec(noinline)
#define QUARN_SYNTAX_COLD __declspec(noinline)
#else
#define QUARN_SYNTAX_NOINLINE __attribute__((noinline))
#define QUARN_SYNTAX_COLD __attribute__((noinline, cold))
#endif

QUARN_SYNTAX_NOINLINE void bump(Cursor& c);
QUARN_SYNTAX_NOINLINE void bump(Cursor& c, int n);
QUARN_SYNTAX_NOINLINE Cursor next(const Cursor& c);
QUARN_SYNTAX_NOINLINE bool is_keyword(const Cursor& c, Str word);

QUARN_SYNTAX_NOINLINE bool is_path_sep(const Cursor& c);
QUARN_SYNTAX_NOINLINE bool is_lone_colon(const Cursor& c);
QUARN_SYNTAX_NOINLINE bool is_arrow(const Cursor& c);
QUARN_SYNTAX_NOINLINE bool is_lifetime(const Cursor& c);
QUARN_SYNTAX_NOINLINE bool is_literal(const Cursor& c);
QUARN_SYNTAX_NOINLINE bool is_bool(const Cursor& c);
QUARN_SYNTAX_NOINLINE bool is_turbofish(const Cursor& c);
// An identifier that may name a path segment: any non-keyword, and the
// keywords that start paths.
QUARN_SYNTAX_NOINLINE bool is_segment_ident(const Cursor& c);
QUARN_SYNTAX_NOINLINE bool is_path_start(const Cursor& c);

// How deep the parser recurses: one level per type, generic argument or
// parameter list, bound and meta list inside another (`Option<` costs two).
// rustc reads deeper, but the parser runs on the compiler's own thread: 8 MiB,
// of which about 7.4 MiB are free when a derive is called. Measured on the
// costliest shape, `Fn` sugar (`F(F(..))`), a level takes at most about 550 B
// of stack as build.rs compiles it (g++ -O1; clang -O1: 370 B; either at -O2
// or -Os: under 370 B) and 1.2 KB unoptimised, so the limit stays under
// 1.3 MiB even with -O0 in CXXFLAGS. Deeper input is an input error.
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

// What a caller needs to know about a type it parsed.
struct TypeInfo {
  // A path of one identifier segment, possibly with `<...>`: in generic
  // arguments it may name an associated type binding or constraint.
  bool single_segment = false;
};

// The methods return false on malformed input, with the error kept for
// take_error().
// Errors are kept here rather than passed up in a Result at every level:
// the first one ends the parse, and a plain bool keeps each of the many
// checks a test and a branch, where a Result would cost every call site a
// move and a destructor to compile and to run.
class Parser {
 public:
  bool item(Cursor& c, DeriveInput& out);
  bool meta_after_path(Cursor& c, Meta& meta, std::size_t at, std::uint32_t depth);
  detail::Boxed take_error() { return move(error_).pass(); }

 private:
  // Each records the error and returns false; out of line, so that a failure
  // site is one call.
  QUARN_SYNTAX_COLD bool fail(detail::Boxed error);
  QUARN_SYNTAX_COLD bool fail_expected(const Cursor& c, Str what);
  QUARN_SYNTAX_COLD bool fail_too_deep(const Cursor& c);
  // parse_ident, its error recorded.
  bool ident(Cursor& c, std::uint32_t& index);
  bool ident(Cursor& c) {
    std::uint32_t index = 0;
    return ident(c, index);
  }

  bool any_path(Cursor& c, Path& path);
  bool attributes(Cursor& c, Vec<Attribute>* out);
  // A field's attributes, noting a `#[quarn(..)]` among them.
  bool field_attributes(Cursor& c, FieldSyntax& field);
  bool visibility(Cursor& c);
  bool generic_params(Cursor& c, std::uint32_t& count);
  bool generic_params(Cursor& c) {
    std::uint32_t count = 0;
    return generic_params(c, count);
  }
  bool const_arg(Cursor& c);
  bool where_clause(Cursor& c);
  void lifetime_bounds(Cursor& c);
  bool bounds(Cursor& c, bool allow_plus, bool required);
  bool bound(Cursor& c);
  bool type(Cursor& c, bool allow_plus, TypeInfo& info);
  bool type(Cursor& c, bool allow_plus) {
    TypeInfo info;
    return type(c, allow_plus, info);
  }
  bool unwrapped_type(Cursor& c, bool allow_plus, TypeInfo& info);
  bool fn_pointer(Cursor& c);
  bool qself(Cursor& c);
  bool type_path(Cursor& c, TypeInfo& info);
  bool path_segments(Cursor& c, TypeInfo& info);
  bool generic_args(Cursor& c);
  bool generic_arg(Cursor& c);
  // `out`, when given, records the fields as those of variant `variant`.
  bool named_fields(Cursor c, DeriveInput* out = nullptr, std::uint32_t variant = 0);
  // `v`, when given, records the field count, and `out` the fields.
  bool unnamed_fields(Cursor c, VariantSyntax* v = nullptr, DeriveInput* out = nullptr,
                      std::uint32_t variant = 0);
  bool variants(Cursor c, DeriveInput& out);
  bool expression(Cursor& c);
  bool closure_params(Cursor& c);
  bool meta_list(Cursor c, Meta& meta, std::uint32_t depth);

  std::uint32_t depth_ = 0;
  Status error_ = Ok{};
};

}  // namespace quarn_repr::syntax_detail
