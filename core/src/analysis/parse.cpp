#include "analysis/parse.hpp"

#include "analysis/names.hpp"
#include "base/meta.hpp"
#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"

// Every clean build of a user's crate compiles this file, so the helpers
// below report through Status and out-parameters rather than a Result of
// their own type each.

namespace quarn_repr {

namespace {

Ident ident_at(const TokenStream& ts, std::uint32_t index) {
  const Token& t = ts[index];
  return Ident{ts.text(t), t.raw, t.span};
}

// The identifier inside `#[repr(...)]`: `c` reads the tokens after `repr`.
Status repr_arg(Cursor& c, Leftovers& leftovers, Ident& repr) {
  QUARN_TRY_ASSIGN(Cursor inner, parse_parenthesized(c));
  QUARN_TRY_ASSIGN(const std::uint32_t ident, parse_ident(inner));
  leftovers.finish(inner);
  repr = ident_at(c.stream(), ident);
  return Ok{};
}

// Applies one meta item of a `quarn` attribute; only `alternatives` can
// fail. `alternatives` is set to the word's token when the variant has them.
Status apply_quarn_meta(VariantAttrs& attrs, const TokenStream& ts, const Meta& meta, Input& input,
                        std::uint32_t& alternatives) {
  const MetaItem& root = meta.items.front();
  if (root.shape != MetaShape::list) return Ok{};
  for (std::uint32_t i = 1; i < root.subtree_end; i = meta.items[i].subtree_end) {
    const MetaItem& nested = meta.items[i];
    if (nested.shape == MetaShape::path && path_is(ts, nested.path, "other")) {
      attrs.is_fallback = true;
    } else if (nested.shape != MetaShape::literal && path_is(ts, nested.path, "alternatives")) {
      const auto variant = static_cast<std::uint32_t>(input.variants.size());
      QUARN_TRY(read_alternatives(ts, nested, variant, alternatives != no_index, input));
      alternatives = nested.path.first;
    }
  }
  return Ok{};
}

// Reads a variant's attributes: the flags its `quarn` attributes set, and
// whether one is `#[deprecated]`. `alternatives` is set to the word's token
// when the variant has them.
Status read_attrs(const DeriveInput& item, const VariantSyntax& v, Variant& variant, Input& input,
                  std::uint32_t& alternatives) {
  for (std::uint32_t i = v.attrs_begin; i < v.attrs_end; ++i) {
    const Attribute& attr = item.attrs[i];
    const TokenStream& ts = attr.rest.stream();
    if (path_is(ts, attr.path, "quarn")) {
      Result<Meta> meta = parse_meta(attr);
      if (!meta) return move(meta).pass();
      QUARN_TRY(apply_quarn_meta(variant.attrs, ts, *meta, input, alternatives));
    } else if (path_is(ts, attr.path, "deprecated")) {
      input.deprecated = true;
    }
  }
  return Ok{};
}

// The held value's type must be the repr type, written as its identifier:
// the one field's tokens, in the paren group after the variant's name, after
// its attributes (a doc comment is one).
Status check_held_type(const TokenStream& ts, std::uint32_t name, const Ident& repr) {
  std::uint32_t group = name + 1;
  while (ts[group].kind != Kind::group || ts[group].delim == Delim::none) ++group;
  // The trees inside, invisible groups looked through; `last` is the last
  // tree's last token and `before` the one before it.
  std::uint32_t first = no_index;
  std::uint32_t last = no_index;
  std::uint32_t before = no_index;
  std::uint32_t trees = 0;
  for (std::uint32_t i = group + 1; i < ts[group].link; ++i) {
    const Token& t = ts[i];
    if ((t.kind == Kind::group || t.kind == Kind::end) && t.delim == Delim::none) continue;
    if (first == no_index && t.kind == Kind::punct && t.ch == '#' && i + 1 < ts[group].link &&
        ts[i + 1].kind == Kind::group && ts[i + 1].delim == Delim::bracket) {
      i = ts[i + 1].link;
      continue;
    }
    if (first == no_index) first = i;
    ++trees;
    if (t.kind == Kind::group) i = t.link;
    before = last;
    last = i;
  }
  if (ts[last].kind == Kind::punct && ts[last].ch == ',') {  // a trailing comma
    --trees;
    last = before;
  }
  if (trees == 1 && ts[first].kind == Kind::ident && ts.text(first) == repr.text) return Ok{};
  const Token& end_token = ts[last];
  const SpanId end_span = end_token.kind == Kind::end ? ts[end_token.link].span : end_token.span;
  const Str message[] = {"the fallback's field must be of the repr type `", repr.text, "`"};
  return failure(ts[first].span, end_span, message, 3);
}

// The discriminant table's sources, for an enum whose fallback holds a value.
void record_sources(const DeriveInput& item, Input& input) {
  if (!input.sources.resize(item.variants.size())) return;
  for (std::size_t k = 0; k < item.variants.size(); ++k) {
    const VariantSyntax& v = item.variants[k];
    if (!v.has_discriminant) continue;
    input.sources[k].discriminant_begin = v.discriminant_begin;
    input.sources[k].discriminant_end = v.discriminant_end;
  }
}

bool any_deprecated(const DeriveInput& item, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t i = begin; i < end; ++i) {
    const Attribute& attr = item.attrs[i];
    if (path_is(attr.rest.stream(), attr.path, "deprecated")) return true;
  }
  return false;
}

// Everything after the syntax: the checks and the description. `parse`
// owns the containers, so that a failing check has nothing to destroy.
Status describe(const DeriveInput& item, const TokenStream& ts, Input& input) {
  if (item.kind != ItemKind::enum_item) return failure(call_site, "input must be an enum");

  input.tokens = &ts;
  input.deprecated = any_deprecated(item, 0, item.item_attrs);
  QUARN_TRY(read_tagging(item, ts, input.tagging));
  const bool tagged = input.tagging.on;
  input.variants.reserve(item.variants.size());
  const VariantSyntax* held = nullptr;  // the first variant that holds a value
  for (const VariantSyntax& v : item.variants) {
    // Decided before the attributes are read: a field list is the error,
    // unless it is the one field of a variant marked `#[quarn(other)]`, or
    // the enum is tagged.
    const bool unit = v.fields == FieldsKind::unit;
    const bool one_field = v.fields == FieldsKind::unnamed && v.field_count == 1;
    Variant variant;
    variant.ident = ident_at(ts, v.ident);
    std::uint32_t alternatives = no_index;
    Status read = unit || one_field || tagged ? read_attrs(item, v, variant, input, alternatives)
                                              : Status(Ok{});
    if (tagged) {
      if (!read) return move(read).pass();
      if (!unit && variant.attrs.is_fallback) {
        return failure(variant.ident.span, "the fallback of a tagged enum must be a unit variant");
      }
      input.variants.push_back(variant);
      continue;
    }
    if (!unit && !(read && variant.attrs.is_fallback)) {
      return failure(variant.ident.span, "must be a unit variant");
    }
    if (!read) return move(read).pass();
    if (alternatives != no_index && variant.attrs.is_fallback) {
      return failure(ts[alternatives].span, "the fallback variant cannot have alternatives");
    }
    if (!unit && held == nullptr) held = &v;
    variant.holds = !unit;
    input.variants.push_back(variant);
  }
  if (input.variants.empty()) return failure(call_site, "there must be at least one variant");
  if (item.generic_params > 0 || item.has_where) {
    return failure(call_site, "generic enum is not supported");
  }

  bool have_repr = false;
  for (std::uint32_t i = 0; i < item.item_attrs; ++i) {
    const Attribute& attr = item.attrs[i];
    if (!path_is(ts, attr.path, "repr")) continue;
    QUARN_TRY(
        parse_all(attr.rest, [&](Cursor& r, Leftovers& l) { return repr_arg(r, l, input.repr); }));
    have_repr = true;
    break;  // later repr attributes are never looked at
  }
  if (!have_repr) return failure(call_site, "missing #[repr(...)] attribute");

  for (const Variant& v : input.variants) {
    if (!v.attrs.is_fallback) continue;
    if (input.fallback_variant) {
      return failure(call_site, "only one variant can be #[quarn(other)]");
    }
    input.fallback_variant = v;
  }
  // Every field left is a held value's or a tagged enum's.
  for (const FieldSyntax& field : item.fields) {
    if (!field.quarn_attr) continue;
    constexpr Str message = "a field takes no #[quarn(..)] attribute";
    return failure(field.quarn_first, field.quarn_last, &message, 1);
  }
  if (held != nullptr) {
    QUARN_TRY(check_held_type(ts, held->ident, input.repr));
    record_sources(item, input);
  }
  if (!input.alternatives.empty()) QUARN_TRY(check_alternatives(ts, input));
  if (tagged) QUARN_TRY(describe_tagged(item, ts, input));

  input.ident = ident_at(ts, item.ident);
  return read_names(item, ts, input);
}

}  // namespace

Input::Input() noexcept = default;
Input::Input(Input&&) noexcept = default;
Input::~Input() = default;

Result<Input> parse(Cursor& c) {
  Result<DeriveInput> item = parse_derive_input(c);
  if (!item) return move(item).pass();
  Input input;
  QUARN_TRY(describe(*item, c.stream(), input));
  return input;
}

}  // namespace quarn_repr
