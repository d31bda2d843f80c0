#include "generate/parts.hpp"

#include "base/string.hpp"
#include "generate/alternatives.hpp"
#include "generate/emit.hpp"
#include "generate/table.hpp"

namespace quarn_repr::parts {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace parts_templates {

constexpr Str discriminants_text = R"(
struct #disc;
#[allow(non_upper_case_globals)]
impl #disc {
    #consts
}
)";
constexpr Str constant_text = "const #constant: #repr = #ident::#variant as #repr;";
constexpr Str arm_text = "#disc::#constant => core::result::Result::Ok(#ident::#variant),";
constexpr Str table_arm_text = "#ident::#variant => #disc::#constant,";
constexpr Str held_arm_text = "#ident::#variant(__held) => __held,";
// The user's alternatives `7, 8..=9` are their own spelling of the values,
// which clippy would ask to write as one range. A variant may list its own
// discriminant among them, which leaves that value's pattern unreachable; an
// alternative that another variant's discriminant reaches is the checks' error.
constexpr Str alternative_arm_text =
    "#[allow(unreachable_patterns, clippy::manual_range_patterns)] #patterns => "
    "core::result::Result::Ok(#ident::#variant),";
constexpr Str read_fallback_text = "core::result::Result::Ok(#ident::#fallback)";
constexpr Str read_held_text = "core::result::Result::Ok(#ident::#fallback(__other))";

// The mismatch error. `#message` has one `{}` for the value read and one per
// variant, `#accepted` is `accepted_value` once per variant.
constexpr Str mismatch_text = R"(
core::result::Result::Err(quarn::de::Error::custom(format_args!(#message, __other #accepted)))
)";
constexpr Str accepted_text = ", #disc::#constant";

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
constexpr Str listed_text = "#disc::#constant,";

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
constexpr Str listed_more_text = "(#disc::#constant, #more),";

}  // namespace parts_templates

tpl::Template discriminants_block = tpl::make<parts_templates::discriminants_text, slots>();
tpl::Template struct_constant = tpl::make<parts_templates::constant_text, slots>();
tpl::Template arm = tpl::make<parts_templates::arm_text, slots>();
tpl::Template table_arm = tpl::make<parts_templates::table_arm_text, slots>();
tpl::Template held_arm = tpl::make<parts_templates::held_arm_text, slots>();
tpl::Template alternative_arm = tpl::make<parts_templates::alternative_arm_text, slots>();
tpl::Template read_fallback = tpl::make<parts_templates::read_fallback_text, slots>();

namespace parts_templates {

tpl::Template read_held = tpl::make<read_held_text, slots>();
tpl::Template mismatch = tpl::make<mismatch_text, slots>();
tpl::Template accepted_value = tpl::make<accepted_text, slots>();
tpl::Template mismatch_block = tpl::make<mismatch_block_text, slots>();
tpl::Template listed_value = tpl::make<listed_text, slots>();
tpl::Template mismatch_more = tpl::make<mismatch_more_text, slots>();
tpl::Template listed_more = tpl::make<listed_more_text, slots>();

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

// The last arm's value of `number_to_variant`. The splices made here fill a
// copy of the fills that ends with them.
void catch_all_value(TokenStream& out, const Input& input, const tpl::Fill (&fills)[slot_count],
                     const tpl::Naming& names) {
  using tpl::Fill;
  if (input.fallback_variant) {
    tpl::Bound(out, input.fallback_holds() ? read_held : read_fallback).emit(out, fills);
    return;
  }
  Fill inner[slot_count];
  for (std::size_t i = 0; i < slot_count; ++i) inner[i] = fills[i];
  const std::size_t n = input.variants.size();
  const bool alternates = !input.alternatives.empty();
  if (n + 1 <= max_format_args) {
    const String text = alternates ? alternatives::mismatch_message(input) : mismatch_message(n);
    inner[message] = Fill::string(text);
    const tpl::Bound each(out, accepted_value);
    const auto all = [&](TokenStream& o) { tpl::per_variant(o, input, each, inner, names); };
    inner[accepted] = Fill::splice(all);
    tpl::Bound(out, mismatch).emit(out, inner);
  } else if (alternates) {
    const tpl::Bound each(out, listed_more);
    const auto all = [&](TokenStream& o) {
      alternatives::listed(o, input, each, inner, names, more);
    };
    inner[accepted] = Fill::splice(all);
    tpl::Bound(out, mismatch_more).emit(out, inner);
  } else {
    const tpl::Bound each(out, listed_value);
    const auto all = [&](TokenStream& o) { tpl::per_variant(o, input, each, inner, names); };
    inner[accepted] = Fill::splice(all);
    tpl::Bound(out, mismatch_block).emit(out, inner);
  }
}

}  // namespace parts_templates

tpl::Naming naming(const Input& input, Str prefix) {
  return tpl::Naming{variant, constant, input.fallback_holds() ? prefix : Str()};
}

void item(TokenStream& ts, const Input& input, tpl::Template& t, tpl::Fill (&fills)[slot_count],
          Str prefix) {
  const auto whole = [&](TokenStream& out) {
    emit::impl_attrs(out, input);
    tpl::Bound(out, t).emit(out, fills);
  };
  if (!input.fallback_holds()) {
    whole(ts);
    return;
  }
  fills[impl] = tpl::Fill::splice(whole);
  discriminant_table::enclose(ts, input, fills, prefix);
}

void constants(TokenStream& ts, const Input& input, tpl::Fill (&fills)[slot_count],
               const tpl::Fill& rest, const tpl::Naming& names) {
  using tpl::Fill;
  const tpl::Bound each_constant(ts, struct_constant);
  const auto all_constants = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_constant, fills, names);
  };
  fills[consts] = Fill::splice(all_constants);
  const tpl::Bound block(ts, discriminants_block);
  const auto declare = [&](TokenStream& out) { block.emit(out, fills); };
  if (!input.fallback_holds()) fills[discriminants] = Fill::splice(declare);
  const auto all_checks = [&](TokenStream& out) {
    alternatives::checks(out, input, fills[disc], names.prefix);
  };
  if (!input.alternatives.empty()) fills[checks] = Fill::splice(all_checks);
  tpl::fill_other(ts, rest);
}

void number_to_variant(TokenStream& ts, const Input& input, tpl::Fill (&fills)[slot_count],
                       const tpl::Fill& rest, const tpl::Naming& names) {
  using tpl::Fill;
  // A holding fallback has no arm of its own: the catch-all holds the value.
  const tpl::Bound each_arm(ts, arm);
  const tpl::Bound* no_arm = nullptr;
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, input.fallback_holds() ? no_arm : &each_arm, fills,
                     names);
  };
  fills[arms] = Fill::splice(all_arms);
  const auto alternatives_arms = [&](TokenStream& out) {
    const tpl::Bound each(out, alternative_arm);
    alternatives::arms(out, input, each, fills, variant, patterns);
  };
  if (!input.alternatives.empty()) fills[alternative_arms] = Fill::splice(alternatives_arms);
  const auto error = [&](TokenStream& out) {
    parts_templates::catch_all_value(out, input, fills, names);
  };
  fills[catch_all] = Fill::splice(error);
  constants(ts, input, fills, rest, names);
}

}  // namespace quarn_repr::parts
