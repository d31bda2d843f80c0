// Into_repr and TryFrom_repr: the conversions between the enum and its repr
// integer. The templates below are the generated code.
#include "generate/emit.hpp"
#include "generate/generate.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace convert_templates {

enum Slot { ident, repr, variant, fallback, disc, consts, discriminants, arms, slot_count };
constexpr Str slots[slot_count] = {"ident", "repr",   "variant",       "fallback",
                                   "disc",  "consts", "discriminants", "arms"};

// A field-less enum casts to its repr type.
constexpr Str into_text = R"(
impl core::convert::From<#ident> for #repr {
    #[allow(clippy::use_self)]
    fn from(__value: #ident) -> Self {
        __value as #repr
    }
}
)";

// `#discriminants`: each variant's discriminant as a constant named like the
// variant. `#disc` is `discriminant`, or `__discriminant` when the enum has
// that name; `#consts` is `constant` once per variant.
constexpr Str discriminants_text = R"(
struct #disc;
#[allow(non_upper_case_globals)]
impl #disc {
    #consts
}
)";
constexpr Str constant_text = "const #variant: #repr = #ident::#variant as #repr;";

// `#arms` is `arm` once per variant.
constexpr Str try_from_text = R"(
impl core::convert::TryFrom<#repr> for #ident {
    type Error = #repr;
    #[allow(clippy::use_self)]
    fn try_from(__value: #repr) -> core::result::Result<Self, Self::Error> {
        #discriminants
        match __value {
            #arms
            __other => core::result::Result::Err(__other),
        }
    }
}
)";
constexpr Str arm_text = "#disc::#variant => core::result::Result::Ok(#ident::#variant),";

// With a fallback variant every value converts: `From`, and `TryFrom` from the
// standard blanket impl. `#arms` is `total_arm` once per variant.
constexpr Str from_text = R"(
impl core::convert::From<#repr> for #ident {
    #[allow(clippy::use_self)]
    fn from(__value: #repr) -> Self {
        #discriminants
        match __value {
            #arms
            __other => #ident::#fallback,
        }
    }
}
)";
constexpr Str total_arm_text = "#disc::#variant => #ident::#variant,";

constexpr auto into = tpl::compile<into_text, slots>();
constexpr auto try_from = tpl::compile<try_from_text, slots>();
constexpr auto discriminant_consts = tpl::compile<discriminants_text, slots>();
constexpr auto constant = tpl::compile<constant_text, slots>();
constexpr auto arm = tpl::compile<arm_text, slots>();
constexpr auto from = tpl::compile<from_text, slots>();
constexpr auto total_arm = tpl::compile<total_arm_text, slots>();

}  // namespace convert_templates

TokenStream generate_into(const Input& input) {
  using namespace convert_templates;
  TokenStream ts;
  // 32 entries and 7 for the allow attribute; the names and the fixed words.
  ts.reserve(39, input.ident.text.size() + input.repr.text.size() + 128);
  tpl::Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  emit::impl_attrs(ts, input);
  tpl::Bound<into>(ts).emit(ts, fills);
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
  ts.reserve(35 * n + 119, 2 * emit::variant_text(input) + input.ident.text.size() +
                               input.repr.text.size() + disc_name.size() + 512);
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[disc] = tpl::word(ts, disc_name);
  const tpl::Bound<constant> each_constant(ts);
  const auto all_constants = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_constant, fills, variant);
  };
  fills[consts] = Fill::splice(all_constants);
  const tpl::Bound<discriminant_consts> discriminants_block(ts);
  const auto all_discriminants = [&](TokenStream& out) { discriminants_block.emit(out, fills); };
  fills[discriminants] = Fill::splice(all_discriminants);
  emit::impl_attrs(ts, input);
  if (input.fallback_variant) {
    fills[fallback] = tpl::copy(ts, input.fallback_variant->ident);
    const tpl::Bound<total_arm> each_arm(ts);
    const auto all_arms = [&](TokenStream& out) {
      tpl::per_variant(out, input, each_arm, fills, variant);
    };
    fills[arms] = Fill::splice(all_arms);
    tpl::Bound<from>(ts).emit(ts, fills);
  } else {
    const tpl::Bound<arm> each_arm(ts);
    const auto all_arms = [&](TokenStream& out) {
      tpl::per_variant(out, input, each_arm, fills, variant);
    };
    fills[arms] = Fill::splice(all_arms);
    tpl::Bound<try_from>(ts).emit(ts, fills);
  }
  return ts;
}

}  // namespace quarn_repr
