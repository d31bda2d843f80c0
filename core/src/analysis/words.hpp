// The words of `quarn` attributes that carry a string (`human_readable`,
// `rename_all`, `rename`), and the enum's `human_readable`, which every
// derive checks whether or not the build has names mode (analysis/names.hpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/str.hpp"
#include "base/string.hpp"
#include "tokens/result.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

struct DeriveInput;

// A word of a `quarn` attribute: where it is and what its value says.
struct Word {
  bool present = false;
  bool is_string = false;  // its value is a string literal
  String value;            // then: the string
  SpanId start = call_site;
  SpanId end = call_site;  // its value's span, or where the word ends
};

// The value of a string literal token's text ("..", r".." or r#".."#, no
// suffix), escapes read; false, with `out` unchanged, for any other literal.
bool string_value(Str literal, String& out);

// Every `quarn` attribute in [begin, end) of `item.attrs`, the words
// `names[i]` taken into `words[i]`; a word given twice is the error.
Status take_words(const DeriveInput& item, std::uint32_t begin, std::uint32_t end,
                  const TokenStream& ts, const Str* names, Word* const* words, std::size_t count);

template <std::size_t N>
Status take_all(const DeriveInput& item, std::uint32_t begin, std::uint32_t end,
                const TokenStream& ts, const Str (&names)[N], Word* (&&words)[N]) {
  return take_words(item, begin, end, ts, names, words, N);
}

// The enum's `human_readable` and `rename_all`: `names` is set for
// `human_readable = "names"`; any value but that and "numbers" is the error.
Status read_mode(const DeriveInput& item, const TokenStream& ts, Word& human_readable,
                 Word& rename_all, bool& names);

}  // namespace quarn_repr
