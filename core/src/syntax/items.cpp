// Items, attributes, visibility, fields, variants, discriminants and meta
// items; the public entry points.
#include "syntax/parser.hpp"
#include "syntax/syntax.hpp"
#include "tokens/operators.hpp"

namespace quarn_repr {

namespace syntax_detail {

bool Parser::fail(Error&& error) {
  error_ = move(error);
  return false;
}

bool Parser::fail_expected(const Cursor& c, Str what) { return fail(expected(c, what)); }

bool Parser::fail_too_deep(const Cursor& c) {
  return fail(Error::at(c.span(), "too deeply nested"));
}

bool Parser::ident(Cursor& c, std::uint32_t& index) {
  auto result = parse_ident(c);
  if (!result) return fail(move(result).error());
  index = *result;
  return true;
}

// A path whose segments may be any identifier, keywords included, with no
// generic arguments: attribute and meta paths, `pub(in path)`.
bool Parser::any_path(Cursor& c, Path& path) {
  path = Path{};
  if (is_path_sep(c)) {
    path.leading_colon = true;
    bump(c, 2);
  }
  for (;;) {
    if (!c.is_ident()) return fail_expected(c, "identifier");
    if (path.segments == 0) path.first = c.index();
    ++path.segments;
    bump(c);
    if (!is_path_sep(c)) return true;
    bump(c, 2);
  }
}

bool Parser::attributes(Cursor& c, Vec<Attribute>* out) {
  while (c.is_punct('#')) {
    Attribute attr;
    attr.pound = c.get()->span;
    bump(c);
    if (!c.is_group(Delim::bracket)) return fail_expected(c, "square brackets");
    Cursor inner = c.enter();
    bump(c);
    if (!any_path(inner, attr.path)) return false;
    attr.rest = Cursor(c.stream(), inner.index(), inner.scope(), call_site);
    if (out) out->push_back(attr);
  }
  return true;
}

// `pub (T, U)` in a tuple field is `pub` and a tuple type: only a group of
// exactly `crate`, `self` or `super`, or one starting with `in`, restricts.
bool Parser::visibility(Cursor& c) {
  if (!is_keyword(c, "pub")) return true;
  bump(c);
  if (!c.is_group(Delim::paren)) return true;
  Cursor inner = c.enter();
  if (is_keyword(inner, "crate") || is_keyword(inner, "self") || is_keyword(inner, "super")) {
    if (next(inner).eof()) bump(c);
    return true;
  }
  if (!is_keyword(inner, "in")) return true;
  bump(inner);
  Path path;
  if (!any_path(inner, path)) return false;
  if (!inner.eof()) return fail_expected(inner, "`)`");
  bump(c);
  return true;
}

// At `<`; counts the parameters.
bool Parser::generic_params(Cursor& c, std::uint32_t& count) {
  DepthGuard guard(depth_);
  if (guard.too_deep()) return fail_too_deep(c);
  bump(c);
  count = 0;
  for (;;) {
    if (c.is_punct('>')) {
      bump(c);
      return true;
    }
    if (!attributes(c, nullptr)) return false;
    if (is_lifetime(c)) {
      bump(c, 2);
      if (is_lone_colon(c)) {
        bump(c);
        lifetime_bounds(c);
      }
    } else if (is_keyword(c, "const")) {
      bump(c);
      if (!ident(c)) return false;
      if (!is_lone_colon(c)) return fail_expected(c, "`:`");
      bump(c);
      if (!type(c, false)) return false;
      if (c.is_punct('=')) {
        bump(c);
        if (!const_arg(c)) return false;
      }
    } else if (c.is_ident()) {
      if (!ident(c)) return false;
      if (is_lone_colon(c)) {
        bump(c);
        if (!bounds(c, true, false)) return false;
      }
      if (c.is_punct('=')) {
        bump(c);
        if (!type(c, true)) return false;
      }
    } else {
      return fail_expected(c, "one of: lifetime, identifier, `const`");
    }
    ++count;
    if (c.is_punct('>')) continue;
    if (!c.is_punct(',')) return fail_expected(c, "`,` or `>`");
    bump(c);
  }
}

// The contents of `{...}`: `attrs vis name: Type`, comma separated.
bool Parser::named_fields(Cursor c) {
  while (!c.eof()) {
    if (!attributes(c, nullptr)) return false;
    if (!visibility(c)) return false;
    if (!ident(c)) return false;
    if (!is_lone_colon(c)) return fail_expected(c, "`:`");
    bump(c);
    if (!type(c, true)) return false;
    if (c.is_punct('=')) {  // a default field value
      bump(c);
      if (!expression(c)) return false;
    }
    if (c.eof()) break;
    if (!c.is_punct(',')) return fail_expected(c, "`,`");
    bump(c);
  }
  return true;
}

// The contents of `(...)`: `attrs vis Type`, comma separated; also the
// parameters of `Fn(A, B)` sugar.
bool Parser::unnamed_fields(Cursor c) {
  while (!c.eof()) {
    if (!attributes(c, nullptr)) return false;
    if (!visibility(c)) return false;
    if (!type(c, true)) return false;
    if (c.eof()) break;
    if (!c.is_punct(',')) return fail_expected(c, "`,`");
    bump(c);
  }
  return true;
}

bool Parser::variants(Cursor c, DeriveInput& out) {
  while (!c.eof()) {
    VariantSyntax v;
    v.attrs_begin = static_cast<std::uint32_t>(out.attrs.size());
    if (!attributes(c, &out.attrs)) return false;
    v.attrs_end = static_cast<std::uint32_t>(out.attrs.size());
    if (!visibility(c)) return false;
    if (!ident(c, v.ident)) return false;
    if (c.is_group(Delim::brace)) {
      v.fields = FieldsKind::named;
      if (!named_fields(c.enter())) return false;
      bump(c);
    } else if (c.is_group(Delim::paren)) {
      v.fields = FieldsKind::unnamed;
      if (!unnamed_fields(c.enter())) return false;
      bump(c);
    }
    if (c.is_punct('=')) {
      v.has_discriminant = true;
      bump(c);
      if (!expression(c)) return false;
    }
    out.variants.push_back(v);
    if (c.eof()) break;
    if (!c.is_punct(',')) return fail_expected(c, "`,`");
    bump(c);
  }
  return true;
}

// Keywords after which an expression still expects an operand.
bool keeps_operand(Str w) {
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
int operator_length(const Cursor& c) {
  char text[max_operator_length] = {};
  std::size_t n = 0;
  for (Cursor k = c; n < max_operator_length; bump(k)) {
    const Token* t = k.get();
    if (!t || t->kind != Kind::punct || t->ch == ',') break;
    text[n++] = t->ch;
    if (t->spacing != Spacing::joint) break;
  }
  const std::size_t length = quarn_repr::operator_length({text, n});
  return length > 1 ? static_cast<int>(length) : 1;
}

// Finds the end of an expression: the next `,` outside any group, or the end.
// Group contents are opaque; what needs care is the commas that stand outside
// groups in generic arguments (`f::<A, B>()`, `<T as Tr<A, B>>::X`, `x as
// S<A, B>`) and closure parameters (`|a, b| 0`), while `<` and `|` after an
// operand are operators.
bool Parser::expression(Cursor& c) {
  if (c.eof() || c.is_punct(',')) return fail_expected(c, "expression");
  bool operand = true;  // whether an operand comes next
  while (!c.eof() && !c.is_punct(',')) {
    const Token& t = *c.get();
    if (is_turbofish(c)) {
      bump(c, 2);
      if (!generic_args(c)) return false;
      operand = false;
      continue;
    }
    switch (t.kind) {
      case Kind::ident:
        if (is_keyword(c, "as")) {
          bump(c);
          if (!type(c, false)) return false;
          operand = false;
        } else if (is_keyword(c, "for") && next(c).is_punct('<')) {  // a closure binder
          bump(c);
          if (!generic_params(c)) return false;
          operand = true;
        } else {
          operand = !t.raw && keeps_operand(c.stream().text(t));
          bump(c);
        }
        break;
      case Kind::punct:
        if (!operand) {
          if (t.ch == '?') {
            bump(c);
          } else {
            bump(c, operator_length(c));
            operand = true;
          }
        } else if (t.ch == '<') {
          if (!qself(c)) return false;
          operand = false;
        } else if (t.ch == '|') {
          bump(c);
          if (!closure_params(c)) return false;
        } else if (is_lifetime(c)) {  // a label
          bump(c, 2);
          operand = false;
        } else {
          bump(c);  // a prefix operator
        }
        break;
      default:  // literals and groups
        bump(c);
        operand = false;
        break;
    }
  }
  return true;
}

// After the opening `|`: patterns with optional types, up to the closing `|`,
// then an optional return type.
bool Parser::closure_params(Cursor& c) {
  while (!c.eof()) {
    if (c.is_punct('|')) {
      bump(c);
      if (is_arrow(c)) {
        bump(c, 2);
        if (!type(c, false)) return false;
      }
      return true;
    }
    if (is_lone_colon(c)) {
      bump(c);
      if (!type(c, false)) return false;
    } else if (is_turbofish(c)) {
      bump(c, 2);
      if (!generic_args(c)) return false;
    } else {
      bump(c);
    }
  }
  return fail_expected(c, "`|`");
}

bool Parser::item(Cursor& c, DeriveInput& out) {
  if (!attributes(c, &out.attrs)) return false;
  out.item_attrs = static_cast<std::uint32_t>(out.attrs.size());
  if (!visibility(c)) return false;
  if (is_keyword(c, "struct")) {
    out.kind = ItemKind::struct_item;
  } else if (is_keyword(c, "enum")) {
    out.kind = ItemKind::enum_item;
  } else if (is_keyword(c, "union")) {
    out.kind = ItemKind::union_item;
  } else {
    return fail_expected(c, "one of: `struct`, `enum`, `union`");
  }
  bump(c);
  if (!ident(c, out.ident)) return false;
  if (c.is_punct('<') && !generic_params(c, out.generic_params)) return false;
  if (out.kind == ItemKind::struct_item && c.is_group(Delim::paren)) {
    if (!unnamed_fields(c.enter())) return false;
    bump(c);
    if (is_keyword(c, "where")) {
      out.has_where = true;
      if (!where_clause(c)) return false;
    }
    if (!c.is_punct(';')) return fail_expected(c, "`;`");
    bump(c);
    return true;
  }
  const bool had_where = is_keyword(c, "where");
  if (had_where) {
    out.has_where = true;
    if (!where_clause(c)) return false;
  }
  if (out.kind == ItemKind::struct_item && c.is_punct(';')) {
    bump(c);
    return true;
  }
  if (!c.is_group(Delim::brace)) {
    if (out.kind != ItemKind::struct_item) return fail_expected(c, "curly braces");
    return fail_expected(c, had_where ? "one of: curly braces, `;`"
                                      : "one of: `where`, parentheses, curly braces, `;`");
  }
  Cursor body = c.enter();
  bump(c);
  if (out.kind == ItemKind::enum_item) {
    if (!variants(body, out)) return false;
  } else {
    if (!named_fields(body)) return false;
  }
  return true;
}

// --- meta items -------------------------------------------------------------

bool is_meta_literal(const Cursor& c) {
  return is_literal(c) || is_bool(c) || (c.is_punct('-') && is_literal(next(c)));
}

// Consumes a literal (a negated one included); returns the literal token.
std::uint32_t take_literal(Cursor& c) {
  if (c.is_punct('-')) bump(c);
  const std::uint32_t index = c.index();
  bump(c);
  return index;
}

// The contents of a meta list: nested items, comma separated.
bool Parser::meta_list(Cursor c, Meta& meta, std::uint32_t depth) {
  if (depth > max_depth) return fail_too_deep(c);
  while (!c.eof()) {
    const std::size_t at = meta.items.size();
    if (!meta.items.emplace_back()) return fail(Error::at(c.span(), "out of memory"));
    if (is_meta_literal(c)) {
      meta.items[at].shape = MetaShape::literal;
      meta.items[at].value = take_literal(c);
    } else {
      if (!c.is_ident() && !is_path_sep(c)) return fail_expected(c, "identifier or literal");
      if (!any_path(c, meta.items[at].path)) return false;
      if (!meta_after_path(c, meta, at, depth)) return false;
    }
    meta.items[at].subtree_end = static_cast<std::uint32_t>(meta.items.size());
    if (c.eof()) break;
    if (!c.is_punct(',')) return fail_expected(c, "`,`");
    bump(c);
  }
  return true;
}

// What follows a meta path: nothing, `(list)` or `= literal`. Anything else
// is left for the caller.
bool Parser::meta_after_path(Cursor& c, Meta& meta, std::size_t at, std::uint32_t depth) {
  if (c.is_group(Delim::paren)) {
    meta.items[at].shape = MetaShape::list;
    Cursor inner = c.enter();
    bump(c);
    return meta_list(inner, meta, depth + 1);
  }
  if (c.is_punct('=')) {
    meta.items[at].shape = MetaShape::name_value;
    bump(c);
    if (!is_meta_literal(c)) return fail_expected(c, "literal");
    meta.items[at].value = take_literal(c);
    return true;
  }
  meta.items[at].shape = MetaShape::path;
  return true;
}

}  // namespace syntax_detail

using syntax_detail::Parser;

bool path_is(const TokenStream& ts, const Path& path, Str word) {
  if (path.leading_colon || path.segments != 1 || path.has_generic_args) return false;
  if (path.first == no_index || path.first >= ts.size()) return false;
  const Token& t = ts[path.first];
  return t.kind == Kind::ident && !t.raw && ts.text(t) == word;
}

Result<DeriveInput> parse_derive_input(Cursor& c) {
  Parser parser;
  DeriveInput out;
  if (!parser.item(c, out)) return move(parser.error());
  return out;
}

Result<Meta> parse_meta(const Attribute& attr) {
  Meta meta;
  if (!meta.items.emplace_back()) return Error::at(attr.rest.span(), "out of memory");
  meta.items[0].path = attr.path;
  Cursor c = attr.rest;
  if (!c.eof() && !c.is_group(Delim::paren) && !c.is_punct('=')) {
    return expected(c, "parentheses or `=`");
  }
  Parser parser;
  if (!parser.meta_after_path(c, meta, 0, 1)) return move(parser.error());
  if (!c.eof()) return Error::at(c.span(), "unexpected token");
  meta.items[0].subtree_end = static_cast<std::uint32_t>(meta.items.size());
  return meta;
}

}  // namespace quarn_repr