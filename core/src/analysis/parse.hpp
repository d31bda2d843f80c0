// The enum input parser: turns the item that carries a derive into the enum
// description, and rejects every item the generators cannot handle.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tokens/cursor.hpp"
#include "syntax/expect.hpp"
#include "tokens/result.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

// An identifier: text (without `r#`), rawness and span. Copies share the text,
// which lives in the input stream for the whole invocation.
struct Ident {
  std::string_view text;
  bool raw = false;
  SpanId span = call_site;

  friend bool operator==(const Ident& a, const Ident& b) {
    return a.text == b.text && a.raw == b.raw && a.span == b.span;
  }
};

Ident ident_at(const TokenStream& ts, std::uint32_t index);

struct VariantAttrs {
  bool is_fallback = false;
};

struct Variant {
  Ident ident;
  VariantAttrs attrs;
};

struct Input {
  Ident ident;
  Ident repr;
  std::vector<Variant> variants;
  std::optional<Variant> fallback_variant;

  Input() = default;
  Input(Input&&) = default;
  Input& operator=(Input&&) = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
};

// Reads the item at `c` (stopping after it) into the enum description.
Result<Input> parse(Cursor& c);

// The identifier inside `#[repr(...)]`: `c` reads the tokens after `repr`.
Result<Ident> repr_arg(Cursor& c, Leftovers& leftovers);

// The flags that a variant's `quarn` attributes set.
Result<VariantAttrs> parse_attrs(const DeriveInput& item, const VariantSyntax& variant);

// Applies one meta item of a `quarn` attribute; it cannot fail.
void parse_meta(VariantAttrs& attrs, const TokenStream& ts, const Meta& meta);

}  // namespace quarn_repr
