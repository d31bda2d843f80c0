#include "generate/tagged.hpp"

#include "generate/emit.hpp"

namespace quarn_repr::tagged {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace tagged_templates {

enum Slot { Tag, repr, variant, prev, value, consts, offset, slot_count };
constexpr Str slots[slot_count] = {"Tag", "repr", "variant", "prev", "value", "consts", "offset"};

// `#consts` is `explicit_constant` or `implicit_constant` once per variant.
// The allows are for what the copied expressions raise: each such lint is
// the enum's, and is reported there.
constexpr Str tags_text = R"(
#[allow(dead_code)]
struct #Tag;
#[allow(
    dead_code,
    deprecated,
    non_upper_case_globals,
    overflowing_literals,
    unused_parens,
    clippy::all,
    clippy::nursery,
    clippy::pedantic,
    clippy::restriction
)]
impl #Tag {
    #consts
}
)";
// `#value` is the expression as written (`Self` the enum's name). Without
// one: after an explicit one, `#prev` is the last such variant and `#offset`
// how far after it the variant is (a chain from each constant to the one
// before nests the compiler's evaluation once per variant, past its limit in
// a large enum); with none before, `#offset` is the variant's place. The sum
// wraps where the enum's numbering would overflow, so that the enum reports
// it.
constexpr Str explicit_text = "const #variant: #repr = #value;";
constexpr Str implicit_text = "const #variant: #repr = #Tag::#prev.wrapping_add(#offset);";
constexpr Str first_text = "const #variant: #repr = #offset;";

tpl::Template tags = tpl::make<tags_text, slots>();
tpl::Template explicit_constant = tpl::make<explicit_text, slots>();
tpl::Template implicit_constant = tpl::make<implicit_text, slots>();
tpl::Template first_constant = tpl::make<first_text, slots>();

bool starts_with_prefix(const TokenStream& in, std::uint32_t begin, std::uint32_t end, Str p) {
  for (std::uint32_t i = begin; i < end; ++i) {
    if (in[i].kind == Kind::ident && in.text(i).starts_with(p)) return true;
  }
  return false;
}

}  // namespace tagged_templates

String prefix(const Input& input) {
  using tagged_templates::starts_with_prefix;
  const TokenStream& in = *input.tokens;
  String p = "__";
  for (;;) {
    bool clash = input.ident.text.starts_with(p) || input.repr.text.starts_with(p);
    for (const TaggedVariant& v : input.tagging.variants) {
      clash = clash || starts_with_prefix(in, v.discriminant_begin, v.discriminant_end, p);
    }
    for (const TaggedField& f : input.tagging.fields) {
      clash = clash || starts_with_prefix(in, f.type_begin, f.type_end, p);
    }
    // Out of memory the call is failing: any name will do.
    const std::size_t before = p.size();
    if (!clash || !p.append(Str("_")) || p.size() == before) return p;
  }
}

tpl::Fill named(TokenStream& ts, Str prefix, Str word) {
  char text[64];
  if (prefix.size() + word.size() > sizeof text) {
    String long_name = prefix;
    long_name += word;
    return tpl::word(ts, long_name);
  }
  __builtin_memcpy(text, prefix.data(), prefix.size());
  __builtin_memcpy(text + prefix.size(), word.data(), word.size());
  return tpl::word(ts, Str(text, prefix.size() + word.size()));
}

void numbered(TokenStream& out, Str stem, std::size_t n) {
  char text[48];
  std::size_t len = stem.size() < 24 ? stem.size() : 24;
  __builtin_memcpy(text, stem.data(), len);
  char digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) text[len++] = digits[--count];
  if (stem.empty()) {
    out.literal(Str(text, len));
  } else {
    out.ident(Str(text, len));
  }
}

void copy_tokens(TokenStream& out, const Input& input, std::uint32_t begin, std::uint32_t end) {
  const TokenStream& in = *input.tokens;
  for (std::uint32_t i = begin; i < end; ++i) {
    const Token& t = in[i];
    switch (t.kind) {
      case Kind::ident:
        if (!t.raw && in.text(t) == "Self") {
          out.ident(input.ident.text, t.span, input.ident.raw);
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
        if (t.link < end) out.begin_group(t.delim == Delim::none ? Delim::paren : t.delim, t.open);
        break;
      case Kind::end:
        if (t.link >= begin) out.end_group(t.span, in[t.link].span);
        break;
    }
  }
}

void decimal(TokenStream& out, std::size_t value) { numbered(out, Str(), value); }

void declare_tags(TokenStream& out, const Input& input, const tpl::Fill& tag_struct) {
  using namespace tagged_templates;
  using tpl::Fill;
  tpl::Fill fills[slot_count];
  fills[Tag] = tag_struct;
  fills[repr] = tpl::copy(out, input.repr);
  const TaggedVariant* current = nullptr;
  const auto expression = [&](TokenStream& o) {
    copy_tokens(o, input, current->discriminant_begin, current->discriminant_end);
  };
  fills[value] = Fill::splice(expression);
  std::size_t distance = 0;
  const auto distance_literal = [&](TokenStream& o) { decimal(o, distance); };
  fills[offset] = Fill::splice(distance_literal);
  const tpl::Bound each_explicit(out, explicit_constant);
  const tpl::Bound each_implicit(out, implicit_constant);
  const tpl::Bound each_first(out, first_constant);
  const auto all = [&](TokenStream& o) {
    const std::size_t n = input.tagging.variants.size();
    std::size_t last_explicit = n;  // none yet
    for (std::size_t i = 0; i < n && i < input.variants.size(); ++i) {
      current = &input.tagging.variants[i];
      fills[variant].set(emit::keep(o, input.variants[i].ident));
      if (current->discriminant_begin != current->discriminant_end) {
        last_explicit = i;
        each_explicit.emit(o, fills);
      } else if (last_explicit == n) {
        distance = i;
        each_first.emit(o, fills);
      } else {
        distance = i - last_explicit;
        fills[prev].set(emit::keep(o, input.variants[last_explicit].ident));
        each_implicit.emit(o, fills);
      }
    }
  };
  fills[consts] = Fill::splice(all);
  tpl::Bound(out, tags).emit(out, fills);
}

void member(TokenStream& out, const Input& input, std::uint32_t field, std::uint32_t index) {
  const TokenStream& in = *input.tokens;
  const TaggedField& f = input.tagging.fields[field];
  if (f.name == no_index) {
    decimal(out, index);
    return;
  }
  const Token& t = in[f.name];
  out.ident(in.text(t), t.span, t.raw);
}

}  // namespace quarn_repr::tagged
