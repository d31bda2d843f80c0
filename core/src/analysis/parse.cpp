#include "analysis/parse.hpp"

#include "base/meta.hpp"
#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

namespace {

Ident ident_at(const TokenStream& ts, std::uint32_t index) {
  const Token& t = ts[index];
  return Ident{ts.text(t), t.raw, t.span};
}

// The identifier inside `#[repr(...)]`: `c` reads the tokens after `repr`.
Result<Ident> repr_arg(Cursor& c, Leftovers& leftovers) {
  QUARN_TRY_ASSIGN(Cursor inner, parse_parenthesized(c));
  QUARN_TRY_ASSIGN(const std::uint32_t ident, parse_ident(inner));
  leftovers.finish(inner);
  return ident_at(c.stream(), ident);
}

// Applies one meta item of a `quarn` attribute; it cannot fail.
void apply_quarn_meta(VariantAttrs& attrs, const TokenStream& ts, const Meta& meta) {
  const MetaItem& root = meta.items.front();
  if (root.shape != MetaShape::list) return;
  for (std::uint32_t i = 1; i < root.subtree_end; i = meta.items[i].subtree_end) {
    const MetaItem& nested = meta.items[i];
    if (nested.shape == MetaShape::path && path_is(ts, nested.path, "other")) {
      attrs.is_fallback = true;
    }
  }
}

// The flags that a variant's `quarn` attributes set.
Result<VariantAttrs> parse_attrs(const DeriveInput& item, const VariantSyntax& variant) {
  VariantAttrs attrs;
  for (std::uint32_t i = variant.attrs_begin; i < variant.attrs_end; ++i) {
    const Attribute& attr = item.attrs[i];
    const TokenStream& ts = attr.rest.stream();
    if (!path_is(ts, attr.path, "quarn")) continue;
    QUARN_TRY_ASSIGN(const Meta meta, parse_meta(attr));
    apply_quarn_meta(attrs, ts, meta);
  }
  return attrs;
}

// The held value's type must be the repr type, written as its identifier:
// the one field's tokens, in the paren group after the variant's name.
Status check_held_type(const TokenStream& ts, std::uint32_t name, const Ident& repr) {
  std::uint32_t group = name + 1;
  while (ts[group].kind != Kind::group || ts[group].delim == Delim::none) ++group;
  const auto invisible = [&](std::uint32_t i) {
    return (ts[i].kind == Kind::group || ts[i].kind == Kind::end) && ts[i].delim == Delim::none;
  };
  std::uint32_t end = ts[group].link;
  std::uint32_t back = end - 1;
  while (back > group && invisible(back)) --back;
  if (ts[back].kind == Kind::punct && ts[back].ch == ',') end = back;  // a trailing comma
  std::uint32_t first = no_index;
  std::uint32_t last = no_index;
  std::uint32_t trees = 0;
  for (std::uint32_t i = group + 1; i < end; ++i) {
    const Token& t = ts[i];
    if (invisible(i)) continue;
    if (first == no_index) first = i;
    ++trees;
    if (t.kind == Kind::group) i = t.link;
    last = i;
  }
  if (trees == 1 && ts[first].kind == Kind::ident && ts.text(first) == repr.text) return Ok{};
  String message("the fallback's field must be of the repr type `");
  message += repr.text;
  message += "`";
  const Token& end_token = ts[last];
  const SpanId end_span = end_token.kind == Kind::end ? ts[end_token.link].span : end_token.span;
  return Error{move(message), ts[first].span, end_span};
}

// The copy's sources, for an enum whose fallback holds a value.
void record_sources(const DeriveInput& item, Input& input) {
  const TokenStream& ts = *input.tokens;
  input.sources.reserve(item.variants.size());
  for (const VariantSyntax& v : item.variants) {
    VariantSource source;
    if (v.has_discriminant) {
      source.discriminant_begin = v.discriminant_begin;
      source.discriminant_end = v.discriminant_end;
    }
    source.cfgs_begin = static_cast<std::uint32_t>(input.cfgs.size());
    for (std::uint32_t i = v.attrs_begin; i < v.attrs_end; ++i) {
      const Attribute& attr = item.attrs[i];
      // `rest` ends at the end entry of the attribute's brackets.
      if (path_is(ts, attr.path, "cfg")) input.cfgs.push_back(ts[attr.rest.scope()].link);
    }
    source.cfgs_end = static_cast<std::uint32_t>(input.cfgs.size());
    input.sources.push_back(source);
  }
}

bool any_deprecated(const DeriveInput& item, std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t i = begin; i < end; ++i) {
    const Attribute& attr = item.attrs[i];
    if (path_is(attr.rest.stream(), attr.path, "deprecated")) return true;
  }
  return false;
}

}  // namespace

Result<Input> parse(Cursor& c) {
  QUARN_TRY_ASSIGN(const DeriveInput item, parse_derive_input(c));
  const TokenStream& ts = c.stream();

  if (item.kind != ItemKind::enum_item) return Error::at(call_site, "input must be an enum");

  Input input;
  input.tokens = &ts;
  input.deprecated = any_deprecated(item, 0, item.item_attrs);
  input.variants.reserve(item.variants.size());
  const VariantSyntax* held = nullptr;  // the first variant that holds a value
  for (const VariantSyntax& v : item.variants) {
    // Decided before the attributes are read: a field list is the error,
    // unless it is the one field of a variant marked `#[quarn(other)]`.
    bool holds = false;
    if (v.fields != FieldsKind::unit) {
      if (v.fields == FieldsKind::unnamed && v.field_count == 1) {
        const Result<VariantAttrs> marked = parse_attrs(item, v);
        holds = marked && marked->is_fallback;
      }
      if (!holds) return Error::at(ts[v.ident].span, "must be a unit variant");
      if (held == nullptr) held = &v;
    }
    QUARN_TRY_ASSIGN(const VariantAttrs attrs, parse_attrs(item, v));
    input.variants.push_back(Variant{ident_at(ts, v.ident), attrs, holds});
    input.deprecated = input.deprecated || any_deprecated(item, v.attrs_begin, v.attrs_end);
  }
  if (input.variants.empty()) return Error::at(call_site, "there must be at least one variant");
  if (item.generic_params > 0 || item.has_where) {
    return Error::at(call_site, "generic enum is not supported");
  }

  bool have_repr = false;
  for (std::uint32_t i = 0; i < item.item_attrs; ++i) {
    const Attribute& attr = item.attrs[i];
    if (!path_is(ts, attr.path, "repr")) continue;
    QUARN_TRY_ASSIGN(input.repr,
                     parse_all(attr.rest, [](Cursor& r, Leftovers& l) { return repr_arg(r, l); }));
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
  if (held != nullptr) {
    QUARN_TRY(check_held_type(ts, held->ident, input.repr));
    record_sources(item, input);
  }

  input.ident = ident_at(ts, item.ident);
  return input;
}

}  // namespace quarn_repr
