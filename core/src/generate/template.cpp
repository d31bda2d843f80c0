#include "generate/template.hpp"

namespace quarn_repr::tpl {

void fill_other(TokenStream& ts, const Fill& f) {
  switch (f.kind) {
    case Fill::Kind::name:
      ts.push(f.token);
      break;
    case Fill::Kind::string:
      ts.string_literal(f.text);
      break;
    case Fill::Kind::splice:
      f.append(f.context, ts);
      break;
    case Fill::Kind::empty:
      break;
  }
}

// The steps in order. A word or a punctuation step becomes its token with
// no branch on its kind: a dispatch per token would mispredict at nearly
// every step of a template that runs once.
void interpret(TokenStream& ts, View<const Step> steps, const char* words, std::uint32_t base,
               const Fill* fills) {
  for (const Step& s : steps) {
    if (s.op <= Op::joint) {
      const bool word = s.op == Op::word;
      Token t;
      t.kind = word ? Kind::ident : Kind::punct;
      t.ch = s.ch;
      t.spacing = s.op == Op::joint ? Spacing::joint : Spacing::alone;
      t.text = s.at + (base & (0u - static_cast<std::uint32_t>(word)));
      t.len = s.len;
      ts.push(t);
      continue;
    }
    if (s.op == Op::hole && fills[s.at].kind == Fill::Kind::name) {
      ts.push(fills[s.at].token);
      continue;
    }
    switch (s.op) {
      case Op::literal:
        ts.literal(Str(words + s.at, s.len));
        break;
      case Op::open:
        ts.begin_group(static_cast<Delim>(s.ch));
        break;
      case Op::close:
        ts.end_group();
        break;
      case Op::hole:
        fill_other(ts, fills[s.at]);
        break;
      default:
        break;
    }
  }
}

void per_variant(TokenStream& ts, const Input& input, const Bound& each, Fill* fills,
                 std::size_t slot) {
  for (const Variant& v : input.variants) {
    fills[slot].set(emit::keep(ts, v.ident));
    each.replay(ts, fills);
  }
}

void per_variant(TokenStream& ts, const Input& input, const Bound& each, const Bound* held,
                 Fill* fills, std::size_t slot) {
  for (const Variant& v : input.variants) {
    if (v.holds && held == nullptr) continue;
    fills[slot].set(emit::keep(ts, v.ident));
    (v.holds ? *held : each).replay(ts, fills);
  }
}

}  // namespace quarn_repr::tpl
