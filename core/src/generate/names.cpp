// Serialize_repr and Deserialize_repr in names mode: where the format is read
// by people (`is_human_readable()`), the variant's name as a string, and on
// reading the name, the number or the number written as a string; elsewhere
// the number, as without the mode. The templates below are the generated code.
#include "generate/names.hpp"

#include "base/string.hpp"
#include "generate/alternatives.hpp"
#include "generate/emit.hpp"
#include "generate/parts.hpp"
#include "generate/table.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace names_templates {

// --- Serialize_repr --------------------------------------------------------
// `#s` is `S`, or `__S` when the enum is named `S`. `#name_arms` is
// `name_arm` once per variant, `#name` its name; `#arms` is `arm` once per
// variant. When the fallback holds a value `#disc` is the discriminant table
// (generate/table.hpp), the arms are `parts::table_arm`, and the fallback's
// are `held_name_arm` and `parts::held_arm`: a held value is written as its
// number in every format.
constexpr Str serialize_text = R"(
impl quarn::Serialize for #ident {
    #[allow(clippy::use_self)]
    fn serialize<#s>(&self, __serializer: #s) -> core::result::Result<#s::Ok, #s::Error>
    where
        #s: quarn::Serializer
    {
        if quarn::Serializer::is_human_readable(&__serializer) {
            let __name: &str = match *self {
                #name_arms
            };
            return quarn::Serializer::serialize_str(__serializer, __name);
        }
        let __value: #repr = match *self {
            #arms
        };
        quarn::Serialize::serialize(&__value, __serializer)
    }
}
)";
constexpr Str name_arm_text = "#ident::#variant => #name,";
constexpr Str held_name_arm_text = R"(
#ident::#variant(__held) => return quarn::Serialize::serialize(&__held, __serializer),
)";
constexpr Str arm_text = "#ident::#variant => #ident::#variant as #repr,";

// --- Deserialize_repr ------------------------------------------------------
// `#d` is `D`, `#e` `__E`, `#visitor` `__Visitor` and `#disc` `discriminant`,
// each with another name when the enum has that one. `__number` is the one
// place where a number becomes a variant, for both kinds of format: its
// `#discriminants`, `#arms` and `#catch_all` are those of the enum without
// the mode (`parts::discriminants_block`, `parts::arm`, and
// `fallback_value`, `held_value` or the
// mismatch error), with `#checks` and `#alternative_arms` for the variants'
// alternatives (generate/alternatives.hpp). `#visits` is `visit` for `u64`
// and `i64`, and for the 128-bit pair with a 128-bit repr; `#name_arms` is
// `read_arm` once per variant but a holding fallback, and `#unknown_name` is
// `fallback_value` with a fallback that does not hold the value,
// `unknown_error` otherwise. When the fallback holds a value, `#disc` is the
// discriminant table and the method declares no constants.
constexpr Str deserialize_text = R"(
impl<'de> quarn::Deserialize<'de> for #ident {
    #[allow(clippy::use_self)]
    fn deserialize<#d>(__deserializer: #d) -> core::result::Result<Self, #d::Error>
    where
        #d: quarn::Deserializer<'de>,
    {
        #discriminants
        #checks
        fn __number<#e>(__value: #repr) -> core::result::Result<#ident, #e>
        where
            #e: quarn::de::Error,
        {
            match __value {
                #arms
                #alternative_arms
                __other => #catch_all,
            }
        }
        if quarn::Deserializer::is_human_readable(&__deserializer) {
            struct #visitor;
            impl<'de> quarn::de::Visitor<'de> for #visitor {
                type Value = #ident;
                fn expecting(&self, __formatter: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                    __formatter.write_str(#expecting)
                }
                #visits
                fn visit_str<#e>(self, __v: &str) -> core::result::Result<#ident, #e>
                where
                    #e: quarn::de::Error,
                {
                    match __v {
                        #name_arms
                        _ => match <#repr as core::str::FromStr>::from_str(__v) {
                            core::result::Result::Ok(__n) => __number(__n),
                            core::result::Result::Err(__e) => match *__e.kind() {
                                core::num::IntErrorKind::PosOverflow
                                | core::num::IntErrorKind::NegOverflow => core::result::Result::Err(
                                    quarn::de::Error::invalid_value(quarn::de::Unexpected::Str(__v), &self),
                                ),
                                _ => #unknown_name,
                            },
                        },
                    }
                }
            }
            return quarn::Deserializer::deserialize_any(__deserializer, #visitor);
        }
        __number(<#repr as quarn::Deserialize>::deserialize(__deserializer)?)
    }
}
)";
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
// format_args! takes at most 65,535 arguments: past that the accepted values
// are one argument that writes them out, with the same text.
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

// `#visit` is the method, `#width` its integer type; `#unexpected` is
// `unexpected_value` of `#kind` `Unsigned` or `Signed` for the 64-bit pair,
// `wide_value` for the 128-bit one, which the framework's Unexpected cannot
// hold.
constexpr Str visit_text = R"(
fn #visit<#e>(self, __v: #width) -> core::result::Result<#ident, #e>
where
    #e: quarn::de::Error,
{
    match <#repr as core::convert::TryFrom<#width>>::try_from(__v).ok() {
        core::option::Option::Some(__n) => __number(__n),
        core::option::Option::None => core::result::Result::Err(
            quarn::de::Error::invalid_value(#unexpected, &self),
        ),
    }
}
)";
constexpr Str unexpected_text = "quarn::de::Unexpected::#kind(__v)";
constexpr Str wide_text = R"(quarn::de::Unexpected::Other("integer out of range"))";

constexpr Str read_arm_text = "#name => core::result::Result::Ok(#ident::#variant),";
// `#names_list` is `listed_name` once per variant but a holding fallback.
constexpr Str unknown_error_text = R"(
{
    const __NAMES: &[&str] = &[#names_list];
    core::result::Result::Err(quarn::de::Error::unknown_variant(__v, __NAMES))
}
)";
constexpr Str listed_name_text = "#name,";

tpl::Template serialize_impl = tpl::make<serialize_text, parts::slots>();
tpl::Template name_arm = tpl::make<name_arm_text, parts::slots>();
tpl::Template held_name_arm = tpl::make<held_name_arm_text, parts::slots>();
tpl::Template cast_arm = tpl::make<arm_text, parts::slots>();
tpl::Template deserialize_impl = tpl::make<deserialize_text, parts::slots>();
tpl::Template fallback_value = tpl::make<fallback_text, parts::slots>();
tpl::Template held_value = tpl::make<held_text, parts::slots>();
tpl::Template mismatch = tpl::make<mismatch_text, parts::slots>();
tpl::Template accepted_value = tpl::make<accepted_text, parts::slots>();
tpl::Template mismatch_block = tpl::make<mismatch_block_text, parts::slots>();
tpl::Template listed_value = tpl::make<listed_text, parts::slots>();
tpl::Template alternative_arm = tpl::make<alternative_arm_text, parts::slots>();
tpl::Template mismatch_more = tpl::make<mismatch_more_text, parts::slots>();
tpl::Template listed_more = tpl::make<listed_more_text, parts::slots>();
tpl::Template visit_number = tpl::make<visit_text, parts::slots>();
tpl::Template unexpected_value = tpl::make<unexpected_text, parts::slots>();
tpl::Template wide_value = tpl::make<wide_text, parts::slots>();
tpl::Template read_arm = tpl::make<read_arm_text, parts::slots>();
tpl::Template unknown_error = tpl::make<unknown_error_text, parts::slots>();
tpl::Template listed_name = tpl::make<listed_name_text, parts::slots>();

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

// `each` once per variant with `#variant` and `#name` filled, `held` in its
// place for a fallback that holds the value (left out when null).
void per_name(TokenStream& ts, const Input& input, const tpl::Bound& each, const tpl::Bound* held,
              tpl::Fill* fills) {
  using namespace parts;
  for (std::size_t i = 0; i < input.variants.size(); ++i) {
    const Variant& v = input.variants[i];
    if (v.holds && held == nullptr) continue;
    fills[variant].set(emit::keep(ts, v.ident));
    fills[name] = tpl::Fill::string(input.names.of(i));
    (v.holds ? *held : each).replay(ts, fills);
  }
}

// The number read to its variant: fills the constants, the arms and the
// last arm of `__number` as the enum without the mode reads a number, then
// calls `rest(ts)`, which must emit every use of them.
template <class F>
void number_to_variant(TokenStream& ts, const Input& input, tpl::Fill (&fills)[parts::slot_count],
                       const String& text, const F& rest) {
  using namespace parts;
  using tpl::Fill;
  const bool holds = input.fallback_holds();
  const tpl::Bound* none = nullptr;
  const tpl::Bound each_constant(ts, constant);
  const tpl::Bound each_arm(ts, arm);
  const auto all_constants = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_constant, fills, variant);
  };
  const tpl::Bound block(ts, discriminants_block);
  const auto declare = [&](TokenStream& out) { block.emit(out, fills); };
  if (!holds) fills[discriminants] = Fill::splice(declare);
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, holds ? none : &each_arm, fills, variant);
  };
  fills[consts] = Fill::splice(all_constants);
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
  const auto error = [&](TokenStream& out) {
    if (input.fallback_variant) {
      tpl::Bound(out, holds ? held_value : fallback_value).emit(out, fills);
      return;
    }
    const bool listed = !text.empty();
    if (!listed && alternates) {
      const tpl::Bound each(out, listed_more);
      const auto all = [&](TokenStream& o) {
        alternatives::listed(o, input, each, fills, variant, more);
      };
      fills[accepted] = Fill::splice(all);
      tpl::Bound(out, mismatch_more).emit(out, fills);
      return;
    }
    const tpl::Bound each(out, listed ? accepted_value : listed_value);
    const auto all = [&](TokenStream& o) { tpl::per_variant(o, input, each, fills, variant); };
    fills[accepted] = Fill::splice(all);
    if (listed) {
      fills[message] = Fill::string(text);
      tpl::Bound(out, mismatch).emit(out, fills);
    } else {
      tpl::Bound(out, mismatch_block).emit(out, fills);
    }
  };
  fills[catch_all] = Fill::splice(error);
  rest(ts);
}

}  // namespace names_templates

TokenStream generate_names_serialize(const Input& input) {
  using namespace names_templates;
  using namespace parts;
  using tpl::Fill;
  const std::size_t n = input.variants.size();
  TokenStream ts;
  // Per variant 8 entries in the names' match and 13 in the numbers'; around
  // them at most 132, 7 of them for the allow attribute. The pool holds each
  // variant's name once per loop (2), each name with its quotes, names kept
  // once and the fixed words.
  ts.reserve(21 * n + 132 + discriminant_table::entries(input),
             2 * emit::variant_text(input) + input.names.text.size() + 2 * n +
                 input.ident.text.size() + input.repr.text.size() + 512 +
                 discriminant_table::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[s] = tpl::word(ts, emit::unclashing("S", "__S", input.ident));
  const bool holds = input.fallback_holds();
  if (holds) fills[disc] = Fill::of(emit::Name{discriminant_table::name(ts, input)});
  const tpl::Bound each_name(ts, name_arm);
  const tpl::Bound held_name(ts, held_name_arm);
  const auto all_names = [&](TokenStream& out) {
    per_name(out, input, each_name, &held_name, fills);
  };
  const tpl::Bound each_arm(ts, holds ? table_arm : cast_arm);
  const tpl::Bound fallback_arm(ts, held_arm);
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, &fallback_arm, fills, variant);
  };
  fills[name_arms] = Fill::splice(all_names);
  fills[arms] = Fill::splice(all_arms);
  const auto item = [&](TokenStream& out) {
    emit::impl_attrs(out, input);
    tpl::Bound(out, serialize_impl).emit(out, fills);
  };
  if (holds) {
    fills[impl] = Fill::splice(item);
    discriminant_table::enclose(ts, input, fills);
  } else {
    item(ts);
  }
  return ts;
}

TokenStream generate_names_deserialize(const Input& input) {
  using namespace names_templates;
  using namespace parts;
  using tpl::Fill;
  const Str disc_name = emit::unclashing("discriminant", "__discriminant", input.ident);
  const std::size_t n = input.variants.size();
  TokenStream ts;
  // Per variant 40 entries for the number, as without the mode (12 in its
  // constant, 23 in its arm, 5 in the accepted values), and 22 for the name
  // (20 in its arm, 2 in the list); around them at most 1,100 (the 128-bit
  // visits and the block of accepted values included, 7 for the allow
  // attribute). The pool holds each variant's name once per loop (5), each
  // name twice with its quotes, the message of 4 bytes a variant, names kept
  // once and the fixed words.
  ts.reserve(62 * n + 1100 + discriminant_table::entries(input) + alternatives::entries(input),
             5 * emit::variant_text(input) + 2 * input.names.text.size() + 8 * n +
                 2 * input.ident.text.size() + 2 * input.repr.text.size() + disc_name.size() +
                 3072 + discriminant_table::text_bytes(input) + alternatives::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[d] = tpl::word(ts, emit::unclashing("D", "__D", input.ident));
  fills[e] = tpl::word(ts, emit::unclashing("__E", "__Error", input.ident));
  const bool holds = input.fallback_holds();
  fills[disc] =
      holds ? Fill::of(emit::Name{discriminant_table::name(ts, input)}) : tpl::word(ts, disc_name);
  fills[visitor] = tpl::word(ts, emit::unclashing("__Visitor", "__NameVisitor", input.ident));
  if (input.fallback_variant) fills[fallback] = tpl::copy(ts, input.fallback_variant->ident);

  const bool listed = !input.fallback_variant && n + 1 <= max_format_args;
  const String text = !listed                       ? String()
                      : !input.alternatives.empty() ? alternatives::mismatch_message(input)
                                                    : mismatch_message(n);

  String expected = "a name or ";
  expected += input.repr.text;
  expected += " value of ";
  expected += input.ident.text;
  fills[expecting] = Fill::string(expected);

  const bool wide = input.repr.text == "u128" || input.repr.text == "i128";
  const auto all_visits = [&](TokenStream& out) {
    const tpl::Bound each(out, visit_number);
    const tpl::Bound narrow(out, unexpected_value);
    const tpl::Bound beyond(out, wide_value);
    const auto narrow_value = [&](TokenStream& o) { narrow.emit(o, fills); };
    const auto wide_one = [&](TokenStream& o) { beyond.emit(o, fills); };
    struct Method {
      Str visit, width, kind;
    };
    const Method methods[] = {{"visit_u64", "u64", "Unsigned"},
                              {"visit_i64", "i64", "Signed"},
                              {"visit_u128", "u128", Str()},
                              {"visit_i128", "i128", Str()}};
    for (const Method& m : methods) {
      if (m.kind.empty() && !wide) break;
      fills[visit] = tpl::word(out, m.visit);
      fills[width] = tpl::word(out, m.width);
      if (m.kind.empty()) {
        fills[unexpected] = Fill::splice(wide_one);
      } else {
        fills[kind] = tpl::word(out, m.kind);
        fills[unexpected] = Fill::splice(narrow_value);
      }
      each.emit(out, fills);
    }
  };
  fills[visits] = Fill::splice(all_visits);

  const tpl::Bound* none = nullptr;
  const tpl::Bound each_read(ts, read_arm);
  const auto all_reads = [&](TokenStream& out) { per_name(out, input, each_read, none, fills); };
  fills[name_arms] = Fill::splice(all_reads);
  const auto unknown = [&](TokenStream& out) {
    if (input.fallback_variant && !holds) {
      tpl::Bound(out, fallback_value).emit(out, fills);
      return;
    }
    const tpl::Bound each(out, listed_name);
    const auto all = [&](TokenStream& o) { per_name(o, input, each, none, fills); };
    fills[names_list] = Fill::splice(all);
    tpl::Bound(out, unknown_error).emit(out, fills);
  };
  fills[unknown_name] = Fill::splice(unknown);

  const tpl::Bound whole(ts, deserialize_impl);
  number_to_variant(ts, input, fills, text, [&](TokenStream& out) {
    const auto item = [&](TokenStream& o) {
      emit::impl_attrs(o, input);
      whole.emit(o, fills);
    };
    if (holds) {
      fills[impl] = Fill::splice(item);
      discriminant_table::enclose(out, input, fills);
    } else {
      item(out);
    }
  });
  return ts;
}

}  // namespace quarn_repr
