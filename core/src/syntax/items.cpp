// Items, attributes, visibility, generic parameters, fields and variants;
// the entry point, and the failure helpers every part of the parser uses.
#include "syntax/parser.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

namespace syntax_detail {

// Keeps the error in the parser and returns false, so that a caller can report and stop in one
// `return fail(...)`; parse_derive_input takes the error out at the end.
bool Parser::fail(detail::Boxed error) {
  error_ = Status(error);
  return false;
}

bool Parser::fail_expected(const Cursor& c, Str what) { return fail(expected(c, what)); }

bool Parser::fail_too_deep(const Cursor& c) { return fail(failure(c.span(), "too deeply nested")); }

bool Parser::ident(Cursor& c, std::uint32_t& index) {
  auto result = parse_ident(c);
  if (!result) return fail(move(result).pass());
  index = *result;
  return true;
}

// A path whose segments may be any identifier, keywords included, with no
// generic arguments: attribute and meta paths, `pub(in path)`.
bool Parser::any_path(Cursor& c, Path& path) {
  // Cleared because the loop takes a segment count of zero to mean that no first segment is
  // recorded yet.
  path = Path{};
  if (is_path_sep(c)) {
    path.leading_colon = true;
    bump(c, 2);
  }
  for (;;) {
    if (!c.is_ident()) return fail_expected(c, "identifier");
    // The index is that of the first name, not of a leading `::`: `::a::b` gives the index of `a`
    // and two segments.
    if (path.segments == 0) path.first = c.index();
    ++path.segments;
    bump(c);
    if (!is_path_sep(c)) return true;
    // Having passed a separator, the loop demands another identifier, so a trailing `::` is an
    // error.
    bump(c, 2);
  }
}

// Reads as many `#[...]` as stand here, none included. With a null `out` they are still checked
// but not recorded.
bool Parser::attributes(Cursor& c, Vec<Attribute>* out) {
  while (c.is_punct('#')) {
    Attribute attr;
    attr.pound = c.get()->span;
    bump(c);
    if (!c.is_group(Delim::bracket)) return fail_expected(c, "square brackets");
    attr.brackets = c.get()->span;
    Cursor inner = c.enter();
    bump(c);
    if (!any_path(inner, attr.path)) return false;
    // `inner` has moved past the path, so `rest` covers what follows it: `(u8)` for `#[repr(u8)]`.
    // Reading beyond its end is reported at the call site.
    attr.rest = Cursor(c.stream(), inner.index(), inner.scope(), call_site);
    if (out) out->push_back(attr);
  }
  return true;
}

bool Parser::field_attributes(Cursor& c, FieldSyntax& field) {
  Vec<Attribute> attrs;  // empty, without an allocation, for most fields
  if (!attributes(c, &attrs)) return false;
  for (const Attribute& attr : attrs) {
    // Only the first `quarn` attribute of a field is recorded, from its `#` to its brackets; later
    // ones are passed over.
    if (field.quarn_attr || !path_is(c.stream(), attr.path, "quarn")) continue;
    field.quarn_attr = true;
    field.quarn_first = attr.pound;
    field.quarn_last = attr.brackets;
  }
  return true;
}

// `pub (T, U)` in a tuple field is `pub` and a tuple type: only a group of
// exactly `crate`, `self` or `super`, or one starting with `in`, restricts.
bool Parser::visibility(Cursor& c) {
  // No `pub` is a success that consumes nothing.
  if (!is_keyword(c, "pub")) return true;
  bump(c);
  if (!c.is_group(Delim::paren)) return true;
  Cursor inner = c.enter();
  if (is_keyword(inner, "crate") || is_keyword(inner, "self") || is_keyword(inner, "super")) {
    // The group is consumed only when the keyword is alone in it. In `pub (crate::T)` more
    // follows, so the group is left to be read as the field's type.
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
  // Generic parameters can nest through their bounds, so the depth is counted and input nested too
  // deeply ends in an error.
  DepthGuard guard(depth_);
  if (guard.too_deep()) return fail_too_deep(c);
  bump(c);
  // `<'a, T: X, const N: usize>` counts three, and `<>` counts zero.
  count = 0;
  for (;;) {
    if (c.is_punct('>')) {
      bump(c);
      return true;
    }
    if (!attributes(c, nullptr)) return false;
    if (is_lifetime(c)) {
      // A lifetime is two tokens, the quote and its name.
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
    // The closing `>` is left for the top of the loop, which thereby ends lists with and without a
    // trailing comma.
    if (c.is_punct('>')) continue;
    if (!c.is_punct(',')) return fail_expected(c, "`,` or `>`");
    bump(c);
  }
}

// The contents of `{...}`: `attrs vis name: Type`, comma separated.
bool Parser::named_fields(Cursor c, DeriveInput* out, std::uint32_t variant) {
  while (!c.eof()) {
    FieldSyntax field;
    if (!field_attributes(c, field)) return false;
    if (!visibility(c)) return false;
    field.variant = variant;
    if (!ident(c, field.name)) return false;
    if (!is_lone_colon(c)) return fail_expected(c, "`:`");
    bump(c);
    field.type_begin = c.index();
    if (!type(c, true)) return false;
    // The type is the token range [type_begin, type_end), closed before a default value is read so
    // that the default stays out of it.
    field.type_end = c.index();
    if (out != nullptr && !out->fields.push_back(field)) {
      return fail(failure(c.span(), "out of memory"));
    }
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
bool Parser::unnamed_fields(Cursor c, VariantSyntax* v, DeriveInput* out, std::uint32_t variant) {
  while (!c.eof()) {
    FieldSyntax field;
    if (!field_attributes(c, field)) return false;
    if (!visibility(c)) return false;
    field.variant = variant;
    field.type_begin = c.index();
    if (!type(c, true)) return false;
    field.type_end = c.index();
    if (out != nullptr && !out->fields.push_back(field)) {
      return fail(failure(c.span(), "out of memory"));
    }
    // The count stops at two, enough to tell none, one and several apart: `(A, B, C)` gives 2.
    if (v != nullptr && v->field_count < 2) ++v->field_count;
    if (c.eof()) break;
    if (!c.is_punct(',')) return fail_expected(c, "`,`");
    bump(c);
  }
  return true;
}

bool Parser::variants(Cursor c, DeriveInput& out) {
  while (!c.eof()) {
    VariantSyntax v;
    // All attributes share one list, and a variant owns the range [attrs_begin, attrs_end) of it.
    // The item's own come first, as `item` reads them before the body.
    v.attrs_begin = static_cast<std::uint32_t>(out.attrs.size());
    if (!attributes(c, &out.attrs)) return false;
    v.attrs_end = static_cast<std::uint32_t>(out.attrs.size());
    if (!visibility(c)) return false;
    if (!ident(c, v.ident)) return false;
    // The variant is appended only after its fields, so the present size is the position it will
    // get, and its fields carry that number.
    const auto index = static_cast<std::uint32_t>(out.variants.size());
    if (c.is_group(Delim::brace)) {
      v.fields = FieldsKind::named;
      if (!named_fields(c.enter(), &out, index)) return false;
      bump(c);
    } else if (c.is_group(Delim::paren)) {
      v.fields = FieldsKind::unnamed;
      if (!unnamed_fields(c.enter(), &v, &out, index)) return false;
      bump(c);
    }
    if (c.is_punct('=')) {
      v.has_discriminant = true;
      // One past the `=`, so that for `A = 1 << 2,` the range holds just `1 << 2` and ends at the
      // comma.
      v.discriminant_begin = c.index() + 1;
      bump(c);
      if (!expression(c)) return false;
      v.discriminant_end = c.index();
    }
    out.variants.push_back(v);
    if (c.eof()) break;
    if (!c.is_punct(',')) return fail_expected(c, "`,`");
    bump(c);
  }
  return true;
}

bool Parser::item(Cursor& c, DeriveInput& out) {
  if (!attributes(c, &out.attrs)) return false;
  // Marks where the item's attributes end; those appended later belong to variants.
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
  // A tuple struct has its `where` clause after the fields and must end in `;`, unlike the braced
  // forms below, whose clause precedes the body.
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
    // A `where` already read can't come again, nor can parentheses follow it, so the message
    // offers fewer choices.
    return fail_expected(c, had_where ? "one of: curly braces, `;`"
                                      : "one of: `where`, parentheses, curly braces, `;`");
  }
  Cursor body = c.enter();
  // `c` moves past the body before it is read through `body`, and so ends up just after the item.
  bump(c);
  if (out.kind == ItemKind::enum_item) {
    if (!variants(body, out)) return false;
  } else {
    if (!named_fields(body)) return false;
  }
  return true;
}

}  // namespace syntax_detail

using syntax_detail::Parser;

// On success `c` stands after the item, and whether anything may follow is left to the caller. On
// failure the partly filled `out` is dropped and the parser's stored error returned.
Result<DeriveInput> parse_derive_input(Cursor& c) {
  Parser parser;
  DeriveInput out;
  if (!parser.item(c, out)) return parser.take_error();
  return out;
}

}  // namespace quarn_repr
