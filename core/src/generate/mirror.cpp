#include "generate/mirror.hpp"

#include "generate/copy.hpp"
#include "generate/emit.hpp"
#include "generate/template.hpp"

namespace quarn_repr::mirrored {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace mirror_templates {

enum Slot { repr, variant, copy, variants, cfgs, value, slot_count };
constexpr Str slots[slot_count] = {"repr", "variant", "copy", "variants", "cfgs", "value"};

// `#variants` is `copied_variant` once per variant; `#cfgs` its `#[cfg(..)]`
// attributes and `#value` its `= expression`, both as written but for the
// parentheses that keep a macro fragment's grouping (generate/copy.hpp).
constexpr Str copy_text = R"(
#[allow(
    dead_code,
    non_camel_case_types,
    unused_parens,
    clippy::double_parens,
    clippy::enum_variant_names,
    clippy::upper_case_acronyms
)]
#[repr(#repr)]
enum #copy {
    #variants
}
)";
constexpr Str variant_text = "#cfgs #variant #value,";

tpl::Template copy_item = tpl::make<copy_text, slots>();
tpl::Template copied_variant = tpl::make<variant_text, slots>();

}  // namespace mirror_templates

Str name(const Input& input) {
  return emit::unclashing("__Discriminant", "__Discriminants", input.ident);
}

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace mirror_room {

// Entries and text bytes of the tokens the copy takes from the input.
struct Copied {
  std::size_t entries = 0;
  std::size_t bytes = 0;
};

Copied copied(const Input& input) {
  Copied c;
  const TokenStream& in = *input.tokens;
  const auto add = [&](std::uint32_t begin, std::uint32_t end) {
    c.entries += end - begin + 1;  // and `#` or `=`
    for (std::uint32_t i = begin; i < end; ++i)
      c.bytes += in[i].kind == Kind::ident || in[i].kind == Kind::literal ? in[i].len : 0;
  };
  for (const VariantSource& v : input.sources) add(v.discriminant_begin, v.discriminant_end);
  for (std::uint32_t group : input.cfgs) add(group, in[group].link + 1);
  return c;
}

}  // namespace mirror_room

std::size_t entries(const Input& input) {
  // 13 for each arm of Into_repr's match, 2 for each copied variant, and 96
  // around them.
  return input.fallback_holds()
             ? mirror_room::copied(input).entries + 15 * input.variants.size() + 96
             : 0;
}

std::size_t text_bytes(const Input& input) {
  return input.fallback_holds()
             ? mirror_room::copied(input).bytes + 2 * emit::variant_text(input) + 256
             : 0;
}

void declare(TokenStream& ts, const Input& input, Text copy_name) {
  using namespace mirror_templates;
  using tpl::Fill;
  const TokenStream& in = *input.tokens;
  const VariantSource* current = nullptr;
  Fill fills[slot_count];
  fills[repr] = tpl::copy(ts, input.repr);
  fills[copy] = Fill::of(emit::Name{copy_name});
  const auto attributes = [&](TokenStream& out) {
    for (std::uint32_t i = current->cfgs_begin; i < current->cfgs_end; ++i) {
      emit::copy_attribute(out, in, input.cfgs[i]);
    }
  };
  const auto expression = [&](TokenStream& out) {
    if (current->discriminant_begin == current->discriminant_end) return;
    out.punct('=', Spacing::alone, in[current->discriminant_begin - 1].span);
    emit::copy_range(out, in, current->discriminant_begin, current->discriminant_end, Delim::paren);
  };
  fills[cfgs] = Fill::splice(attributes);
  fills[value] = Fill::splice(expression);
  const tpl::Bound each(ts, copied_variant);
  // Fewer sources than variants only when memory ran out while they were
  // recorded: the call is failing then, and must not read past them.
  const std::size_t n =
      input.sources.size() < input.variants.size() ? input.sources.size() : input.variants.size();
  const auto all = [&](TokenStream& out) {
    for (std::size_t i = 0; i < n; ++i) {
      current = &input.sources[i];
      fills[variant].set(emit::keep(out, input.variants[i].ident));
      each.emit(out, fills);
    }
  };
  fills[variants] = Fill::splice(all);
  tpl::Bound(ts, copy_item).emit(ts, fills);
}

}  // namespace quarn_repr::mirrored
