// Copies of the input's own tokens in the output: a discriminant expression,
// an item. Spans are kept, so errors in a copy point at the source.
#pragma once

#include <cstdint>

#include "analysis/parse.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::emit {

// The token trees of `in` in [begin, end), with their spans. A group that
// opens inside and closes outside the range, or closes inside and opened
// outside it, can only be invisible (a parser range never cuts a visible
// one): it is left out and its contents kept. Every other group is copied
// whole, an invisible one with the delimiter `invisible`: the compiler
// parses an invisible group in a macro's output as if it were not there, so
// an expression keeps a `macro_rules!` fragment's grouping only as
// parentheses (`$e * 2` with `$e` = `1 + 2` is 6, not 5).
// With `self_as`, `Self` is written as that name, for a copy outside the
// enum's own impls.
inline void copy_range(TokenStream& out, const TokenStream& in, std::uint32_t begin,
                       std::uint32_t end, Delim invisible = Delim::none,
                       const Ident* self_as = nullptr) {
  for (std::uint32_t i = begin; i < end; ++i) {
    const Token& t = in[i];
    switch (t.kind) {
      case Kind::ident:
        if (self_as && !t.raw && in.text(t) == "Self") {
          out.ident(self_as->text, t.span, self_as->raw);
        } else {
          out.ident(in.text(t), t.span, t.raw);
        }
        break;
      case Kind::punct:
        out.punct(t.ch, t.spacing, t.span);
        break;
      case Kind::literal:
        out.literal(in.text(t), t.span);
        break;
      case Kind::group:
        if (t.link < end) out.begin_group(t.delim == Delim::none ? invisible : t.delim, t.open);
        break;
      case Kind::end:
        if (t.link >= begin) out.end_group(t.span, in[t.link].span);
        break;
    }
  }
}

}  // namespace quarn_repr::emit
