// Deserialize_repr: one integer of the repr type read and matched against
// each variant's discriminant. The templates below are the generated code.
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

// `#discriminants`, `#consts`, `#arms`, `#checks`, `#alternative_arms` and
// `#catch_all` are the match from the number to its variant
// (`parts::number_to_variant`): the method's constants, one arm per variant,
// and the fallback or the mismatch error. When the fallback holds a value,
// `#disc` is the discriminant table (generate/table.hpp) and the method
// declares nothing.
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

tpl::Template impl_item = tpl::make<impl_text, parts::slots>();

}  // namespace deserialize_templates

TokenStream generate_deserialize(const Input& input) {
  if (input.names.on()) return generate_names_deserialize(input);
  using namespace emit;
  using namespace parts;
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
  fills[disc] = input.fallback_holds() ? fills[ident] : tpl::word(ts, disc_name);
  const tpl::Naming names = naming(input, discriminant_table::deserialize_prefix);
  if (input.fallback_variant) fills[fallback] = tpl::copy(ts, input.fallback_variant->ident);
  const auto whole = [&](TokenStream& out) {
    item(out, input, deserialize_templates::impl_item, fills, names.prefix);
  };
  number_to_variant(ts, input, fills, Fill::splice(whole), names);
  return ts;
}

}  // namespace quarn_repr
