// What the readers (Deserialize_repr, TryFrom_repr) generate for an enum
// whose variants have `#[quarn(alternatives = [..])]`: an arm per such
// variant after the discriminants' arms, the checks that no alternative
// takes another variant's discriminant, and the mismatch message that lists
// them. Nothing of it for an enum without alternatives.
#pragma once

#include "analysis/parse.hpp"
#include "base/string.hpp"
#include "generate/template.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::alternatives {

// The room they take in an output, in entries and pool bytes; 0 without.
std::size_t entries(const Input& input);
std::size_t text_bytes(const Input& input);

// `each` once per variant that has alternatives, in declaration order, with
// hole `variant` filled by its name and hole `patterns` by its alternatives
// as one pattern: `2 | 10..=12 | -5`, the user's literals with their spans
// (so that the compiler refuses a literal out of the repr's range there),
// a half-open `a..b` as `a..=c` with c = b - 1 written at b's span.
void arms(TokenStream& ts, const Input& input, const tpl::Bound& each, tpl::Fill* fills,
          std::size_t variant, std::size_t patterns);

// Only the compiler knows the discriminants: for every variant that has a
// constant in `disc` (all but a holding fallback), named with `prefix`
// (emit::constant), a constant evaluated at
// compile time that fails, at the alternative, when one of another
// variant's alternatives holds that variant's discriminant:
//
//     const _: () = match discriminant::C {
//         2 => core::panic!("alternative `2` of `A` equals the discriminant of `C`"),
//         10..=12 => core::panic!("alternative `10..=12` of `B` holds the discriminant of `C`"),
//         _ => {}
//     };
//
// The patterns there are the values the core computed, within the repr's
// range: a literal out of it is refused once, at the match's arm. A
// variant's own discriminant may be among its alternatives.
void checks(TokenStream& ts, const Input& input, const tpl::Fill& disc, Str prefix);

// The message of the mismatch: the value read, then every accepted value in
// declaration order, each variant's discriminant (a `{}` that the
// discriminant's constant fills) followed by its alternatives in decimal,
// ranges as `a..=b`: "invalid value: {}, expected one of: {}, 2, 3, {},
// 10..=12, 20, {}".
String mismatch_message(const Input& input);

// For the message of an enum too big for one argument per variant: `each`
// once per variant, with the holes of `names` filled and hole `more`
// by a string of its alternatives as the message writes them after its
// discriminant, ", 2, 3" (empty for none).
void listed(TokenStream& ts, const Input& input, const tpl::Bound& each, tpl::Fill* fills,
            const tpl::Naming& names, std::size_t more);

}  // namespace quarn_repr::alternatives
