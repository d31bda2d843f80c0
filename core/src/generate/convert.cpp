// Into_repr and TryFrom_repr: the conversions between the enum and its repr
// integer. The templates below are the generated code.
#include "generate/alternatives.hpp"
#include "generate/emit.hpp"
#include "generate/generate.hpp"
#include "generate/mirror.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace convert_templates {

enum Slot {
  ident,
  repr,
  variant,
  fallback,
  disc,
  consts,
  discriminants,
  arms,
  catch_all,
  mirror,
  copy,
  checks,
  alternative_arms,
  patterns,
  slot_count
};
constexpr Str slots[slot_count] = {
    "ident", "repr",      "variant", "fallback", "disc",   "consts",           "discriminants",
    "arms",  "catch_all", "mirror",  "copy",     "checks", "alternative_arms", "patterns"};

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
// the value is matched, through the enum's field-less copy `#mirror`
// (generate/mirror.hpp), declared by `#copy`. `#arms` is `copy_arm` once per
// variant and `held_arm` for the fallback.
constexpr Str into_holding_text = R"(
impl core::convert::From<#ident> for #repr {
    #[allow(clippy::use_self)]
    fn from(__value: #ident) -> Self {
        #copy
        match __value {
            #arms
        }
    }
}
)";
constexpr Str copy_arm_text = "#ident::#variant => #mirror::#variant as #repr,";
constexpr Str held_arm_text = "#ident::#variant(__held) => __held,";

// `#discriminants`: each variant's discriminant as a constant named like the
// variant. `#disc` is `discriminant`, or `__discriminant` when the enum has
// that name; `#consts` is `constant` once per variant. `#checks` is empty,
// unless a variant has alternatives (generate/alternatives.hpp).
constexpr Str discriminants_text = R"(
struct #disc;
#[allow(non_upper_case_globals)]
impl #disc {
    #consts
}
#checks
)";
constexpr Str constant_text = "const #variant: #repr = #ident::#variant as #repr;";
// Of an enum whose fallback holds a value: every other variant's.
constexpr Str copy_constant_text = "const #variant: #repr = #mirror::#variant as #repr;";

// `#arms` is `arm` once per variant; `#alternative_arms` is empty, or
// `alternative_arm` once per variant that has alternatives.
constexpr Str try_from_text = R"(
impl core::convert::TryFrom<#repr> for #ident {
    type Error = #repr;
    #[allow(clippy::use_self)]
    fn try_from(__value: #repr) -> core::result::Result<Self, Self::Error> {
        #discriminants
        match __value {
            #arms
            #alternative_arms
            __other => core::result::Result::Err(__other),
        }
    }
}
)";
constexpr Str arm_text = "#disc::#variant => core::result::Result::Ok(#ident::#variant),";
// The user's alternatives `7, 8..=9` are their own spelling of the values,
// which clippy would ask to write as one range.
constexpr Str alternative_arm_text =
    "#[allow(clippy::manual_range_patterns)] #patterns => "
    "core::result::Result::Ok(#ident::#variant),";

// With a fallback variant every value converts: `From`, and `TryFrom` from the
// standard blanket impl. `#arms` is `total_arm` once per variant and
// `#catch_all` is `fallback_value`. When the fallback holds the value, `#copy`
// declares `#mirror`, the fallback has no constant and no arm, and
// `#catch_all` is `held_value`. `#alternative_arms` is empty, or
// `total_alternative_arm` once per variant that has alternatives.
constexpr Str from_text = R"(
impl core::convert::From<#repr> for #ident {
    #[allow(clippy::use_self)]
    fn from(__value: #repr) -> Self {
        #copy
        #discriminants
        match __value {
            #arms
            #alternative_arms
            __other => #catch_all,
        }
    }
}
)";
constexpr Str total_arm_text = "#disc::#variant => #ident::#variant,";
constexpr Str total_alternative_arm_text =
    "#[allow(clippy::manual_range_patterns)] #patterns => #ident::#variant,";
constexpr Str fallback_text = "#ident::#fallback";
constexpr Str held_text = "#ident::#fallback(__other)";

tpl::Template into = tpl::make<into_text, slots>();
tpl::Template into_holding = tpl::make<into_holding_text, slots>();
tpl::Template copy_arm = tpl::make<copy_arm_text, slots>();
tpl::Template held_arm = tpl::make<held_arm_text, slots>();
tpl::Template copy_constant = tpl::make<copy_constant_text, slots>();
tpl::Template fallback_value = tpl::make<fallback_text, slots>();
tpl::Template held_value = tpl::make<held_text, slots>();
tpl::Template try_from = tpl::make<try_from_text, slots>();
tpl::Template discriminant_consts = tpl::make<discriminants_text, slots>();
tpl::Template constant = tpl::make<constant_text, slots>();
tpl::Template arm = tpl::make<arm_text, slots>();
tpl::Template from = tpl::make<from_text, slots>();
tpl::Template total_arm = tpl::make<total_arm_text, slots>();
tpl::Template alternative_arm = tpl::make<alternative_arm_text, slots>();
tpl::Template total_alternative_arm = tpl::make<total_alternative_arm_text, slots>();

}  // namespace convert_templates

TokenStream generate_into(const Input& input) {
  using namespace convert_templates;
  TokenStream ts;
  // 32 entries and 7 for the allow attribute; the names and the fixed words.
  ts.reserve(39 + mirrored::entries(input),
             input.ident.text.size() + input.repr.text.size() + 128 + mirrored::text_bytes(input));
  tpl::Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  emit::impl_attrs(ts, input);
  if (!input.fallback_holds()) {
    tpl::Bound(ts, into).emit(ts, fills);
    return ts;
  }
  const Text copy_name = ts.keep(mirrored::name(input));
  fills[mirror] = tpl::Fill::of(emit::Name{copy_name});
  const auto declare_copy = [&](TokenStream& out) { mirrored::declare(out, input, copy_name); };
  fills[copy] = tpl::Fill::splice(declare_copy);
  const tpl::Bound each_arm(ts, copy_arm);
  const tpl::Bound fallback_arm(ts, held_arm);
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, &fallback_arm, fills, variant);
  };
  fills[arms] = tpl::Fill::splice(all_arms);
  tpl::Bound(ts, into_holding).emit(ts, fills);
  return ts;
}

TokenStream generate_try_from(const Input& input) {
  using namespace convert_templates;
  using tpl::Fill;
  const Str disc_name = emit::unclashing("discriminant", "__discriminant", input.ident);
  const std::size_t n = input.variants.size();

  TokenStream ts;
  // Every variant adds 35 entries at most: 12 in its constant, 23 in its arm;
  // around them at most 112, and 7 for the allow attribute. The pool holds
  // each variant's name once per loop (2), names kept once and fixed words.
  ts.reserve(35 * n + 119 + mirrored::entries(input) + alternatives::entries(input),
             2 * emit::variant_text(input) + input.ident.text.size() + input.repr.text.size() +
                 disc_name.size() + 512 + mirrored::text_bytes(input) +
                 alternatives::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[disc] = tpl::word(ts, disc_name);
  const bool holds = input.fallback_holds();
  const Text copy_name = ts.keep(holds ? mirrored::name(input) : Str());
  const auto declare_copy = [&](TokenStream& out) { mirrored::declare(out, input, copy_name); };
  if (holds) {
    fills[mirror] = Fill::of(emit::Name{copy_name});
    fills[copy] = Fill::splice(declare_copy);
  }
  const tpl::Bound each_constant(ts, constant);
  const tpl::Bound each_copy_constant(ts, copy_constant);
  const tpl::Bound* no_constant = nullptr;
  const auto all_constants = [&](TokenStream& out) {
    if (holds) {
      tpl::per_variant(out, input, each_copy_constant, no_constant, fills, variant);
    } else {
      tpl::per_variant(out, input, each_constant, fills, variant);
    }
  };
  fills[consts] = Fill::splice(all_constants);
  const auto all_checks = [&](TokenStream& out) { alternatives::checks(out, input, fills[disc]); };
  if (!input.alternatives.empty()) fills[checks] = Fill::splice(all_checks);
  const tpl::Bound discriminants_block(ts, discriminant_consts);
  const auto all_discriminants = [&](TokenStream& out) { discriminants_block.emit(out, fills); };
  fills[discriminants] = Fill::splice(all_discriminants);
  emit::impl_attrs(ts, input);
  if (input.fallback_variant) {
    fills[fallback] = tpl::copy(ts, input.fallback_variant->ident);
    const tpl::Bound each_arm(ts, total_arm);
    const tpl::Bound* no_arm = nullptr;
    const auto all_arms = [&](TokenStream& out) {
      tpl::per_variant(out, input, each_arm, holds ? no_arm : &each_arm, fills, variant);
    };
    fills[arms] = Fill::splice(all_arms);
    const auto alternatives_arms = [&](TokenStream& out) {
      const tpl::Bound each(out, total_alternative_arm);
      alternatives::arms(out, input, each, fills, variant, patterns);
    };
    if (!input.alternatives.empty()) fills[alternative_arms] = Fill::splice(alternatives_arms);
    const auto catch_all_value = [&](TokenStream& out) {
      if (holds) {
        tpl::Bound(out, held_value).emit(out, fills);
      } else {
        tpl::Bound(out, fallback_value).emit(out, fills);
      }
    };
    fills[catch_all] = Fill::splice(catch_all_value);
    tpl::Bound(ts, from).emit(ts, fills);
  } else {
    const tpl::Bound each_arm(ts, arm);
    const auto all_arms = [&](TokenStream& out) {
      tpl::per_variant(out, input, each_arm, fills, variant);
    };
    fills[arms] = Fill::splice(all_arms);
    const auto alternatives_arms = [&](TokenStream& out) {
      const tpl::Bound each(out, alternative_arm);
      alternatives::arms(out, input, each, fills, variant, patterns);
    };
    if (!input.alternatives.empty()) fills[alternative_arms] = Fill::splice(alternatives_arms);
    tpl::Bound(ts, try_from).emit(ts, fills);
  }
  return ts;
}

}  // namespace quarn_repr
