// Items, attributes, visibility, fields, variants, discriminants and meta
// items; the public entry points.
#include "syntax/parser.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

namespace syntax_detail {

Status Parser::attributes(Cursor& c, Vec<Attribute>* out) {
  while (c.is_punct('#')) {
    Attribute attr;
    attr.pound = c.get()->span;
    c.bump();
    if (!c.is_group(Delim::bracket)) return expected(c, "square brackets");
    Cursor inner = c.enter();
    c.bump();
    QUARN_TRY(any_path(inner, attr.path));
    attr.rest = Cursor(c.stream(), inner.index(), inner.scope(), call_site);
    if (out) out->push_back(attr);
  }
  return Ok{};
}

// `pub (T, U)` in a tuple field is `pub` and a tuple type: only a group of
// exactly `crate`, `self` or `super`, or one starting with `in`, restricts.
Status Parser::visibility(Cursor& c) {
  if (!c.is_keyword("pub")) return Ok{};
  c.bump();
  if (!c.is_group(Delim::paren)) return Ok{};
  Cursor inner = c.enter();
  if (inner.is_keyword("crate") || inner.is_keyword("self") || inner.is_keyword("super")) {
    if (inner.next().eof()) c.bump();
    return Ok{};
  }
  if (!inner.is_keyword("in")) return Ok{};
  inner.bump();
  Path path;
  QUARN_TRY(any_path(inner, path));
  if (!inner.eof()) return expected(inner, "`)`");
  c.bump();
  return Ok{};
}

// At `<`; returns the number of parameters.
Result<std::uint32_t> Parser::generic_params(Cursor& c) {
  DepthGuard guard(depth_);
  if (guard.too_deep()) return too_deep(c);
  c.bump();
  std::uint32_t count = 0;
  for (;;) {
    if (c.is_punct('>')) {
      c.bump();
      return count;
    }
    QUARN_TRY(attributes(c, nullptr));
    if (is_lifetime(c)) {
      bump(c, 2);
      if (is_lone_colon(c)) {
        c.bump();
        lifetime_bounds(c);
      }
    } else if (c.is_keyword("const")) {
      c.bump();
      QUARN_TRY(parse_ident(c));
      if (!is_lone_colon(c)) return expected(c, "`:`");
      c.bump();
      QUARN_TRY(type(c, false));
      if (c.is_punct('=')) {
        c.bump();
        QUARN_TRY(const_arg(c));
      }
    } else if (c.is_ident()) {
      QUARN_TRY(parse_ident(c));
      if (is_lone_colon(c)) {
        c.bump();
        QUARN_TRY(bounds(c, true, false));
      }
      if (c.is_punct('=')) {
        c.bump();
        QUARN_TRY(type(c, true));
      }
    } else {
      return expected(c, "one of: lifetime, identifier, `const`");
    }
    ++count;
    if (c.is_punct('>')) continue;
    if (!c.is_punct(',')) return expected(c, "`,` or `>`");
    c.bump();
  }
}

// The contents of `{...}`: `attrs vis name: Type`, comma separated.
Status Parser::named_fields(Cursor c) {
  while (!c.eof()) {
    QUARN_TRY(attributes(c, nullptr));
    QUARN_TRY(visibility(c));
    QUARN_TRY(parse_ident(c));
    if (!is_lone_colon(c)) return expected(c, "`:`");
    c.bump();
    QUARN_TRY(type(c, true));
    if (c.is_punct('=')) {  // a default field value
      c.bump();
      QUARN_TRY(expression(c));
    }
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

// The contents of `(...)`: `attrs vis Type`, comma separated; also the
// parameters of `Fn(A, B)` sugar.
Status Parser::unnamed_fields(Cursor c) {
  while (!c.eof()) {
    QUARN_TRY(attributes(c, nullptr));
    QUARN_TRY(visibility(c));
    QUARN_TRY(type(c, true));
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

Status Parser::variants(Cursor c, DeriveInput& out) {
  while (!c.eof()) {
    VariantSyntax v;
    v.attrs_begin = static_cast<std::uint32_t>(out.attrs.size());
    QUARN_TRY(attributes(c, &out.attrs));
    v.attrs_end = static_cast<std::uint32_t>(out.attrs.size());
    QUARN_TRY(visibility(c));
    QUARN_TRY_ASSIGN(v.ident, parse_ident(c));
    if (c.is_group(Delim::brace)) {
      v.fields = FieldsKind::named;
      QUARN_TRY(named_fields(c.enter()));
      c.bump();
    } else if (c.is_group(Delim::paren)) {
      v.fields = FieldsKind::unnamed;
      QUARN_TRY(unnamed_fields(c.enter()));
      c.bump();
    }
    if (c.is_punct('=')) {
      v.has_discriminant = true;
      c.bump();
      QUARN_TRY(expression(c));
    }
    out.variants.push_back(v);
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

// Finds the end of an expression: the next `,` outside any group, or the end.
// Group contents are opaque; what needs care is the commas that stand outside
// groups in generic arguments (`f::<A, B>()`, `<T as Tr<A, B>>::X`, `x as
// S<A, B>`) and closure parameters (`|a, b| 0`), while `<` and `|` after an
// operand are operators.
Status Parser::expression(Cursor& c) {
  if (c.eof() || c.is_punct(',')) return expected(c, "expression");
  bool operand = true;  // whether an operand comes next
  while (!c.eof() && !c.is_punct(',')) {
    const Token& t = *c.get();
    if (is_turbofish(c)) {
      bump(c, 2);
      QUARN_TRY(generic_args(c));
      operand = false;
      continue;
    }
    switch (t.kind) {
      case Kind::ident:
        if (c.is_keyword("as")) {
          c.bump();
          QUARN_TRY(type(c, false));
          operand = false;
        } else if (c.is_keyword("for") && c.next().is_punct('<')) {  // a closure binder
          c.bump();
          QUARN_TRY(generic_params(c));
          operand = true;
        } else {
          operand = !t.raw && keeps_operand(c.stream().text(t));
          c.bump();
        }
        break;
      case Kind::punct:
        if (!operand) {
          if (t.ch == '?') {
            c.bump();
          } else {
            bump(c, operator_length(c));
            operand = true;
          }
        } else if (t.ch == '<') {
          QUARN_TRY(qself(c));
          operand = false;
        } else if (t.ch == '|') {
          c.bump();
          QUARN_TRY(closure_params(c));
        } else if (is_lifetime(c)) {  // a label
          bump(c, 2);
          operand = false;
        } else {
          c.bump();  // a prefix operator
        }
        break;
      default:  // literals and groups
        c.bump();
        operand = false;
        break;
    }
  }
  return Ok{};
}

// After the opening `|`: patterns with optional types, up to the closing `|`,
// then an optional return type.
Status Parser::closure_params(Cursor& c) {
  while (!c.eof()) {
    if (c.is_punct('|')) {
      c.bump();
      if (is_arrow(c)) {
        bump(c, 2);
        QUARN_TRY(type(c, false));
      }
      return Ok{};
    }
    if (is_lone_colon(c)) {
      c.bump();
      QUARN_TRY(type(c, false));
    } else if (is_turbofish(c)) {
      bump(c, 2);
      QUARN_TRY(generic_args(c));
    } else {
      c.bump();
    }
  }
  return expected(c, "`|`");
}

Result<DeriveInput> Parser::item(Cursor& c) {
  DeriveInput out;
  QUARN_TRY(attributes(c, &out.attrs));
  out.item_attrs = static_cast<std::uint32_t>(out.attrs.size());
  QUARN_TRY(visibility(c));
  if (c.is_keyword("struct")) {
    out.kind = ItemKind::struct_item;
  } else if (c.is_keyword("enum")) {
    out.kind = ItemKind::enum_item;
  } else if (c.is_keyword("union")) {
    out.kind = ItemKind::union_item;
  } else {
    return expected(c, "one of: `struct`, `enum`, `union`");
  }
  c.bump();
  QUARN_TRY_ASSIGN(out.ident, parse_ident(c));
  if (c.is_punct('<')) {
    QUARN_TRY_ASSIGN(out.generic_params, generic_params(c));
  }
  if (out.kind == ItemKind::struct_item && c.is_group(Delim::paren)) {
    QUARN_TRY(unnamed_fields(c.enter()));
    c.bump();
    if (c.is_keyword("where")) {
      out.has_where = true;
      QUARN_TRY(where_clause(c));
    }
    if (!c.is_punct(';')) return expected(c, "`;`");
    c.bump();
    return out;
  }
  const bool had_where = c.is_keyword("where");
  if (had_where) {
    out.has_where = true;
    QUARN_TRY(where_clause(c));
  }
  if (out.kind == ItemKind::struct_item && c.is_punct(';')) {
    c.bump();
    return out;
  }
  if (!c.is_group(Delim::brace)) {
    if (out.kind != ItemKind::struct_item) return expected(c, "curly braces");
    return expected(c, had_where ? "one of: curly braces, `;`"
                                 : "one of: `where`, parentheses, curly braces, `;`");
  }
  Cursor body = c.enter();
  c.bump();
  if (out.kind == ItemKind::enum_item) {
    QUARN_TRY(variants(body, out));
  } else {
    QUARN_TRY(named_fields(body));
  }
  return out;
}

// --- meta items -------------------------------------------------------------

bool is_meta_literal(const Cursor& c) {
  return is_literal(c) || is_bool(c) || (c.is_punct('-') && is_literal(c.next()));
}

// Consumes a literal (a negated one included); returns the literal token.
std::uint32_t take_literal(Cursor& c) {
  if (c.is_punct('-')) c.bump();
  const std::uint32_t index = c.index();
  c.bump();
  return index;
}

Status meta_after_path(Cursor& c, Meta& meta, std::size_t at, std::uint32_t depth);

// The contents of a meta list: nested items, comma separated.
Status meta_list(Cursor c, Meta& meta, std::uint32_t depth) {
  if (depth > max_depth) return too_deep(c);
  while (!c.eof()) {
    const std::size_t at = meta.items.size();
    if (!meta.items.emplace_back()) return Error::at(c.span(), "out of memory");
    if (is_meta_literal(c)) {
      meta.items[at].shape = MetaShape::literal;
      meta.items[at].value = take_literal(c);
    } else {
      if (!c.is_ident() && !is_path_sep(c)) return expected(c, "identifier or literal");
      QUARN_TRY(any_path(c, meta.items[at].path));
      QUARN_TRY(meta_after_path(c, meta, at, depth));
    }
    meta.items[at].subtree_end = static_cast<std::uint32_t>(meta.items.size());
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

// What follows a meta path: nothing, `(list)` or `= literal`. Anything else
// is left for the caller.
Status meta_after_path(Cursor& c, Meta& meta, std::size_t at, std::uint32_t depth) {
  if (c.is_group(Delim::paren)) {
    meta.items[at].shape = MetaShape::list;
    Cursor inner = c.enter();
    c.bump();
    return meta_list(inner, meta, depth + 1);
  }
  if (c.is_punct('=')) {
    meta.items[at].shape = MetaShape::name_value;
    c.bump();
    if (!is_meta_literal(c)) return expected(c, "literal");
    meta.items[at].value = take_literal(c);
    return Ok{};
  }
  meta.items[at].shape = MetaShape::path;
  return Ok{};
}

}  // namespace syntax_detail

using syntax_detail::meta_after_path;
using syntax_detail::Parser;

bool path_is(const TokenStream& ts, const Path& path, Str word) {
  if (path.leading_colon || path.segments != 1 || path.has_generic_args) return false;
  if (path.first == no_index || path.first >= ts.size()) return false;
  const Token& t = ts[path.first];
  return t.kind == Kind::ident && !t.raw && ts.text(t) == word;
}

Result<DeriveInput> parse_derive_input(Cursor& c) {
  Parser parser;
  return parser.item(c);
}

Result<Meta> parse_meta(const Attribute& attr) {
  Meta meta;
  if (!meta.items.emplace_back()) return Error::at(attr.rest.span(), "out of memory");
  meta.items[0].path = attr.path;
  Cursor c = attr.rest;
  if (!c.eof() && !c.is_group(Delim::paren) && !c.is_punct('=')) {
    return expected(c, "parentheses or `=`");
  }
  QUARN_TRY(meta_after_path(c, meta, 0, 1));
  if (!c.eof()) return Error::at(c.span(), "unexpected token");
  meta.items[0].subtree_end = static_cast<std::uint32_t>(meta.items.size());
  return meta;
}

}  // namespace quarn_repr