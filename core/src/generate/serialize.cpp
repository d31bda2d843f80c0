// Serialize_repr: the enum written as its discriminant, through the repr
// integer's own Serialize. The templates below are the generated code.
#include "generate/emit.hpp"
#include "generate/generate.hpp"
#include "generate/mirror.hpp"
#include "generate/names.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace serialize_templates {

enum Slot { ident, repr, variant, s, arms, mirror, discriminants, slot_count };
constexpr Str slots[slot_count] = {"ident", "repr",   "variant",      "s",
                                   "arms",  "mirror", "discriminants"};

// `#s` is `S`, or `__S` when the enum itself is named `S`: the method's type
// parameter would shadow it. `#arms` is `arm` once per variant.
// `#discriminants` is empty, unless the fallback holds a value: then it is
// the enum's field-less copy `#mirror` (generate/mirror.hpp), and the arms
// are `copy_arm` and, for the fallback, `held_arm`.
constexpr Str impl_text = R"(
impl quarn::Serialize for #ident {
    #[allow(clippy::use_self)]
    fn serialize<#s>(&self, __serializer: #s) -> core::result::Result<#s::Ok, #s::Error>
    where
        #s: quarn::Serializer
    {
        #discriminants
        let __value: #repr = match *self {
            #arms
        };
        quarn::Serialize::serialize(&__value, __serializer)
    }
}
)";
constexpr Str arm_text = "#ident::#variant => #ident::#variant as #repr,";
constexpr Str copy_arm_text = "#ident::#variant => #mirror::#variant as #repr,";
constexpr Str held_arm_text = "#ident::#variant(__held) => __held,";

tpl::Template impl = tpl::make<impl_text, slots>();
tpl::Template arm = tpl::make<arm_text, slots>();
tpl::Template copy_arm = tpl::make<copy_arm_text, slots>();
tpl::Template held_arm = tpl::make<held_arm_text, slots>();

}  // namespace serialize_templates

TokenStream generate_serialize(const Input& input) {
  if (input.names.on()) return generate_names_serialize(input);
  using namespace emit;
  using namespace serialize_templates;
  using tpl::Fill;

  TokenStream ts;
  // 13 entries per variant and 92 around them at most (85, and 7 for the
  // allow attribute); the pool holds each name once, and the fixed words.
  const std::size_t n = input.variants.size();
  ts.reserve(13 * n + 92 + mirrored::entries(input), variant_text(input) + input.ident.text.size() +
                                                         input.repr.text.size() + 256 +
                                                         mirrored::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[s] = tpl::word(ts, unclashing("S", "__S", input.ident));
  impl_attrs(ts, input);
  if (input.fallback_holds()) {
    const Text copy_name = ts.keep(mirrored::name(input));
    fills[mirror] = Fill::of(Name{copy_name});
    const auto copy = [&](TokenStream& out) { mirrored::declare(out, input, copy_name); };
    fills[discriminants] = Fill::splice(copy);
    const tpl::Bound each_arm(ts, copy_arm);
    const tpl::Bound fallback_arm(ts, held_arm);
    const auto all_arms = [&](TokenStream& out) {
      tpl::per_variant(out, input, each_arm, &fallback_arm, fills, variant);
    };
    fills[arms] = Fill::splice(all_arms);
    tpl::Bound(ts, impl).emit(ts, fills);
    return ts;
  }
  const tpl::Bound each_arm(ts, arm);
  const auto all_arms = [&](TokenStream& out) {
    tpl::per_variant(out, input, each_arm, fills, variant);
  };
  fills[arms] = Fill::splice(all_arms);
  tpl::Bound(ts, impl).emit(ts, fills);
  return ts;
}

}  // namespace quarn_repr
