#include "analysis/parse.hpp"

#include <utility>

namespace quarn_repr {

Ident ident_at(const TokenStream& ts, std::uint32_t index) {
  const Token& t = ts[index];
  return Ident{ts.text(t), t.raw, t.span};
}

Result<Ident> repr_arg(Cursor& c, Leftovers& leftovers) {
  auto inner = parse_parenthesized(c);
  if (!inner) return std::move(inner).error();
  auto ident = parse_ident(*inner);
  if (!ident) return std::move(ident).error();
  leftovers.finish(*inner);
  return ident_at(c.stream(), *ident);
}

void parse_meta(VariantAttrs& attrs, const TokenStream& ts, const Meta& meta) {
  const MetaItem& root = meta.items.front();
  if (root.shape != MetaShape::list) return;
  for (std::uint32_t i = 1; i < root.subtree_end; i = meta.items[i].subtree_end) {
    const MetaItem& nested = meta.items[i];
    if (nested.shape == MetaShape::path && path_is(ts, nested.path, "other")) {
      attrs.is_fallback = true;
    }
  }
}

Result<VariantAttrs> parse_attrs(const DeriveInput& item, const VariantSyntax& variant) {
  VariantAttrs attrs;
  for (std::uint32_t i = variant.attrs_begin; i < variant.attrs_end; ++i) {
    const Attribute& attr = item.attrs[i];
    const TokenStream& ts = attr.rest.stream();
    if (!path_is(ts, attr.path, "quarn")) continue;
    auto meta = parse_meta(attr);
    if (!meta) return std::move(meta).error();
    parse_meta(attrs, ts, *meta);
  }
  return attrs;
}

Result<Input> parse(Cursor& c) {
  auto parsed = parse_derive_input(c);
  if (!parsed) return std::move(parsed).error();
  const DeriveInput& item = *parsed;
  const TokenStream& ts = c.stream();

  if (item.kind != ItemKind::enum_item) return Error::at(call_site, "input must be an enum");

  Input input;
  input.variants.reserve(item.variants.size());
  for (const VariantSyntax& v : item.variants) {
    // Decided before the attributes are read: a field list is the error.
    if (v.fields != FieldsKind::unit) return Error::at(ts[v.ident].span, "must be a unit variant");
    auto attrs = parse_attrs(item, v);
    if (!attrs) return std::move(attrs).error();
    input.variants.push_back(Variant{ident_at(ts, v.ident), *attrs});
  }
  if (input.variants.empty()) return Error::at(call_site, "there must be at least one variant");
  if (item.generic_params > 0 || item.has_where) {
    return Error::at(call_site, "generic enum is not supported");
  }

  bool have_repr = false;
  for (std::uint32_t i = 0; i < item.item_attrs; ++i) {
    const Attribute& attr = item.attrs[i];
    if (!path_is(ts, attr.path, "repr")) continue;
    auto repr = parse_all(attr.rest, [](Cursor& r, Leftovers& l) { return repr_arg(r, l); });
    if (!repr) return std::move(repr).error();
    input.repr = *repr;
    have_repr = true;
    break;  // later repr attributes are never looked at
  }
  if (!have_repr) return Error::at(call_site, "missing #[repr(...)] attribute");

  for (const Variant& v : input.variants) {
    if (!v.attrs.is_fallback) continue;
    if (input.fallback_variant) {
      return Error::at(call_site, "only one variant can be #[quarn(other)]");
    }
    input.fallback_variant = v;
  }

  input.ident = ident_at(ts, item.ident);
  return input;
}

}  // namespace quarn_repr
