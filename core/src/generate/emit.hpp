// Small token-builder helpers shared by the generators.
#pragma once

#include "analysis/parse.hpp"
#include "base/str.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::emit {

// An identifier of the input whose text is kept in the output's pool once,
// however often the output names it.
struct Name {
  Text text;
  bool raw = false;
  SpanId span = call_site;
};

inline Name keep(TokenStream& ts, const Ident& id) {
  return Name{ts.keep(id.text), id.raw, id.span};
}

// The name of a variant's discriminant constant: `prefix` then the variant's
// name, with its span; an ordinary identifier even for a raw variant
// (`r#type` gives `__into_type`). With no prefix, the variant's own name.
inline Name constant(TokenStream& ts, Str prefix, const Ident& variant) {
  if (prefix.empty()) return keep(ts, variant);
  return Name{ts.keep(prefix, variant.text), false, variant.span};
}

// The bytes of all variant names: what a generator that keeps each name once
// per loop over the variants needs of the pool per loop.
inline std::size_t variant_text(const Input& input) {
  std::size_t bytes = 0;
  for (const Variant& v : input.variants) bytes += v.ident.text.size();
  return bytes;
}

// `#[allow(deprecated)]` before the impl when the enum or a variant is
// deprecated: the impl names both, and a user's `#![deny(warnings)]` would
// otherwise refuse it. An outer attribute of the impl covers its header and
// everything in its body.
inline void impl_attrs(TokenStream& ts, const Input& input) {
  if (!input.deprecated) return;
  ts.punct('#');
  ts.begin_group(Delim::bracket);
  ts.ident("allow");
  ts.begin_group(Delim::paren);
  ts.ident("deprecated");
  ts.end_group();
  ts.end_group();
}

// A fixed name of the generated code, replaced when the enum itself has that
// name: inside the generated item the fixed name would shadow the enum.
inline Str unclashing(Str fixed, Str replacement, const Ident& enum_name) {
  return enum_name.text == fixed ? replacement : fixed;
}

}  // namespace quarn_repr::emit
