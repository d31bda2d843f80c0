// Deserialize_repr: one integer of the repr type read and matched against
// each variant's discriminant. The templates below are the generated code.
#include "base/string.hpp"
#include "generate/alternatives.hpp"
#include "generate/emit.hpp"
#include "generate/generate.hpp"
#include "generate/names.hpp"
#include "generate/parts.hpp"
#include "generate/table.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace deserialize_templates {

// `#discriminants` is `parts::discriminants_block`, whose `#consts` are
// `parts::constant` once per variant, the fallback included; `#arms` are
// `parts::arm` once per variant, and `#accepted` is `accepted_value` once
// per variant; `#catch_all` is `fallback_value`, or the mismatch error. When
// the fallback holds a value, `#disc` is the discriminant table
// (generate/table.hpp) and the method declares nothing, the fallback has no
// arm of its own, and `#catch_all` is `held_value`. `#checks` and
// `#alternative_arms` are empty unless a variant has alternatives: then
// the checks and `alternative_arm` once per such variant.
constexpr Str impl_text = R"(
impl<'de> quarn::Deserialize<'de> for #ident {
    #[allow(clippy::use_self)]
    fn deserialize<#d>(__deserializer: #d) -> core::result::Result<Self, #d::Error>
    where
        #d: quarn::Deserializer<'de>,
    {
        #discriminants
        #checks
        match <#repr as quarn::Deserialize>::deserialize(__deserializer)? {
            #arms
            #alternative_arms
            __other => #catch_all,
        }
    }
}
)";
// The user's alternatives `7, 8..=9` are their own spelling of the values,
// which clippy would ask to write as one range.
constexpr Str alternative_arm_text =
    "#[allow(clippy::manual_range_patterns)] #patterns => "
    "core::result::Result::Ok(#ident::#variant),";
constexpr Str fallback_text = "core::result::Result::Ok(#ident::#fallback)";
constexpr Str held_text = "core::result::Result::Ok(#ident::#fallback(__other))";

// `#message` has one `{}` for the value read and one per variant.
constexpr Str mismatch_text = R"(
core::result::Result::Err(quarn::de::Error::custom(format_args!(#message, __other #accepted)))
)";
constexpr Str accepted_text = ", #disc::#variant";

// format_args! takes at most 65,535 arguments, so an enum of 65,535 or more
// variants without a fallback passes the accepted values as one argument that
// writes them out; the message text is the same. `#accepted` is
// `listed_value` once per variant.
constexpr Str mismatch_block_text = R"(
{
    const __ACCEPTED: &[#repr] = &[#accepted];
    struct __Accepted;
    impl core::fmt::Display for __Accepted {
        fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
            let mut __separator = "";
            for __accepted in __ACCEPTED {
                __f.write_str(__separator)?;
                __separator = ", ";
                core::fmt::Display::fmt(__accepted, __f)?;
            }
            core::result::Result::Ok(())
        }
    }
    core::result::Result::Err(quarn::de::Error::custom(format_args!(
        "invalid value: {}, expected one of: {}", __other, __Accepted)))
}
)";
constexpr Str listed_text = "#disc::#variant,";

// The same for an enum with alternatives: each discriminant with the text of
// its alternatives, `#accepted` being `listed_more` once per variant.
constexpr Str mismatch_more_text = R"(
{
    const __ACCEPTED: &[(#repr, &str)] = &[#accepted];
    struct __Accepted;
    impl core::fmt::Display for __Accepted {
        fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
            let mut __separator = "";
            for (__accepted, __more) in __ACCEPTED {
                __f.write_str(__separator)?;
                __separator = ", ";
                core::fmt::Display::fmt(__accepted, __f)?;
                __f.write_str(__more)?;
            }
            core::result::Result::Ok(())
        }
    }
    core::result::Result::Err(quarn::de::Error::custom(format_args!(
        "invalid value: {}, expected one of: {}", __other, __Accepted)))
}
)";
constexpr Str listed_more_text = "(#disc::#variant, #more),";

tpl::Template impl_item = tpl::make<impl_text, parts::slots>();
tpl::Template fallback_value = tpl::make<fallback_text, parts::slots>();
tpl::Template held_value = tpl::make<held_text, parts::slots>();
tpl::Template mismatch = tpl::make<mismatch_text, parts::slots>();
tpl::Template accepted_value = tpl::make<accepted_text, parts::slots>();
tpl::Template mismatch_block = tpl::make<mismatch_block_text, parts::slots>();
tpl::Template listed_value = tpl::make<listed_text, parts::slots>();
tpl::Template alternative_arm = tpl::make<alternative_arm_text, parts::slots>();
tpl::Template mismatch_more = tpl::make<mismatch_more_text, parts::slots>();
tpl::Template listed_more = tpl::make<listed_more_text, parts::slots>();

// One placeholder for the value read, one for each accepted value.
String mismatch_message(std::size_t n) {
  if (n == 1) return "invalid value: {}, expected {}";
  if (n == 2) return "invalid value: {}, expected {} or {}";
  String message = "invalid value: {}, expected one of: {}";
  message.reserve(message.size() + 4 * (n - 1));
  for (std::size_t i = 1; i < n; ++i) message += ", {}";
  return message;
}

// The most arguments format_args! takes.
constexpr std::size_t max_format_args = 65535;

}  // namespace deserialize_templates

TokenStream generate_deserialize(const Input& input) {
  if (input.names.on()) return generate_names_deserialize(input);
  using namespace emit;
  using namespace parts;
  using namespace deserialize_templates;
  using tpl::Fill;
  const Str disc_name = unclashing("discriminant", "__discriminant", input.ident);
  const std::size_t n = input.variants.size();

  TokenStream ts;
  // Every variant adds 40 entries: 12 in its constant, 23 in its arm (the
  // arm's group counts its end entry) and 5 in the accepted values; around
  // them at most 261 (254 with the block of accepted values, 7 for the allow
  // attribute). The pool holds names kept once, each variant's name once per
  // loop (3), the message of 4 bytes a variant and the fixed words.
  ts.reserve(40 * n + 261 + discriminant_table::entries(input) + alternatives::entries(input),
             3 * variant_text(input) + 4 * n + input.ident.text.size() + input.repr.text.size() +
                 disc_name.size() + 1024 + discriminant_table::text_bytes(input) +
                 alternatives::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[d] = tpl::word(ts, unclashing("D", "__D", input.ident));
  const bool holds = input.fallback_holds();
  fills[disc] =
      holds ? Fill::of(Name{discriminant_table::name(ts, input)}) : tpl::word(ts, disc_name);

  const auto per_variant = [&](TokenStream& out, const tpl::Bound& each) {
    tpl::per_variant(out, input, each, fills, variant);
  };
  const tpl::Bound each_constant(ts, constant);
  const auto all_constants = [&](TokenStream& out) { per_variant(out, each_constant); };
  fills[consts] = Fill::splice(all_constants);
  const tpl::Bound block(ts, discriminants_block);
  const auto declare = [&](TokenStream& out) { block.emit(out, fills); };
  if (!holds) fills[discriminants] = Fill::splice(declare);
  const tpl::Bound each_arm(ts, arm);
  const tpl::Bound* no_arm = nullptr;
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, holds ? no_arm : &each_arm, fills, variant);
  };
  fills[arms] = Fill::splice(all_arms);
  const bool alternates = !input.alternatives.empty();
  const auto all_checks = [&](TokenStream& out) { alternatives::checks(out, input, fills[disc]); };
  const auto alternatives_arms = [&](TokenStream& out) {
    const tpl::Bound each(out, alternative_arm);
    alternatives::arms(out, input, each, fills, variant, patterns);
  };
  if (alternates) {
    fills[checks] = Fill::splice(all_checks);
    fills[alternative_arms] = Fill::splice(alternatives_arms);
  }

  // Bound only when used: each Bound keeps its template's words. The splices
  // made here fill a copy of the fills that ends with them.
  const bool listed = !input.fallback_variant && n + 1 <= max_format_args;
  const String text = !listed      ? String()
                      : alternates ? alternatives::mismatch_message(input)
                                   : mismatch_message(n);
  const auto error = [&](TokenStream& out) {
    Fill inner[slot_count];
    for (std::size_t i = 0; i < slot_count; ++i) inner[i] = fills[i];
    if (input.fallback_variant) {
      inner[fallback] = tpl::copy(out, input.fallback_variant->ident);
      tpl::Bound(out, holds ? held_value : fallback_value).emit(out, inner);
      return;
    }
    const auto all = [&](TokenStream& o, const tpl::Bound& each) {
      tpl::per_variant(o, input, each, inner, variant);
    };
    if (listed) {
      inner[message] = Fill::string(text);
      const tpl::Bound each_accepted(out, accepted_value);
      const auto all_accepted = [&](TokenStream& o) { all(o, each_accepted); };
      inner[accepted] = Fill::splice(all_accepted);
      tpl::Bound(out, mismatch).emit(out, inner);
    } else if (alternates) {
      const tpl::Bound each_listed(out, listed_more);
      const auto all_listed = [&](TokenStream& o) {
        alternatives::listed(o, input, each_listed, inner, variant, more);
      };
      inner[accepted] = Fill::splice(all_listed);
      tpl::Bound(out, mismatch_more).emit(out, inner);
    } else {
      const tpl::Bound each_listed(out, listed_value);
      const auto all_listed = [&](TokenStream& o) { all(o, each_listed); };
      inner[accepted] = Fill::splice(all_listed);
      tpl::Bound(out, mismatch_block).emit(out, inner);
    }
  };
  fills[catch_all] = Fill::splice(error);

  const auto item = [&](TokenStream& out) {
    impl_attrs(out, input);
    tpl::Bound(out, impl_item).emit(out, fills);
  };
  if (holds) {
    fills[impl] = Fill::splice(item);
    discriminant_table::enclose(ts, input, fills);
  } else {
    item(ts);
  }
  return ts;
}

}  // namespace quarn_repr
