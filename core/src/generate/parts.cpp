#include "generate/parts.hpp"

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
constexpr Str constant_text = "const #variant: #repr = #ident::#variant as #repr;";
constexpr Str arm_text = "#disc::#variant => core::result::Result::Ok(#ident::#variant),";
constexpr Str table_arm_text = "#ident::#variant => #disc::#variant,";
constexpr Str held_arm_text = "#ident::#variant(__held) => __held,";

}  // namespace parts_templates

tpl::Template discriminants_block = tpl::make<parts_templates::discriminants_text, slots>();
tpl::Template constant = tpl::make<parts_templates::constant_text, slots>();
tpl::Template arm = tpl::make<parts_templates::arm_text, slots>();
tpl::Template table_arm = tpl::make<parts_templates::table_arm_text, slots>();
tpl::Template held_arm = tpl::make<parts_templates::held_arm_text, slots>();

}  // namespace quarn_repr::parts
