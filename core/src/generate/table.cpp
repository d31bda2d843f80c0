#include "generate/table.hpp"

#include "generate/copy.hpp"
#include "generate/emit.hpp"
#include "generate/parts.hpp"

namespace quarn_repr::discriminant_table {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace table_templates {

// `#table` is `declaration`, `#impl` the generator's impl. `#consts` is one
// of the constants below per variant, the fallback included. Beyond the
// constants' names and the ones a derive does not read, the allows are for
// what the copied expressions raise: each such lint is the enum's, and is
// reported there once. Hidden: the enum's documentation shows no table.
constexpr Str enclosure_text = R"(
const _: () = {
    #table
    #impl
};
)";
constexpr Str declaration_text = R"(
#[doc(hidden)]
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
impl #ident {
    #consts
}
)";
// `#constant` is the variant's constant, `#value` the `= expression` as
// written, but for the parentheses that keep a macro fragment's grouping
// (generate/copy.hpp); for a variant without one and with none before it,
// its place in the enum. After an explicit one, `#previous` is the constant
// of the last such variant and `#offset` how far after it the variant is: a
// chain from each constant to the one before would nest the compiler's
// evaluation once per variant, past its limit in a large enum. The sum wraps
// where the enum's numbering would overflow, so that the enum reports it,
// not the table.
constexpr Str explicit_text = "const #constant: #repr = #value;";
constexpr Str implicit_text = "const #constant: #repr = Self::#previous.wrapping_add(#offset);";

tpl::Template enclosure = tpl::make<enclosure_text, parts::slots>();
tpl::Template declaration = tpl::make<declaration_text, parts::slots>();
tpl::Template explicit_constant = tpl::make<explicit_text, parts::slots>();
tpl::Template implicit_constant = tpl::make<implicit_text, parts::slots>();

// A variant's `= expression`: tokens [begin, end) of the input.
struct Range {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// A tagged enum's analysis records the expressions with the variants'
// shapes; the holding fallback's, as the table's sources.
Range range(const Input& input, std::size_t place) {
  if (input.tagging.on) {
    const TaggedVariant& v = input.tagging.variants[place];
    return Range{v.discriminant_begin, v.discriminant_end};
  }
  const VariantSource& v = input.sources[place];
  return Range{v.discriminant_begin, v.discriminant_end};
}

// Fewer recorded than variants only when memory ran out while they were
// recorded: the call is failing then, and must not read past them.
std::size_t recorded(const Input& input) {
  const std::size_t known = input.tagging.on ? input.tagging.variants.size() : input.sources.size();
  return known < input.variants.size() ? known : input.variants.size();
}

// Entries and text bytes of the tokens the table copies from the input.
struct Copied {
  std::size_t entries = 0;
  std::size_t bytes = 0;
};

Copied copied(const Input& input) {
  Copied c;
  const TokenStream& in = *input.tokens;
  for (std::size_t place = 0; place < recorded(input); ++place) {
    const Range r = range(input, place);
    c.entries += r.end - r.begin;
    for (std::uint32_t i = r.begin; i < r.end; ++i) {
      c.bytes += in[i].kind == Kind::ident || in[i].kind == Kind::literal ? in[i].len : 0;
    }
  }
  return c;
}

// `value` as an integer literal.
void decimal(TokenStream& out, std::size_t value) {
  char digits[24];
  std::size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  out.literal(Str(digits + at, sizeof digits - at));
}

bool needed(const Input& input) { return input.fallback_holds() || input.tagging.on; }

}  // namespace table_templates

std::size_t entries(const Input& input) {
  // 15 at most for each constant beyond its copied tokens, 64 for the
  // enclosing item and the table's declaration.
  return table_templates::needed(input)
             ? table_templates::copied(input).entries + 15 * input.variants.size() + 64
             : 0;
}

std::size_t text_bytes(const Input& input) {
  if (!table_templates::needed(input)) return 0;
  // The copied words; each constant's name three times (the longest prefix
  // and the variant's name); a literal of at most as many digits as the
  // count of variants has; the fixed words.
  const std::size_t n = input.variants.size();
  std::size_t digits = 1;
  for (std::size_t m = n; m >= 10; m /= 10) ++digits;
  const std::size_t names = deserialize_prefix.size() * n + emit::variant_text(input);
  return table_templates::copied(input).bytes + 3 * names + digits * n + 256;
}

void enclose(TokenStream& ts, const Input& input, const tpl::Fill* caller_fills, Str prefix) {
  using namespace table_templates;
  using namespace parts;
  using tpl::Fill;
  const TokenStream& in = *input.tokens;
  // The splices below live as long as this call: so do the fills that name
  // them, a copy of the caller's.
  Fill fills[slot_count];
  for (std::size_t i = 0; i < slot_count; ++i) fills[i] = caller_fills[i];

  Range current;
  std::size_t place = 0;   // of the variant at hand
  std::size_t offset = 0;  // from the last variant with an `= expression`
  const auto expression = [&](TokenStream& out) {
    if (current.begin == current.end) {
      decimal(out, place);
      return;
    }
    emit::copy_range(out, in, current.begin, current.end, Delim::paren);
  };
  const auto distance = [&](TokenStream& out) { decimal(out, offset); };
  fills[value] = Fill::splice(expression);
  fills[parts::offset] = Fill::splice(distance);
  const tpl::Bound each_explicit(ts, explicit_constant);
  const tpl::Bound each_implicit(ts, implicit_constant);
  const std::size_t n = recorded(input);
  const auto all_constants = [&](TokenStream& out) {
    bool after_explicit = false;
    for (place = 0; place < n; ++place) {
      current = range(input, place);
      fills[constant].set(emit::constant(out, prefix, input.variants[place].ident));
      const bool implicit = current.begin == current.end;
      ++offset;
      (implicit && after_explicit ? each_implicit : each_explicit).emit(out, fills);
      if (!implicit) {
        fills[previous] = fills[constant];
        after_explicit = true;
        offset = 0;
      }
    }
  };
  fills[consts] = Fill::splice(all_constants);
  const auto declare = [&](TokenStream& out) { tpl::Bound(out, declaration).emit(out, fills); };
  fills[table] = Fill::splice(declare);
  tpl::Bound(ts, enclosure).emit(ts, fills);
}

}  // namespace quarn_repr::discriminant_table
