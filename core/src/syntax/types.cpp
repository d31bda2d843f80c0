// Types, paths, generic arguments and bounds.
#include "syntax/parser.hpp"

namespace quarn_repr::syntax_detail {

// A const generic argument or default: a literal, a negated literal, a block
// or a path.
bool Parser::const_arg(Cursor& c) {
  if (is_literal(c) || is_bool(c) || c.is_group(Delim::brace)) {
    bump(c);
    return true;
  }
  if (c.is_punct('-')) {
    bump(c);
    if (!is_literal(c)) return fail_expected(c, "literal");
    bump(c);
    return true;
  }
  return type(c, false);
}

// At `where`; predicates run up to the body or the `;`.
bool Parser::where_clause(Cursor& c) {
  bump(c);
  while (!c.eof() && !c.is_group(Delim::brace) && !c.is_punct(';')) {
    if (is_lifetime(c)) {
      bump(c, 2);
      if (!is_lone_colon(c)) return fail_expected(c, "`:`");
      bump(c);
      lifetime_bounds(c);
    } else {
      if (is_keyword(c, "for") && next(c).is_punct('<')) {
        bump(c);
        if (!generic_params(c)) return false;
      }
      // The bounded type may be a trait object with bounds of its own:
      // `dyn A + Send: C`.
      if (!type(c, true)) return false;
      if (!is_lone_colon(c)) return fail_expected(c, "`:`");
      bump(c);
      if (!bounds(c, true, false)) return false;
    }
    if (!c.is_punct(',')) break;
    bump(c);
  }
  return true;
}

void Parser::lifetime_bounds(Cursor& c) {
  while (is_lifetime(c)) {
    bump(c, 2);
    if (!c.is_punct('+')) return;
    bump(c);
  }
}

bool starts_bound(const Cursor& c) {
  if (is_lifetime(c) || is_path_start(c) || c.is_group(Delim::paren) ||
      c.is_group(Delim::bracket)) {
    return true;
  }
  if (c.is_punct('?') || c.is_punct('~')) return true;
  return is_keyword(c, "for") || is_keyword(c, "const") || is_keyword(c, "use");
}

// `A + 'b + ?Sized`, a trailing `+` allowed; without `allow_plus` only one.
bool Parser::bounds(Cursor& c, bool allow_plus, bool required) {
  if (required && !starts_bound(c)) return fail_expected(c, "trait bound");
  while (starts_bound(c)) {
    if (!bound(c)) return false;
    if (!allow_plus || !c.is_punct('+')) break;
    bump(c);
  }
  return true;
}

bool Parser::bound(Cursor& c) {
  DepthGuard guard(depth_);
  if (guard.too_deep()) return fail_too_deep(c);
  if (is_lifetime(c)) {
    bump(c, 2);
    return true;
  }
  if (c.is_group(Delim::paren)) {
    Cursor inner = c.enter();
    bump(c);
    if (!bound(inner)) return false;
    if (!inner.eof()) return fail_expected(inner, "`)`");
    return true;
  }
  if (is_keyword(c, "use") && next(c).is_punct('<')) {  // precise capturing
    bump(c);
    return generic_args(c);
  }
  for (;;) {  // modifiers and a binder, in any order
    // One-token modifiers: `?`, `const`, `[const]`, and `async` before a path.
    const bool modifier =
        c.is_punct('?') || is_keyword(c, "const") ||
        (c.is_group(Delim::bracket) && is_keyword(c.enter(), "const") && next(c.enter()).eof()) ||
        (is_keyword(c, "async") && (is_path_start(next(c)) || is_keyword(next(c), "for")));
    if (c.is_punct('~') && is_keyword(next(c), "const")) {
      bump(c, 2);
    } else if (modifier) {
      bump(c);
    } else if (is_keyword(c, "for") && next(c).is_punct('<')) {
      bump(c);
      if (!generic_params(c)) return false;
    } else {
      break;
    }
  }
  if (!is_path_start(c)) return fail_expected(c, "trait bound");
  TypeInfo info;
  return type_path(c, info);
}

// The end of the outermost invisible group that starts at the current token,
// or no_index.
std::uint32_t fragment_end(const Cursor& c) {
  const TokenStream& ts = c.stream();
  std::uint32_t end = no_index;
  for (std::uint32_t k = c.index(); !c.eof() && k > 0; --k) {
    const Token& t = ts[k - 1];
    if (t.kind != Kind::group || t.delim != Delim::none || t.link >= c.scope()) break;
    end = t.link;
  }
  return end;
}

// A type that starts an invisible group (a `$t:ty` fragment) ends with it, as
// in the compiler: `&$t` with `$t` = `dyn A + B` is one reference type.
bool Parser::type(Cursor& c, bool allow_plus, TypeInfo& info) {
  const std::uint32_t end = fragment_end(c);
  if (end == no_index) return unwrapped_type(c, allow_plus, info);
  Cursor inner(c.stream(), c.index(), end, c.stream()[end].span);
  const bool ok = unwrapped_type(inner, true, info);
  // Whatever the group holds beyond one type is read as if unwrapped.
  c = Cursor(c.stream(), inner.index(), c.scope(), c.eof_span());
  return ok;
}

bool Parser::unwrapped_type(Cursor& c, bool allow_plus, TypeInfo& info) {
  DepthGuard guard(depth_);
  if (guard.too_deep()) return fail_too_deep(c);
  info = TypeInfo{};
  if (c.is_group(Delim::paren)) {  // `()`, `(T)`, `(T,)`, `(T, U)`
    Cursor inner = c.enter();
    bump(c);
    if (inner.eof()) return true;
    if (!type(inner, true)) return false;
    if (inner.eof()) {
      if (allow_plus && c.is_punct('+')) {  // `(Tr) + Send`
        bump(c);
        if (!bounds(c, true, false)) return false;
      }
      return true;
    }
    while (!inner.eof()) {
      if (!inner.is_punct(',')) return fail_expected(inner, "`,`");
      bump(inner);
      if (inner.eof()) break;
      if (!type(inner, true)) return false;
    }
    return true;
  }
  if (c.is_group(Delim::bracket)) {  // `[T]`, `[T; N]`
    Cursor inner = c.enter();
    bump(c);
    if (!type(inner, true)) return false;
    if (inner.eof()) return true;
    if (!inner.is_punct(';')) return fail_expected(inner, "`;`");
    bump(inner);
    if (inner.eof()) return fail_expected(inner, "expression");
    return true;  // the length is the rest of the group
  }
  if (c.is_punct('&')) {
    bump(c);
    if (is_lifetime(c)) bump(c, 2);
    if (is_keyword(c, "mut")) bump(c);
    return type(c, false);
  }
  if (c.is_punct('*')) {
    bump(c);
    if (!is_keyword(c, "const") && !is_keyword(c, "mut"))
      return fail_expected(c, "`const` or `mut`");
    bump(c);
    return type(c, false);
  }
  if (c.is_punct('!')) {
    bump(c);
    return true;
  }
  if (c.is_punct('<')) {  // `<T as Tr>::X`
    if (!qself(c)) return false;
    if (!is_path_sep(c)) return fail_expected(c, "`::`");
    bump(c, 2);
    if (!path_segments(c, info)) return false;
    info.single_segment = false;
    return true;
  }
  if (is_keyword(c, "_")) {
    bump(c);
    return true;
  }
  if (is_keyword(c, "fn") || is_keyword(c, "unsafe") || is_keyword(c, "extern")) {
    return fn_pointer(c);
  }
  if (is_keyword(c, "for") && next(c).is_punct('<')) {
    bump(c);
    if (!generic_params(c)) return false;
    if (is_keyword(c, "fn") || is_keyword(c, "unsafe") || is_keyword(c, "extern")) {
      return fn_pointer(c);
    }
    // A bare trait object: `for<'a> Tr<'a> + Send`.
    if (!is_path_start(c)) return fail_expected(c, "type");
    if (!type_path(c, info)) return false;
    info.single_segment = false;
    if (allow_plus && c.is_punct('+')) {
      bump(c);
      if (!bounds(c, true, false)) return false;
    }
    return true;
  }
  if (is_keyword(c, "impl") || (is_keyword(c, "dyn") && !is_path_sep(next(c)))) {
    bump(c);
    return bounds(c, allow_plus, true);
  }
  if (!is_path_start(c)) return fail_expected(c, "type");
  if (!type_path(c, info)) return false;
  if (c.is_punct('!') && next(c).get() && next(c).get()->kind == Kind::group) {  // `m!(..)`
    bump(c, 2);
    info.single_segment = false;
    return true;
  }
  if (allow_plus && c.is_punct('+')) {  // a bare trait object: `Tr + Send`
    bump(c);
    if (!bounds(c, true, false)) return false;
    info.single_segment = false;
  }
  return true;
}

// `unsafe extern "C" fn(A, b: B, ...) -> R`, a binder already read.
bool Parser::fn_pointer(Cursor& c) {
  if (is_keyword(c, "unsafe")) bump(c);
  if (is_keyword(c, "extern")) {
    bump(c);
    if (is_literal(c)) bump(c);
  }
  if (!is_keyword(c, "fn")) return fail_expected(c, "`fn`");
  bump(c);
  if (!c.is_group(Delim::paren)) return fail_expected(c, "parentheses");
  Cursor p = c.enter();
  bump(c);
  while (!p.eof()) {
    if (!attributes(p, nullptr)) return false;
    if (p.is_ident() && is_lone_colon(next(p))) bump(p, 2);  // `name:` or `_:`
    if (p.is_punct('.')) {                                   // variadic `...`
      for (int i = 0; i < 3; ++i) {
        if (!p.is_punct('.')) return fail_expected(p, "`...`");
        bump(p);
      }
    } else {
      if (!type(p, true)) return false;
    }
    if (p.eof()) break;
    if (!p.is_punct(',')) return fail_expected(p, "`,`");
    bump(p);
  }
  if (is_arrow(c)) {
    bump(c, 2);
    if (!type(c, false)) return false;
  }
  return true;
}

// `<T>` or `<T as Tr>`, at `<`.
bool Parser::qself(Cursor& c) {
  bump(c);
  if (!type(c, true)) return false;
  if (is_keyword(c, "as")) {
    bump(c);
    if (!is_path_start(c)) return fail_expected(c, "trait");
    TypeInfo info;
    if (!type_path(c, info)) return false;
  }
  if (!c.is_punct('>')) return fail_expected(c, "`>`");
  bump(c);
  return true;
}

bool Parser::type_path(Cursor& c, TypeInfo& info) {
  bool leading = false;
  if (is_path_sep(c)) {
    leading = true;
    bump(c, 2);
  }
  if (!path_segments(c, info)) return false;
  if (leading) info.single_segment = false;
  return true;
}

// `a::b<T>::C(A) -> R`: segments with generic arguments, `::<` or `<`, and
// the parenthesised `Fn` sugar.
bool Parser::path_segments(Cursor& c, TypeInfo& info) {
  std::uint32_t segments = 0;
  bool sugar = false;
  for (;;) {
    if (!is_segment_ident(c)) return fail_expected(c, "identifier");
    bump(c);
    ++segments;
    if (c.is_punct('<')) {
      if (!generic_args(c)) return false;
    } else if (is_turbofish(c)) {
      bump(c, 2);
      if (!generic_args(c)) return false;
    } else if (c.is_group(Delim::paren)) {
      sugar = true;
      if (!unnamed_fields(c.enter())) return false;
      bump(c);
      if (is_arrow(c)) {
        bump(c, 2);
        if (!type(c, false)) return false;
      }
    }
    if (!is_path_sep(c)) break;
    bump(c, 2);
  }
  info.single_segment = segments == 1 && !sugar;
  return true;
}

// At `<`.
bool Parser::generic_args(Cursor& c) {
  DepthGuard guard(depth_);
  if (guard.too_deep()) return fail_too_deep(c);
  bump(c);
  for (;;) {
    if (c.is_punct('>')) {
      bump(c);
      return true;
    }
    if (!generic_arg(c)) return false;
    if (c.is_punct('>')) continue;
    if (!c.is_punct(',')) return fail_expected(c, "`,` or `>`");
    bump(c);
  }
}

bool Parser::generic_arg(Cursor& c) {
  if (is_lifetime(c)) {
    bump(c, 2);
    return true;
  }
  if (is_literal(c) || is_bool(c) || c.is_punct('-') || c.is_group(Delim::brace)) {
    return const_arg(c);
  }
  TypeInfo info;
  if (!type(c, true, info)) return false;
  if (!info.single_segment) return true;
  if (c.is_punct('=')) {  // `Item = u8`, `N = 3`
    bump(c);
    if (is_literal(c) || is_bool(c) || c.is_punct('-') || c.is_group(Delim::brace)) {
      return const_arg(c);
    }
    if (!type(c, true)) return false;
  } else if (is_lone_colon(c)) {  // `Item: Clone`
    bump(c);
    if (!bounds(c, true, false)) return false;
  }
  return true;
}

}  // namespace quarn_repr::syntax_detail
