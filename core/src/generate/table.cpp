#include "generate/table.hpp"

#include "base/string.hpp"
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
// reported there once.
constexpr Str enclosure_text = R"(
const _: () = {
    #table
    #impl
};
)";
constexpr Str declaration_text = R"(
#[allow(dead_code)]
struct #disc;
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
impl #disc {
    #consts
}
)";
// `#value` is the `= expression` as written, but for `Self`, which is the
// enum's name there, and the parentheses that keep a macro fragment's
// grouping (generate/copy.hpp); for a variant without one and with none
// before it, its place in the enum. After an explicit one, `#previous` is the
// last such variant and `#offset` how far after it the variant is: a chain
// from each constant to the one before would nest the compiler's evaluation
// once per variant, past its limit in a large enum. The sum wraps where the
// enum's numbering would overflow, so that the enum reports it, not the table.
constexpr Str explicit_text = "const #variant: #repr = #value;";
constexpr Str implicit_text = "const #variant: #repr = Self::#previous.wrapping_add(#offset);";

tpl::Template enclosure = tpl::make<enclosure_text, parts::slots>();
tpl::Template declaration = tpl::make<declaration_text, parts::slots>();
tpl::Template explicit_constant = tpl::make<explicit_text, parts::slots>();
tpl::Template implicit_constant = tpl::make<implicit_text, parts::slots>();

constexpr Str base_name = "__Discriminant";

// Entries and text bytes of the tokens the table copies from the input.
struct Copied {
  std::size_t entries = 0;
  std::size_t bytes = 0;
};

Copied copied(const Input& input) {
  Copied c;
  const TokenStream& in = *input.tokens;
  for (const VariantSource& v : input.sources) {
    c.entries += v.discriminant_end - v.discriminant_begin;
    for (std::uint32_t i = v.discriminant_begin; i < v.discriminant_end; ++i) {
      c.bytes += in[i].kind == Kind::ident || in[i].kind == Kind::literal ? in[i].len : 0;
    }
  }
  return c;
}

// Fewer sources than variants only when memory ran out while they were
// recorded: the call is failing then, and must not read past them.
std::size_t recorded(const Input& input) {
  return input.sources.size() < input.variants.size() ? input.sources.size()
                                                      : input.variants.size();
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

}  // namespace table_templates

Text name(TokenStream& ts, const Input& input) {
  using table_templates::base_name;
  const TokenStream& in = *input.tokens;
  bool taken = false;
  std::size_t longest = 0;  // digits after the base name in such an identifier
  const auto look = [&](Str text) {
    if (!text.starts_with(base_name)) return;
    for (std::size_t i = base_name.size(); i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return;
    }
    const std::size_t digits = text.size() - base_name.size();
    if (digits == 0) taken = true;
    if (digits > longest) longest = digits;
  };
  look(input.ident.text);
  for (const VariantSource& v : input.sources) {
    for (std::uint32_t i = v.discriminant_begin; i < v.discriminant_end; ++i) {
      if (in[i].kind == Kind::ident) look(in.text(i));
    }
  }
  if (!taken) return ts.keep(base_name);
  // One digit more than any of them has: a name that none of them is.
  String text = base_name;
  text.append(longest + 1, '1');
  return ts.keep(text);
}

std::size_t entries(const Input& input) {
  // 15 at most for each constant beyond its copied tokens, 64 for the
  // enclosing item and the table's declaration.
  return input.fallback_holds()
             ? table_templates::copied(input).entries + 15 * input.variants.size() + 64
             : 0;
}

std::size_t text_bytes(const Input& input) {
  if (!input.fallback_holds()) return 0;
  // The copied words, and as much again for the table's name at most; each
  // variant's name and a literal of at most as many digits as the count of
  // variants has; the fixed words.
  std::size_t digits = 1;
  for (std::size_t n = input.variants.size(); n >= 10; n /= 10) ++digits;
  return 2 * table_templates::copied(input).bytes + emit::variant_text(input) +
         digits * input.variants.size() + 256;
}

void enclose(TokenStream& ts, const Input& input, const tpl::Fill* caller_fills) {
  using namespace table_templates;
  using namespace parts;
  using tpl::Fill;
  const TokenStream& in = *input.tokens;
  // The splices below live as long as this call: so do the fills that name
  // them, a copy of the caller's.
  Fill fills[slot_count];
  for (std::size_t i = 0; i < slot_count; ++i) fills[i] = caller_fills[i];

  const emit::SelfAs self{Text{fills[ident].token.text, fills[ident].token.len}, input.ident.raw};
  const VariantSource* current = nullptr;
  std::size_t place = 0;   // of the variant at hand
  std::size_t offset = 0;  // from the last variant with an `= expression`
  const auto expression = [&](TokenStream& out) {
    if (current->discriminant_begin == current->discriminant_end) {
      decimal(out, place);
      return;
    }
    emit::copy_range(out, in, current->discriminant_begin, current->discriminant_end, Delim::paren,
                     &self);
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
      current = &input.sources[place];
      fills[variant].set(emit::keep(out, input.variants[place].ident));
      const bool implicit = current->discriminant_begin == current->discriminant_end;
      ++offset;
      (implicit && after_explicit ? each_implicit : each_explicit).emit(out, fills);
      if (!implicit) {
        fills[previous] = fills[variant];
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
