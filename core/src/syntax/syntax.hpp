// The syntax parser for Rust item syntax: what a derive receives (a struct,
// enum or union with attributes, visibility and generics) and the content of
// attributes as meta items. It records structure as token indices into the
// stream it reads, so nothing is copied.
#pragma once

#include <cstdint>

#include "base/str.hpp"
#include "base/vec.hpp"
#include "tokens/cursor.hpp"
#include "tokens/result.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

struct Path {
  std::uint32_t first = no_index;  // token index of the first segment's identifier
  std::uint32_t segments = 0;
  bool leading_colon = false;
  bool has_generic_args = false;  // any segment carries `<...>` or `(...)`
};

// True when the path has no leading `::`, one segment without generic
// arguments, and that segment's identifier is `word` (a raw identifier is
// compared as written, `r#word`, so it does not match).
bool path_is(const TokenStream& ts, const Path& path, Str word);

struct Attribute {
  SpanId pound = call_site;     // the `#`
  SpanId brackets = call_site;  // the `[...]`
  Path path;
  // The tokens after the path inside the brackets. Its end-of-input location
  // is the call-site span.
  Cursor rest;
};

enum class ItemKind : std::uint8_t { struct_item, enum_item, union_item };
enum class FieldsKind : std::uint8_t { unit, named, unnamed };

struct VariantSyntax {
  std::uint32_t attrs_begin = 0;  // range in DeriveInput::attrs
  std::uint32_t attrs_end = 0;
  std::uint32_t ident = no_index;  // token index of the name
  FieldsKind fields = FieldsKind::unit;
  bool has_discriminant = false;
  std::uint8_t field_count = 0;  // unnamed fields, counted up to 2
  // The expression after `=`: tokens [begin, end) of the input stream. The
  // range may start inside an invisible group or end after the end of one
  // it did not start in.
  std::uint32_t discriminant_begin = no_index;
  std::uint32_t discriminant_end = no_index;
};

// A field of a variant: recorded for every variant that has fields (the
// enums the derives accept have few).
struct FieldSyntax {
  std::uint32_t variant = 0;      // index in DeriveInput::variants
  std::uint32_t name = no_index;  // token index of a named field's name
  std::uint32_t type_begin = 0;   // the type: tokens [begin, end) of the
  std::uint32_t type_end = 0;     // input, ranged like a discriminant
  // A `#[quarn(..)]` on the field, from its `#` to its `]`: no field takes
  // one, and the compiler accepts it silently as the derive's attribute.
  bool quarn_attr = false;
  SpanId quarn_first = call_site;
  SpanId quarn_last = call_site;
};

struct DeriveInput {
  // The item's own attributes first (`item_attrs` of them), then the
  // variants' attributes, each variant naming its range.
  Vec<Attribute> attrs;
  std::uint32_t item_attrs = 0;
  ItemKind kind = ItemKind::struct_item;
  std::uint32_t ident = no_index;
  std::uint32_t generic_params = 0;  // lifetime, type and const parameters
  bool has_where = false;            // `where` written, even with no predicates
  Vec<VariantSyntax> variants;       // enums only, in declaration order
  Vec<FieldSyntax> fields;           // the variants' fields, in order
};

// Reads one item at the cursor and stops after it; malformed input gives an
// input error at the offending token.
Result<DeriveInput> parse_derive_input(Cursor& c);

enum class MetaShape : std::uint8_t { path, list, name_value, literal };

struct MetaItem {
  MetaShape shape = MetaShape::path;
  Path path;  // path, list, name_value
  // literal: its token; name_value: the value's, a literal or a bracket group
  std::uint32_t value = no_index;
  std::uint32_t subtree_end = 0;  // index in Meta::items after this subtree
};

// Meta items in pre-order: items[0] is the attribute's own meta; the nested
// items of a list at i are i+1, then items[i+1].subtree_end, and so on, up to
// items[i].subtree_end.
struct Meta {
  Vec<MetaItem> items;
};

// Reads an attribute's content (its path and the tokens after it) as a bare
// path, a list of nested items (literals or meta items, comma separated, a
// trailing comma allowed) or a name-value (`path = literal`, or `path = [..]`
// with the bracket group as the value, unread).
Result<Meta> parse_meta(const Attribute& attr);

}  // namespace quarn_repr
