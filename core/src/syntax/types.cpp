// Types, paths, generic arguments and bounds.
#include "syntax/parser.hpp"

namespace quarn_repr::syntax_detail {

// A const generic argument or default: a literal, a negated literal, a block
// or a path.
Status Parser::const_arg(Cursor& c) {
  if (is_literal(c) || is_bool(c) || c.is_group(Delim::brace)) {
    c.bump();
    return Ok{};
  }
  if (c.is_punct('-')) {
    c.bump();
    if (!is_literal(c)) return expected(c, "literal");
    c.bump();
    return Ok{};
  }
  QUARN_TRY(type(c, false));
  return Ok{};
}

// At `where`; predicates run up to the body or the `;`.
Status Parser::where_clause(Cursor& c) {
  c.bump();
  while (!c.eof() && !c.is_group(Delim::brace) && !c.is_punct(';')) {
    if (is_lifetime(c)) {
      bump(c, 2);
      if (!is_lone_colon(c)) return expected(c, "`:`");
      c.bump();
      lifetime_bounds(c);
    } else {
      if (c.is_keyword("for") && c.next().is_punct('<')) {
        c.bump();
        QUARN_TRY(generic_params(c));
      }
      // The bounded type may be a trait object with bounds of its own:
      // `dyn A + Send: C`.
      QUARN_TRY(type(c, true));
      if (!is_lone_colon(c)) return expected(c, "`:`");
      c.bump();
      QUARN_TRY(bounds(c, true, false));
    }
    if (!c.is_punct(',')) break;
    c.bump();
  }
  return Ok{};
}

void Parser::lifetime_bounds(Cursor& c) {
  while (is_lifetime(c)) {
    bump(c, 2);
    if (!c.is_punct('+')) return;
    c.bump();
  }
}

bool starts_bound(const Cursor& c) {
  if (is_lifetime(c) || is_path_start(c) || c.is_group(Delim::paren) ||
      c.is_group(Delim::bracket)) {
    return true;
  }
  if (c.is_punct('?') || c.is_punct('~')) return true;
  return c.is_keyword("for") || c.is_keyword("const") || c.is_keyword("use");
}

// `A + 'b + ?Sized`, a trailing `+` allowed; without `allow_plus` only one.
Status Parser::bounds(Cursor& c, bool allow_plus, bool required) {
  if (required && !starts_bound(c)) return expected(c, "trait bound");
  while (starts_bound(c)) {
    QUARN_TRY(bound(c));
    if (!allow_plus || !c.is_punct('+')) break;
    c.bump();
  }
  return Ok{};
}

Status Parser::bound(Cursor& c) {
  DepthGuard guard(depth_);
  if (guard.too_deep()) return too_deep(c);
  if (is_lifetime(c)) {
    bump(c, 2);
    return Ok{};
  }
  if (c.is_group(Delim::paren)) {
    Cursor inner = c.enter();
    c.bump();
    QUARN_TRY(bound(inner));
    if (!inner.eof()) return expected(inner, "`)`");
    return Ok{};
  }
  if (c.is_keyword("use") && c.next().is_punct('<')) {  // precise capturing
    c.bump();
    return generic_args(c);
  }
  for (;;) {  // modifiers and a binder, in any order
    // One-token modifiers: `?`, `const`, `[const]`, and `async` before a path.
    const bool modifier =
        c.is_punct('?') || c.is_keyword("const") ||
        (c.is_group(Delim::bracket) && c.enter().is_keyword("const") && c.enter().next().eof()) ||
        (c.is_keyword("async") && (is_path_start(c.next()) || c.next().is_keyword("for")));
    if (c.is_punct('~') && c.next().is_keyword("const")) {
      bump(c, 2);
    } else if (modifier) {
      c.bump();
    } else if (c.is_keyword("for") && c.next().is_punct('<')) {
      c.bump();
      QUARN_TRY(generic_params(c));
    } else {
      break;
    }
  }
  if (!is_path_start(c)) return expected(c, "trait bound");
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
Result<TypeInfo> Parser::type(Cursor& c, bool allow_plus) {
  const std::uint32_t end = fragment_end(c);
  if (end == no_index) return unwrapped_type(c, allow_plus);
  Cursor inner(c.stream(), c.index(), end, c.stream()[end].span);
  auto info = unwrapped_type(inner, true);
  // Whatever the group holds beyond one type is read as if unwrapped.
  c = Cursor(c.stream(), inner.index(), c.scope(), c.eof_span());
  return info;
}

Result<TypeInfo> Parser::unwrapped_type(Cursor& c, bool allow_plus) {
  DepthGuard guard(depth_);
  if (guard.too_deep()) return too_deep(c);
  TypeInfo info;
  if (c.is_group(Delim::paren)) {  // `()`, `(T)`, `(T,)`, `(T, U)`
    Cursor inner = c.enter();
    c.bump();
    if (inner.eof()) return info;
    QUARN_TRY(type(inner, true));
    if (inner.eof()) {
      if (allow_plus && c.is_punct('+')) {  // `(Tr) + Send`
        c.bump();
        QUARN_TRY(bounds(c, true, false));
      }
      return info;
    }
    while (!inner.eof()) {
      if (!inner.is_punct(',')) return expected(inner, "`,`");
      inner.bump();
      if (inner.eof()) break;
      QUARN_TRY(type(inner, true));
    }
    return info;
  }
  if (c.is_group(Delim::bracket)) {  // `[T]`, `[T; N]`
    Cursor inner = c.enter();
    c.bump();
    QUARN_TRY(type(inner, true));
    if (inner.eof()) return info;
    if (!inner.is_punct(';')) return expected(inner, "`;`");
    inner.bump();
    if (inner.eof()) return expected(inner, "expression");
    return info;  // the length is the rest of the group
  }
  if (c.is_punct('&')) {
    c.bump();
    if (is_lifetime(c)) bump(c, 2);
    if (c.is_keyword("mut")) c.bump();
    QUARN_TRY(type(c, false));
    return info;
  }
  if (c.is_punct('*')) {
    c.bump();
    if (!c.is_keyword("const") && !c.is_keyword("mut")) return expected(c, "`const` or `mut`");
    c.bump();
    QUARN_TRY(type(c, false));
    return info;
  }
  if (c.is_punct('!')) {
    c.bump();
    return info;
  }
  if (c.is_punct('<')) {  // `<T as Tr>::X`
    QUARN_TRY(qself(c));
    if (!is_path_sep(c)) return expected(c, "`::`");
    bump(c, 2);
    QUARN_TRY(path_segments(c, info));
    info.single_segment = false;
    return info;
  }
  if (c.is_keyword("_")) {
    c.bump();
    return info;
  }
  if (c.is_keyword("fn") || c.is_keyword("unsafe") || c.is_keyword("extern")) {
    QUARN_TRY(fn_pointer(c));
    return info;
  }
  if (c.is_keyword("for") && c.next().is_punct('<')) {
    c.bump();
    QUARN_TRY(generic_params(c));
    if (c.is_keyword("fn") || c.is_keyword("unsafe") || c.is_keyword("extern")) {
      QUARN_TRY(fn_pointer(c));
      return info;
    }
    // A bare trait object: `for<'a> Tr<'a> + Send`.
    if (!is_path_start(c)) return expected(c, "type");
    QUARN_TRY(type_path(c, info));
    info.single_segment = false;
    if (allow_plus && c.is_punct('+')) {
      c.bump();
      QUARN_TRY(bounds(c, true, false));
    }
    return info;
  }
  if (c.is_keyword("impl") || (c.is_keyword("dyn") && !is_path_sep(c.next()))) {
    c.bump();
    QUARN_TRY(bounds(c, allow_plus, true));
    return info;
  }
  if (!is_path_start(c)) return expected(c, "type");
  QUARN_TRY(type_path(c, info));
  if (c.is_punct('!') && c.next().get() && c.next().get()->kind == Kind::group) {  // `m!(..)`
    bump(c, 2);
    info.single_segment = false;
    return info;
  }
  if (allow_plus && c.is_punct('+')) {  // a bare trait object: `Tr + Send`
    c.bump();
    QUARN_TRY(bounds(c, true, false));
    info.single_segment = false;
  }
  return info;
}

// `unsafe extern "C" fn(A, b: B, ...) -> R`, a binder already read.
Status Parser::fn_pointer(Cursor& c) {
  if (c.is_keyword("unsafe")) c.bump();
  if (c.is_keyword("extern")) {
    c.bump();
    if (is_literal(c)) c.bump();
  }
  if (!c.is_keyword("fn")) return expected(c, "`fn`");
  c.bump();
  QUARN_TRY_ASSIGN(Cursor p, parse_parenthesized(c));
  while (!p.eof()) {
    QUARN_TRY(attributes(p, nullptr));
    if (p.is_ident() && is_lone_colon(p.next())) bump(p, 2);  // `name:` or `_:`
    if (p.is_punct('.')) {                                    // variadic `...`
      for (int i = 0; i < 3; ++i) {
        if (!p.is_punct('.')) return expected(p, "`...`");
        p.bump();
      }
    } else {
      QUARN_TRY(type(p, true));
    }
    if (p.eof()) break;
    if (!p.is_punct(',')) return expected(p, "`,`");
    p.bump();
  }
  if (is_arrow(c)) {
    bump(c, 2);
    QUARN_TRY(type(c, false));
  }
  return Ok{};
}

// `<T>` or `<T as Tr>`, at `<`.
Status Parser::qself(Cursor& c) {
  c.bump();
  QUARN_TRY(type(c, true));
  if (c.is_keyword("as")) {
    c.bump();
    if (!is_path_start(c)) return expected(c, "trait");
    TypeInfo info;
    QUARN_TRY(type_path(c, info));
  }
  if (!c.is_punct('>')) return expected(c, "`>`");
  c.bump();
  return Ok{};
}

Status Parser::type_path(Cursor& c, TypeInfo& info) {
  bool leading = false;
  if (is_path_sep(c)) {
    leading = true;
    bump(c, 2);
  }
  QUARN_TRY(path_segments(c, info));
  if (leading) info.single_segment = false;
  return Ok{};
}

// `a::b<T>::C(A) -> R`: segments with generic arguments, `::<` or `<`, and
// the parenthesised `Fn` sugar.
Status Parser::path_segments(Cursor& c, TypeInfo& info) {
  std::uint32_t segments = 0;
  bool sugar = false;
  for (;;) {
    if (!is_segment_ident(c)) return expected(c, "identifier");
    c.bump();
    ++segments;
    if (c.is_punct('<')) {
      QUARN_TRY(generic_args(c));
    } else if (is_turbofish(c)) {
      bump(c, 2);
      QUARN_TRY(generic_args(c));
    } else if (c.is_group(Delim::paren)) {
      sugar = true;
      QUARN_TRY(unnamed_fields(c.enter()));
      c.bump();
      if (is_arrow(c)) {
        bump(c, 2);
        QUARN_TRY(type(c, false));
      }
    }
    if (!is_path_sep(c)) break;
    bump(c, 2);
  }
  info.single_segment = segments == 1 && !sugar;
  return Ok{};
}

// At `<`.
Status Parser::generic_args(Cursor& c) {
  DepthGuard guard(depth_);
  if (guard.too_deep()) return too_deep(c);
  c.bump();
  for (;;) {
    if (c.is_punct('>')) {
      c.bump();
      return Ok{};
    }
    QUARN_TRY(generic_arg(c));
    if (c.is_punct('>')) continue;
    if (!c.is_punct(',')) return expected(c, "`,` or `>`");
    c.bump();
  }
}

Status Parser::generic_arg(Cursor& c) {
  if (is_lifetime(c)) {
    bump(c, 2);
    return Ok{};
  }
  if (is_literal(c) || is_bool(c) || c.is_punct('-') || c.is_group(Delim::brace)) {
    return const_arg(c);
  }
  QUARN_TRY_ASSIGN(const TypeInfo info, type(c, true));
  if (!info.single_segment) return Ok{};
  if (c.is_punct('=')) {  // `Item = u8`, `N = 3`
    c.bump();
    if (is_literal(c) || is_bool(c) || c.is_punct('-') || c.is_group(Delim::brace)) {
      return const_arg(c);
    }
    QUARN_TRY(type(c, true));
  } else if (is_lone_colon(c)) {  // `Item: Clone`
    c.bump();
    QUARN_TRY(bounds(c, true, false));
  }
  return Ok{};
}

}  // namespace quarn_repr::syntax_detail
