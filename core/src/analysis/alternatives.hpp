// `#[quarn(alternatives = [2, 10..=12, -5, 20..30])]`: further values that
// read as a unit variant. Kept apart from the enum parse, which calls in
// only when a variant's `quarn` attribute names the word, and from Variant,
// which stays small: an enum without alternatives pays nothing.
#pragma once

#include <cstdint>

#include "base/str.hpp"
#include "base/string.hpp"
#include "tokens/result.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

struct Input;
struct Ident;
struct MetaItem;

// Appends `text` to a message: a call, not String's inline growth, at each
// of the many places that write one (their code is most of this feature's
// compile time).
void append(String& out, Str text);
// A variant's name in a message: `A`, `r#type`.
void append_name(const Ident& id, String& out);

// An integer literal's value, 128-bit aware: a sign and a magnitude of four
// 32-bit limbs, least significant first. Zero is never negative.
struct IntValue {
  bool negative = false;
  std::uint32_t limbs[4] = {0, 0, 0, 0};

  bool is_zero() const { return (limbs[0] | limbs[1] | limbs[2] | limbs[3]) == 0; }
};

// -1, 0 or 1 as `a` is below, equal to or above `b`.
int compare(const IntValue& a, const IntValue& b);
// `v - 1`.
IntValue minus_one(IntValue v);
// Appends `v` in decimal, its sign included.
void append_decimal(const IntValue& v, String& out);

enum class LiteralRead : std::uint8_t { ok, not_integer, too_large, wrong_suffix };

// The value of an integer literal's text (decimal, `0x`, `0o`, `0b`,
// underscores, a leading `-` that a macro's literal may carry), whose
// suffix, if any, must be `repr`; `suffix` is set to it.
LiteralRead read_integer(Str text, Str repr, IntValue& value, Str& suffix);

// The values of a primitive integer type; false for a name that is none.
// `usize` and `isize` take the widest target's, 64 bits.
bool repr_range(Str repr, IntValue& min, IntValue& max);

// One alternative, by its tokens in the input stream: one value, or a range
// whose inclusive bounds the core computed (`a..b` ends at b - 1).
struct Alternative {
  std::uint32_t variant = 0;     // index in Input::variants
  std::uint32_t first = 0;       // the start's `-`, or its literal
  std::uint32_t start = 0;       // the start's literal
  std::uint32_t op = no_index;   // a range's first `.`; no_index for a value
  std::uint32_t end_first = 0;   // a range's end: its `-`, or its literal
  std::uint32_t end = no_index;  // the end's literal
  bool half_open = false;        // `a..b`
  IntValue low;
  IntValue high;

  bool is_range() const { return op != no_index; }
};

// Reads the nested item `item` of a `quarn` attribute, whose path is
// `alternatives`, into input.alternatives for the variant `variant` (the
// last one read): `alternatives = [..]` with literals and ranges of them,
// by their tokens. Fails at any other spelling, and when `again`: the
// variant has had the word already, an empty list included.
Status read_alternatives(const TokenStream& ts, const MetaItem& item, std::uint32_t variant,
                         bool again, Input& input);

// Once the repr is known: each alternative's values (an integer literal of
// the repr, a range that holds a value, a half-open range's end within the
// repr), and no value claimed by two alternatives (the error is at the later
// one and names the other).
Status check_alternatives(const TokenStream& ts, Input& input);

// The alternative as written: `10..=12`, `-5`, `0x10..0x20`.
void append_source(const TokenStream& ts, const Alternative& a, String& out);

}  // namespace quarn_repr
