// Serialize_repr: the enum written as its discriminant, through the repr
// integer's own Serialize; in names mode the name first, where people read
// the format (generate/names.hpp). The templates below are the generated
// code.
#include "generate/emit.hpp"
#include "generate/generate.hpp"
#include "generate/names.hpp"
#include "generate/parts.hpp"
#include "generate/table.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace serialize_templates {

// `#arms` is `arm` once per variant; when the fallback holds a value it is
// `parts::table_arm`, and `parts::held_arm` for the fallback. `#by_name` is
// empty but in names mode, where it writes the name where people read the
// format (generate/names.hpp).
constexpr Str impl_text = R"(
impl quarn::Serialize for #ident {
    #[allow(clippy::use_self)]
    fn serialize<#s>(&self, __serializer: #s) -> core::result::Result<#s::Ok, #s::Error>
    where
        #s: quarn::Serializer
    {
        #by_name
        let __value: #repr = match *self {
            #arms
        };
        quarn::Serialize::serialize(&__value, __serializer)
    }
}
)";
constexpr Str arm_text = "#ident::#variant => #ident::#variant as #repr,";

tpl::Template impl_item = tpl::make<impl_text, parts::slots>();
tpl::Template arm = tpl::make<arm_text, parts::slots>();

}  // namespace serialize_templates

TokenStream generate_serialize(const Input& input) {
  using namespace emit;
  using namespace parts;
  using tpl::Fill;

  TokenStream ts;
  // 13 entries per variant and 92 around them at most (85, and 7 for the
  // allow attribute); the pool holds each name once, and the fixed words.
  const std::size_t n = input.variants.size();
  ts.reserve(13 * n + 92 + discriminant_table::entries(input) + names_mode::entries(input),
             variant_text(input) + input.ident.text.size() + input.repr.text.size() + 256 +
                 discriminant_table::text_bytes(input) + names_mode::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[s] = tpl::word(ts, unclashing("S", "__S", input.ident));
  const bool holds = input.fallback_holds();
  if (holds) fills[disc] = fills[ident];
  const tpl::Naming names = naming(input, discriminant_table::serialize_prefix);
  const auto name_first = [&](TokenStream& out) { names_mode::name_first(out, input, fills); };
  if (input.names.on()) fills[by_name] = Fill::splice(name_first);
  const tpl::Bound each_arm(ts, holds ? table_arm : serialize_templates::arm);
  const tpl::Bound fallback_arm(ts, held_arm);
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, &fallback_arm, fills, names);
  };
  fills[arms] = Fill::splice(all_arms);
  item(ts, input, serialize_templates::impl_item, fills, names.prefix);
  return ts;
}

}  // namespace quarn_repr
