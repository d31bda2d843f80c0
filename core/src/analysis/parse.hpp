// The enum input parser: turns the item that carries a derive into the enum
// description, and rejects every item the generators cannot handle.
#pragma once

#include "analysis/alternatives.hpp"
#include "analysis/tagged.hpp"
#include "base/optional.hpp"
#include "base/str.hpp"
#include "base/string.hpp"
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

// What the discriminant table of an enum whose fallback holds a value takes
// from a variant (generate/table.hpp): its `= expression`, a range of the
// input's tokens, empty without one. A `#[cfg]`'d-out variant never reaches
// a derive: the compiler removes it first, and a `#[cfg]` left on a variant
// is true.
struct VariantSource {
  std::uint32_t discriminant_begin = 0;
  std::uint32_t discriminant_end = 0;
};

struct Variant {
  Ident ident;
  VariantAttrs attrs;
  // The fallback that holds the value it read: `#[quarn(other)] Unknown(u8)`.
  bool holds = false;
};

// The variants' names of an enum in names mode (analysis/names.hpp), one
// after another in `text`; `ends[i]` is where variant i's name ends. The
// fallback that holds a value has none (an empty one). Both are empty for
// every enum not in the mode.
struct VariantNames {
  String text;
  Vec<std::uint32_t> ends;

  bool on() const { return !ends.empty(); }
  Str of(std::size_t i) const {
    if (i >= ends.size()) return Str();  // memory ran out while they were read
    const std::uint32_t begin = i == 0 ? 0 : ends[i - 1];
    return text.substr(begin, ends[i] - begin);
  }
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
  // Only when the fallback holds a value: one entry per variant.
  Vec<VariantSource> sources;
  // Filled only for `#[quarn(human_readable = "names")]`.
  VariantNames names;
  // Only when a variant has `#[quarn(alternatives = [..])]`: every
  // alternative, by variant in declaration order, then as written.
  Vec<Alternative> alternatives;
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
