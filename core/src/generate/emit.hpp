// Small token-builder helpers shared by the two generators.
#pragma once

#include <initializer_list>

#include "analysis/parse.hpp"
#include "base/str.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::emit {

// A fresh copy of an identifier from the input, keeping its span.
inline void copy(TokenStream& ts, const Ident& id) { ts.ident(id.text, id.span, id.raw); }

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
inline void copy(TokenStream& ts, const Name& n) { ts.ident(n.text, n.span, n.raw); }

// `a::b::c` without a leading `::`.
inline void path(TokenStream& ts, std::initializer_list<Str> segments) {
  bool first = true;
  for (Str s : segments) {
    if (!first) ts.op("::");
    ts.ident(s);
    first = false;
  }
}

// The same for a path whose segments are kept.
inline void path(TokenStream& ts, std::initializer_list<Text> segments) {
  bool first = true;
  for (Text s : segments) {
    if (!first) ts.op("::");
    ts.ident(s);
    first = false;
  }
}

// A lifetime: a joint apostrophe, then the identifier.
inline void lifetime(TokenStream& ts, Str name) {
  ts.punct('\'', Spacing::joint);
  ts.ident(name);
}

// `#ident::#variant`
inline void variant_path(TokenStream& ts, const Ident& enum_name, const Ident& variant) {
  copy(ts, enum_name);
  ts.op("::");
  copy(ts, variant);
}
inline void variant_path(TokenStream& ts, const Name& enum_name, const Name& variant) {
  copy(ts, enum_name);
  ts.op("::");
  copy(ts, variant);
}

// The bytes of all variant names: what a generator that keeps each name once
// per loop over the variants needs of the pool per loop.
inline std::size_t variant_text(const Input& input) {
  std::size_t bytes = 0;
  for (const Variant& v : input.variants) bytes += v.ident.text.size();
  return bytes;
}

// `#[allow(a::b)]` for one lint path.
inline void allow(TokenStream& ts, std::initializer_list<Str> lint) {
  ts.punct('#');
  ts.begin_group(Delim::bracket);
  ts.ident("allow");
  ts.begin_group(Delim::paren);
  path(ts, lint);
  ts.end_group();
  ts.end_group();
}

// `#[allow(deprecated)]` before the impl when the enum or a variant is
// deprecated: the impl names both, and a user's `#![deny(warnings)]` would
// otherwise refuse it. An outer attribute of the impl covers its header and
// everything in its body.
inline void impl_attrs(TokenStream& ts, const Input& input) {
  if (input.deprecated) allow(ts, {"deprecated"});
}

// Names of the generated method's parameter and locals. They are patterns, and
// a pattern names a constant or unit struct of the user's when one of that
// name is in scope (`const value: u8 = 3;` next to the enum), so they take a
// form that no ordinary item of the user's has.
namespace local {
inline constexpr Str value = "__value";
inline constexpr Str serializer = "__serializer";
inline constexpr Str deserializer = "__deserializer";
inline constexpr Str other = "__other";
// The mismatch message of an enum with more variants than format_args! takes.
inline constexpr Str accepted_values = "__ACCEPTED";
inline constexpr Str accepted = "__Accepted";
inline constexpr Str accepted_value = "__accepted";
inline constexpr Str formatter = "__f";
inline constexpr Str separator = "__separator";
}  // namespace local

// `#[allow(clippy::use_self)] fn NAME<PARAM>`: the start of both generated
// methods, which name the enum rather than `Self`.
inline void method_head(TokenStream& ts, Str name, Str param) {
  allow(ts, {"clippy", "use_self"});
  ts.ident("fn");
  ts.ident(name);
  ts.punct('<');
  ts.ident(param);
  ts.punct('>');
}

// A fixed name of the generated code, replaced when the enum itself has that
// name: inside the generated item the fixed name would shadow the enum.
inline Str unclashing(Str fixed, Str replacement, const Ident& enum_name) {
  return enum_name.text == fixed ? replacement : fixed;
}

}  // namespace quarn_repr::emit
