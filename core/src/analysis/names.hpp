// Names mode: `#[quarn(human_readable = "names")]` on the enum makes the
// formats that are read by people write and read each variant by its name.
// This reads the words that decide the names (the enum's `human_readable`
// and `rename_all`, each variant's `rename`) into Input::names, apart from
// the rest of the enum parse: an enum without the mode pays one look at its
// own attributes, and its variants stay as small as before.
#pragma once

#include <cstdint>

#include "analysis/parse.hpp"
#include "analysis/words.hpp"
#include "base/str.hpp"
#include "base/string.hpp"
#include "tokens/result.hpp"

namespace quarn_repr {

struct DeriveInput;

// The `rename_all` rules, in the order their list is written in messages.
enum class CaseRule : std::uint8_t {
  lowercase,
  uppercase,
  pascal,
  camel,
  snake,
  screaming_snake,
  kebab,
  screaming_kebab,
};

// The rule that `text` (a `rename_all` value) names; false for none.
bool case_rule(Str text, CaseRule& rule);

// Appends a variant's identifier (without `r#`) as `rule` writes it. The
// identifier is taken as PascalCase: each capital letter after the first
// character starts a word, unless an underscore comes right before it.
// Only ASCII letters change case; other characters are kept as written and
// start no word.
void apply_case(CaseRule rule, Str ident, String& out);

// Reads the enum's names mode and, in that mode, every variant's name. The
// rest of `input` is complete. Without the mode `rename` is not looked at,
// and `rename_all` only for a second one; `human_readable` is checked in any
// case (read_mode). A build without the `names` feature has a stub that
// refuses the mode (entry/features.cpp).
Status read_names(const DeriveInput& item, const TokenStream& ts, Input& input);

}  // namespace quarn_repr
