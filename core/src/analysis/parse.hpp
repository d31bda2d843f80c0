// The enum input parser: turns the item that carries a derive into the enum
// description, and rejects every item the generators cannot handle.
#pragma once

#include "analysis/tagged.hpp"
#include "base/optional.hpp"
#include "base/str.hpp"
#include "base/vec.hpp"
#include "tokens/cursor.hpp"
#include "tokens/result.hpp"

namespace quarn_repr {

// An identifier: text (without `r#`), rawness and span. Copies share the text,
// which lives in the input stream for the whole invocation.
struct Ident {
  Str text;
  bool raw = false;
  SpanId span = call_site;

  friend bool operator==(const Ident& a, const Ident& b) {
    return a.text == b.text && a.raw == b.raw && a.span == b.span;
  }
};

struct VariantAttrs {
  bool is_fallback = false;
};

// What the field-less copy of an enum whose fallback holds a value takes
// from a variant (generate/mirror.hpp).
struct VariantSource {
  // `= expression`: a range of the input's tokens, empty without one.
  std::uint32_t discriminant_begin = 0;
  std::uint32_t discriminant_end = 0;
  // The variant's `#[cfg(..)]` attributes: a range of Input::cfgs.
  std::uint32_t cfgs_begin = 0;
  std::uint32_t cfgs_end = 0;
};

struct Variant {
  Ident ident;
  VariantAttrs attrs;
  // The fallback that holds the value it read: `#[quarn(other)] Unknown(u8)`.
  bool holds = false;
};

struct Input {
  Ident ident;
  Ident repr;
  Vec<Variant> variants;
  Optional<Variant> fallback_variant;
  // The enum or one of its variants is `#[deprecated]`: the generated impls
  // name them, so they allow the lint.
  bool deprecated = false;
  // The stream that the identifiers and token ranges point into.
  const TokenStream* tokens = nullptr;
  // Only when the fallback holds a value: one entry per variant, and the
  // bracket group of each `#[cfg(..)]` attribute of the variants, by token
  // index, in order.
  Vec<VariantSource> sources;
  Vec<std::uint32_t> cfgs;
  // `#[quarn(tag = "..")]`: the tagged form, its keys and the variants'
  // fields (analysis/tagged.hpp); empty for any other enum.
  Tagging tagging;

  bool fallback_holds() const { return fallback_variant && fallback_variant->holds; }

  // Out of line, so that the files that only pass an Input along compile
  // none of its members' code.
  Input() noexcept;
  Input(Input&&) noexcept;
  ~Input();
  Input& operator=(Input&&) = delete;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
};

// Reads the item at `c` (stopping after it) into the enum description.
Result<Input> parse(Cursor& c);

}  // namespace quarn_repr
