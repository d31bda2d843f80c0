// Meta items, the content of attributes, and the entry point for them.
#include "syntax/parser.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

namespace syntax_detail {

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
    if (!meta.items.emplace_back()) return fail(failure(c.span(), "out of memory"));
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

// What follows a meta path: nothing, `(list)`, `= literal` or `= [..]` (the
// bracket group is left for the attribute's reader: `alternatives = [1, 2]`).
// Anything else is left for the caller.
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
    if (c.is_group(Delim::bracket)) {
      meta.items[at].value = c.index();
      bump(c);
      return true;
    }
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

Result<Meta> parse_meta(const Attribute& attr) {
  Meta meta;
  if (!meta.items.emplace_back()) return failure(attr.rest.span(), "out of memory");
  meta.items[0].path = attr.path;
  Cursor c = attr.rest;
  if (!c.eof() && !c.is_group(Delim::paren) && !c.is_punct('=')) {
    return expected(c, "parentheses or `=`");
  }
  Parser parser;
  if (!parser.meta_after_path(c, meta, 0, 1)) return parser.take_error();
  if (!c.eof()) return failure(c.span(), "unexpected token");
  meta.items[0].subtree_end = static_cast<std::uint32_t>(meta.items.size());
  return meta;
}

}  // namespace quarn_repr
