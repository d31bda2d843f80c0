// Into_repr and TryFrom_repr: the conversions between the enum and its repr
// integer. The templates below are the generated code.
#include "generate/alternatives.hpp"
#include "generate/emit.hpp"
#include "generate/generate.hpp"
#include "generate/parts.hpp"
#include "generate/table.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace convert_templates {

// A field-less enum casts to its repr type.
constexpr Str into_text = R"(
impl core::convert::From<#ident> for #repr {
    #[allow(clippy::use_self)]
    fn from(__value: #ident) -> Self {
        __value as #repr
    }
}
)";

// With a fallback that holds a value the enum has a field and cannot be cast:
// the value is matched. `#arms` is `parts::table_arm` once per variant, `#disc`
// the discriminant table (generate/table.hpp), and `parts::held_arm` for the
// fallback.
constexpr Str into_holding_text = R"(
impl core::convert::From<#ident> for #repr {
    #[allow(clippy::use_self)]
    fn from(__value: #ident) -> Self {
        match __value {
            #arms
        }
    }
}
)";

// `#discriminants` is `parts::discriminants_block`, whose `#consts` are
// `parts::struct_constant` once per variant; `#arms` is `parts::arm` once per
// variant, and `#alternative_arms` `parts::alternative_arm` once per variant
// that has alternatives.
constexpr Str try_from_text = R"(
impl core::convert::TryFrom<#repr> for #ident {
    type Error = #repr;
    #[allow(clippy::use_self)]
    fn try_from(__value: #repr) -> core::result::Result<Self, Self::Error> {
        #discriminants
        #checks
        match __value {
            #arms
            #alternative_arms
            __other => core::result::Result::Err(__other),
        }
    }
}
)";

// With a fallback variant every value converts: `From`, and `TryFrom` from the
// standard blanket impl. `#arms` is `total_arm` once per variant and
// `#catch_all` is `fallback_value`. When the fallback holds the value,
// `#disc` is the discriminant table and the method declares nothing, the
// fallback has no arm, and `#catch_all` is `held_value`. `#alternative_arms`
// is `total_alternative_arm` once per variant that has alternatives.
constexpr Str from_text = R"(
impl core::convert::From<#repr> for #ident {
    #[allow(clippy::use_self)]
    fn from(__value: #repr) -> Self {
        #discriminants
        #checks
        match __value {
            #arms
            #alternative_arms
            __other => #catch_all,
        }
    }
}
)";
constexpr Str total_arm_text = "#disc::#constant => #ident::#variant,";
// The user's alternatives `7, 8..=9` are their own spelling of the values,
// which clippy would ask to write as one range. A variant may list its own
// discriminant among them, which leaves that value's pattern unreachable; an
// alternative that another variant's discriminant reaches is the checks' error.
constexpr Str total_alternative_arm_text =
    "#[allow(unreachable_patterns, clippy::manual_range_patterns)] #patterns => #ident::#variant,";
constexpr Str fallback_text = "#ident::#fallback";
constexpr Str held_text = "#ident::#fallback(__other)";

tpl::Template into = tpl::make<into_text, parts::slots>();
tpl::Template into_holding = tpl::make<into_holding_text, parts::slots>();
tpl::Template try_from = tpl::make<try_from_text, parts::slots>();
tpl::Template from = tpl::make<from_text, parts::slots>();
tpl::Template total_arm = tpl::make<total_arm_text, parts::slots>();
tpl::Template fallback_value = tpl::make<fallback_text, parts::slots>();
tpl::Template held_value = tpl::make<held_text, parts::slots>();
tpl::Template total_alternative_arm = tpl::make<total_alternative_arm_text, parts::slots>();

}  // namespace convert_templates

TokenStream generate_into(const Input& input) {
  using namespace convert_templates;
  using namespace parts;
  using tpl::Fill;
  const bool holds = input.fallback_holds();
  TokenStream ts;
  // 32 entries and 7 for the allow attribute; the names and the fixed words.
  // A holding fallback's match has 11 entries an arm, each variant's name.
  ts.reserve(39 + (holds ? 11 * input.variants.size() : 0) + discriminant_table::entries(input),
             input.ident.text.size() + input.repr.text.size() + 128 +
                 (holds ? emit::variant_text(input) : 0) + discriminant_table::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  if (!holds) {
    emit::impl_attrs(ts, input);
    tpl::Bound(ts, into).emit(ts, fills);
    return ts;
  }
  fills[disc] = fills[ident];
  const tpl::Naming names = naming(input, discriminant_table::into_prefix);
  const tpl::Bound each_arm(ts, table_arm);
  const tpl::Bound fallback_arm(ts, held_arm);
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, &fallback_arm, fills, names);
  };
  fills[arms] = Fill::splice(all_arms);
  item(ts, input, into_holding, fills, names.prefix);
  return ts;
}

TokenStream generate_try_from(const Input& input) {
  using namespace convert_templates;
  using namespace parts;
  using tpl::Fill;
  const Str disc_name = emit::unclashing("discriminant", "__discriminant", input.ident);
  const std::size_t n = input.variants.size();

  TokenStream ts;
  // Every variant adds 35 entries at most: 12 in its constant, 23 in its arm;
  // around them at most 112, and 7 for the allow attribute. The pool holds
  // each variant's name once per loop (2), names kept once and fixed words.
  ts.reserve(35 * n + 119 + discriminant_table::entries(input) + alternatives::entries(input),
             2 * emit::variant_text(input) + input.ident.text.size() + input.repr.text.size() +
                 disc_name.size() + 512 + discriminant_table::text_bytes(input) +
                 alternatives::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  const bool holds = input.fallback_holds();
  fills[disc] = holds ? fills[ident] : tpl::word(ts, disc_name);
  const tpl::Naming names = naming(input, discriminant_table::try_from_prefix);
  const bool alternates = !input.alternatives.empty();
  // `each` is the arm of one variant's alternatives, by whether every value
  // converts.
  const auto alternatives_arms = [&](TokenStream& out, tpl::Template& each) {
    alternatives::arms(out, input, tpl::Bound(out, each), fills, variant, patterns);
  };
  const auto fallible_arms = [&](TokenStream& out) { alternatives_arms(out, alternative_arm); };
  const auto total_arms = [&](TokenStream& out) { alternatives_arms(out, total_alternative_arm); };
  if (!input.fallback_variant) {
    const tpl::Bound each_arm(ts, arm);
    const auto all_arms = [&](TokenStream& out) {
      tpl::per_variant(out, input, each_arm, fills, names);
    };
    fills[arms] = Fill::splice(all_arms);
    if (alternates) fills[alternative_arms] = Fill::splice(fallible_arms);
    const auto whole = [&](TokenStream& out) { item(out, input, try_from, fills, names.prefix); };
    constants(ts, input, fills, Fill::splice(whole), names);
    return ts;
  }
  fills[fallback] = tpl::copy(ts, input.fallback_variant->ident);
  const tpl::Bound each_arm(ts, total_arm);
  const tpl::Bound* no_arm = nullptr;
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, holds ? no_arm : &each_arm, fills, names);
  };
  fills[arms] = Fill::splice(all_arms);
  if (alternates) fills[alternative_arms] = Fill::splice(total_arms);
  const tpl::Bound last(ts, holds ? held_value : fallback_value);
  const auto catch_all_value = [&](TokenStream& out) { last.emit(out, fills); };
  fills[catch_all] = Fill::splice(catch_all_value);
  const auto whole = [&](TokenStream& out) { item(out, input, from, fills, names.prefix); };
  constants(ts, input, fills, Fill::splice(whole), names);
  return ts;
}

}  // namespace quarn_repr
