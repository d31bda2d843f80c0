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
// `#by_name` of Serialize_repr's impl (generate/serialize.cpp), whose
// `#arms` then write the number. `#name_arms` is `name_arm` once per variant,
// `#name` its name; a fallback that holds a value has `held_name_arm`: a held
// value is written as its number in every format.
constexpr Str name_first_text = R"(
if quarn::Serializer::is_human_readable(&__serializer) {
    let __name: &str = match *self {
        #name_arms
    };
    return quarn::Serializer::serialize_str(__serializer, __name);
}
)";
constexpr Str name_arm_text = "#ident::#variant => #name,";
constexpr Str held_name_arm_text = R"(
#ident::#variant(__held) => return quarn::Serialize::serialize(&__held, __serializer),
)";

// --- Deserialize_repr ------------------------------------------------------
// `#d` is `D`, `#e` `__E`, `#visitor` `__Visitor` and `#disc` `discriminant`,
// each with another name when the enum has that one. `__number` is the one
// place where a number becomes a variant, for both kinds of format: its
// `#discriminants`, `#consts`, `#checks`, `#arms`, `#alternative_arms` and
// `#catch_all` are those of the enum without the mode
// (`parts::number_to_variant`). `#visits` is `visit` for `u64` and `i64`,
// and for the 128-bit pair with a 128-bit repr; `#name_arms` is `read_arm`
// once per variant but a holding fallback, and `#unknown_name` is
// `parts::read_fallback` with a fallback that does not hold the value,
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

tpl::Template name_first_block = tpl::make<name_first_text, parts::slots>();
tpl::Template name_arm = tpl::make<name_arm_text, parts::slots>();
tpl::Template held_name_arm = tpl::make<held_name_arm_text, parts::slots>();
tpl::Template deserialize_impl = tpl::make<deserialize_text, parts::slots>();
tpl::Template visit_number = tpl::make<visit_text, parts::slots>();
tpl::Template unexpected_value = tpl::make<unexpected_text, parts::slots>();
tpl::Template wide_value = tpl::make<wide_text, parts::slots>();
tpl::Template read_arm = tpl::make<read_arm_text, parts::slots>();
tpl::Template unknown_error = tpl::make<unknown_error_text, parts::slots>();
tpl::Template listed_name = tpl::make<listed_name_text, parts::slots>();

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

}  // namespace names_templates

namespace names_mode {

void name_first(TokenStream& ts, const Input& input,
                const tpl::Fill (&caller_fills)[parts::slot_count]) {
  using namespace names_templates;
  using namespace parts;
  // The splice below lives as long as this call: so do the fills that name
  // it, a copy of the caller's.
  tpl::Fill fills[slot_count];
  for (std::size_t i = 0; i < slot_count; ++i) fills[i] = caller_fills[i];
  const tpl::Bound each_name(ts, name_arm);
  const tpl::Bound held_name(ts, held_name_arm);
  const auto all_names = [&](TokenStream& out) {
    per_name(out, input, each_name, &held_name, fills);
  };
  fills[name_arms] = tpl::Fill::splice(all_names);
  tpl::Bound(ts, name_first_block).emit(ts, fills);
}

// Per variant 8 entries in the names' match; around it at most 40. The pool
// holds each variant's name once more, each name with its quotes and the
// fixed words.
std::size_t entries(const Input& input) {
  return input.names.on() ? 8 * input.variants.size() + 40 : 0;
}

std::size_t text_bytes(const Input& input) {
  return input.names.on()
             ? emit::variant_text(input) + input.names.text.size() + 2 * input.variants.size() + 256
             : 0;
}

}  // namespace names_mode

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
  fills[disc] = holds ? fills[ident] : tpl::word(ts, disc_name);
  const tpl::Naming names = naming(input, discriminant_table::deserialize_prefix);
  fills[visitor] = tpl::word(ts, emit::unclashing("__Visitor", "__NameVisitor", input.ident));
  if (input.fallback_variant) fills[fallback] = tpl::copy(ts, input.fallback_variant->ident);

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
      tpl::Bound(out, read_fallback).emit(out, fills);
      return;
    }
    const tpl::Bound each(out, listed_name);
    const auto all = [&](TokenStream& o) { per_name(o, input, each, none, fills); };
    fills[names_list] = Fill::splice(all);
    tpl::Bound(out, unknown_error).emit(out, fills);
  };
  fills[unknown_name] = Fill::splice(unknown);

  const auto whole = [&](TokenStream& out) {
    item(out, input, deserialize_impl, fills, names.prefix);
  };
  number_to_variant(ts, input, fills, Fill::splice(whole), names);
  return ts;
}

}  // namespace quarn_repr
