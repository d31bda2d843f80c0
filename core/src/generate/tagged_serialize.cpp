// Serialize_repr for a tagged enum: a struct whose first field is the tag,
// the variant's discriminant. The internal form writes the variant's fields
// beside it; the adjacent form writes its payload as the content field. The
// templates below are the generated code.
#include "generate/emit.hpp"
#include "generate/generate.hpp"
#include "generate/parts.hpp"
#include "generate/table.hpp"
#include "generate/tagged.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace tagged_serialize_templates {

enum Slot {
  ident,
  repr,
  name,
  tag,
  content,
  Content,
  S,
  variant,
  constant,
  vname,
  count,
  arms,
  content_arms,
  content_impl,
  binds,
  writes,
  has,
  member,
  bind,
  fname,
  one,
  zero,
  type,
  slot_count
};
constexpr Str slots[slot_count] = {
    "ident",    "repr",   "name",  "tag",   "content",      "Content",      "S",     "variant",
    "constant", "vname",  "count", "arms",  "content_arms", "content_impl", "binds", "writes",
    "has",      "member", "bind",  "fname", "one",          "zero",         "type"};

// The impl is the discriminant table's neighbour (generate/table.hpp):
// `#constant` is a variant's constant there, `#S` is `__S` (or longer, see
// tagged::prefix). The internal form: `#arms` is `internal_arm` once per
// variant, `#binds` the variant's fields bound as `__f0`, `__f1`, ..
// (`bound`), `#writes` `field` once per field, `#count` the fields and the
// tag.
constexpr Str internal_text = R"(
impl quarn::Serialize for #ident {
    #[allow(clippy::use_self)]
    fn serialize<#S>(&self, __serializer: #S) -> core::result::Result<#S::Ok, #S::Error>
    where
        #S: quarn::Serializer,
    {
        match self {
            #arms
        }
    }
}
)";
constexpr Str internal_arm_text = R"(
#ident::#variant { #binds } => {
    let mut __state = quarn::Serializer::serialize_struct(__serializer, #name, #count)?;
    quarn::ser::SerializeStruct::serialize_field(&mut __state, #tag, &#ident::#constant)?;
    #writes
    quarn::ser::SerializeStruct::end(__state)
}
)";
constexpr Str bound_text = "#member: #bind,";
constexpr Str field_text =
    "quarn::ser::SerializeStruct::serialize_field::<#type>(&mut __state, #fname, #bind)?;";

// The adjacent form: `#arms` is `adjacent_arm` once per variant, with
// `#binds` each field as `ignored` and `#has` whether the variant has a
// payload; `#content_impl` writes the payload through `#Content`, a view of
// the enum, in a block of its own that the table's expressions do not see, with `#content_arms`
// once per variant: `struct_payload`, `tuple_payload`, `newtype_payload` or `unit_payload` (never
// written), and for each field
// `#writes` `field` or `element`.
constexpr Str adjacent_text = R"(
const _: () = {
    #content_impl
    impl quarn::Serialize for #ident {
        #[allow(clippy::use_self)]
        fn serialize<#S>(&self, __serializer: #S) -> core::result::Result<#S::Ok, #S::Error>
        where
            #S: quarn::Serializer,
        {
            let (__tag, __content): (#repr, bool) = match self {
                #arms
            };
            let mut __state =
                quarn::Serializer::serialize_struct(__serializer, #name, #one + __content as usize)?;
            quarn::ser::SerializeStruct::serialize_field(&mut __state, #tag, &__tag)?;
            if __content {
                quarn::ser::SerializeStruct::serialize_field(&mut __state, #content, &#Content(self))?;
            }
            quarn::ser::SerializeStruct::end(__state)
        }
    }
};
)";
constexpr Str adjacent_arm_text = "#ident::#variant { #binds } => (#ident::#constant, #has),";
constexpr Str ignored_text = "#member: _,";
constexpr Str content_impl_text = R"(
struct #Content<'a>(&'a #ident);
impl quarn::Serialize for #Content<'_> {
    #[allow(clippy::use_self)]
    fn serialize<#S>(&self, __serializer: #S) -> core::result::Result<#S::Ok, #S::Error>
    where
        #S: quarn::Serializer,
    {
        let #Content(__value) = self;
        match __value {
            #content_arms
        }
    }
}
)";
constexpr Str struct_payload_text = R"(
#ident::#variant { #binds } => {
    let mut __state = quarn::Serializer::serialize_struct(__serializer, #vname, #count)?;
    #writes
    quarn::ser::SerializeStruct::end(__state)
}
)";
constexpr Str tuple_payload_text = R"(
#ident::#variant { #binds } => {
    let mut __state = quarn::Serializer::serialize_tuple(__serializer, #count)?;
    #writes
    quarn::ser::SerializeTuple::end(__state)
}
)";
constexpr Str element_text =
    "quarn::ser::SerializeTuple::serialize_element::<#type>(&mut __state, #bind)?;";
constexpr Str unit_payload_text =
    "#ident::#variant {} => quarn::Serializer::serialize_unit(__serializer),";
constexpr Str newtype_payload_text =
    "#ident::#variant { #zero: __f0 } => <#type as quarn::Serialize>::serialize(__f0, "
    "__serializer),";

tpl::Template internal = tpl::make<internal_text, slots>();
tpl::Template internal_arm = tpl::make<internal_arm_text, slots>();
tpl::Template bound = tpl::make<bound_text, slots>();
tpl::Template field = tpl::make<field_text, slots>();
tpl::Template adjacent = tpl::make<adjacent_text, slots>();
tpl::Template adjacent_arm = tpl::make<adjacent_arm_text, slots>();
tpl::Template ignored = tpl::make<ignored_text, slots>();
tpl::Template content_view = tpl::make<content_impl_text, slots>();
tpl::Template struct_payload = tpl::make<struct_payload_text, slots>();
tpl::Template tuple_payload = tpl::make<tuple_payload_text, slots>();
tpl::Template element = tpl::make<element_text, slots>();
tpl::Template newtype_payload = tpl::make<newtype_payload_text, slots>();
tpl::Template unit_payload = tpl::make<unit_payload_text, slots>();

}  // namespace tagged_serialize_templates

TokenStream generate_tagged_serialize(const Input& input) {
  using namespace tagged_serialize_templates;
  using tpl::Fill;
  const Tagging& tagging = input.tagging;
  const String p = tagged::prefix(input);

  TokenStream ts;
  ts.reserve(64 * input.variants.size() + 40 * tagging.fields.size() + 400 +
                 discriminant_table::entries(input),
             4 * emit::variant_text(input) + 1024 + discriminant_table::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[name] = Fill::string(input.ident.text);
  fills[tag] = Fill::string(tagging.tag);
  fills[content] = Fill::string(tagging.content);
  fills[Content] = tagged::named(ts, p, "Content");
  fills[S] = tagged::named(ts, p, "S");

  // The variant and field that the splices below are at.
  std::size_t at = 0;
  std::uint32_t at_field = 0;
  const auto count_of = [&](TokenStream& out) {
    const TaggedVariant& v = tagging.variants[at];
    const std::size_t n = v.fields_end - v.fields_begin;
    tagged::decimal(out, tagging.adjacent() ? n : n + 1);
  };
  const auto member_of = [&](TokenStream& out) {
    tagged::member(out, input, at_field, at_field - tagging.variants[at].fields_begin);
  };
  const auto bind_of = [&](TokenStream& out) {
    tagged::numbered(out, "__f", at_field - tagging.variants[at].fields_begin);
  };
  const auto fname_of = [&](TokenStream& out) {
    const TaggedField& f = tagging.fields[at_field];
    out.string_literal(input.tokens->text(f.name));
  };
  fills[count] = Fill::splice(count_of);
  fills[member] = Fill::splice(member_of);
  fills[bind] = Fill::splice(bind_of);
  // A field's type, written where its value is written.
  const auto type_of = [&](TokenStream& out) { tagged::field_type(out, input, at_field); };
  fills[fname] = Fill::splice(fname_of);
  fills[type] = Fill::splice(type_of);
  // Templates hold no number literals.
  const auto one_literal = [](TokenStream& out) { tagged::decimal(out, 1); };
  const auto zero_literal = [](TokenStream& out) { tagged::decimal(out, 0); };
  fills[one] = Fill::splice(one_literal);
  fills[zero] = Fill::splice(zero_literal);
  // `each` once per field of the current variant.
  const auto per_field = [&](TokenStream& out, const tpl::Bound& each) {
    const TaggedVariant& v = tagging.variants[at];
    for (at_field = v.fields_begin; at_field < v.fields_end; ++at_field) each.emit(out, fills);
  };
  // `each(variant)` for every variant, its name and `vname` filled.
  const tpl::Naming naming{variant, constant, discriminant_table::serialize_prefix};
  const auto per_variant = [&](TokenStream& out, const auto& each) {
    for (at = 0; at < tagging.variants.size() && at < input.variants.size(); ++at) {
      naming.fill(out, input.variants[at].ident, fills);
      fills[vname] = Fill::string(input.variants[at].ident.text);
      each(out, tagging.variants[at]);
    }
  };

  // The form's impl, beside the table.
  tpl::Template* form = &internal;
  const auto whole = [&](TokenStream& out) { tpl::Bound(out, *form).emit(out, fills); };
  Fill table_fills[parts::slot_count];
  table_fills[parts::ident] = fills[ident];
  table_fills[parts::repr] = fills[repr];
  table_fills[parts::impl] = Fill::splice(whole);
  emit::impl_attrs(ts, input);
  if (!tagging.adjacent()) {
    const tpl::Bound each_bound(ts, bound);
    const tpl::Bound each_field(ts, field);
    const tpl::Bound each_arm(ts, internal_arm);
    const auto all_binds = [&](TokenStream& out) { per_field(out, each_bound); };
    const auto all_writes = [&](TokenStream& out) { per_field(out, each_field); };
    fills[binds] = Fill::splice(all_binds);
    fills[writes] = Fill::splice(all_writes);
    const auto all_arms = [&](TokenStream& out) {
      per_variant(out, [&](TokenStream& o, const TaggedVariant&) { each_arm.emit(o, fills); });
    };
    fills[arms] = Fill::splice(all_arms);
    discriminant_table::enclose(ts, input, table_fills, discriminant_table::serialize_prefix);
    return ts;
  }

  const tpl::Bound each_ignored(ts, ignored);
  const tpl::Bound each_bound(ts, bound);
  const tpl::Bound each_field(ts, field);
  const tpl::Bound each_element(ts, element);
  const tpl::Bound each_arm(ts, adjacent_arm);
  const tpl::Bound each_struct(ts, struct_payload);
  const tpl::Bound each_tuple(ts, tuple_payload);
  const tpl::Bound each_newtype(ts, newtype_payload);
  const tpl::Bound each_unit(ts, unit_payload);
  const tpl::Bound* binding = &each_ignored;
  const tpl::Bound* writing = &each_field;
  const auto all_binds = [&](TokenStream& out) { per_field(out, *binding); };
  const auto all_writes = [&](TokenStream& out) { per_field(out, *writing); };
  fills[binds] = Fill::splice(all_binds);
  fills[writes] = Fill::splice(all_writes);
  const auto all_arms = [&](TokenStream& out) {
    binding = &each_ignored;
    per_variant(out, [&](TokenStream& o, const TaggedVariant& v) {
      fills[has] = tpl::word(o, v.payload == Payload::unit ? "false" : "true");
      each_arm.emit(o, fills);
    });
  };
  const auto all_payloads = [&](TokenStream& out) {
    binding = &each_bound;
    per_variant(out, [&](TokenStream& o, const TaggedVariant& v) {
      switch (v.payload) {
        case Payload::unit:
          each_unit.emit(o, fills);
          break;
        case Payload::named:
          writing = &each_field;
          each_struct.emit(o, fills);
          break;
        case Payload::tuple:
          writing = &each_element;
          each_tuple.emit(o, fills);
          break;
        case Payload::newtype:
          at_field = v.fields_begin;
          each_newtype.emit(o, fills);
          break;
      }
    });
  };
  fills[arms] = Fill::splice(all_arms);
  fills[content_arms] = Fill::splice(all_payloads);
  const auto view = [&](TokenStream& out) { tpl::Bound(out, content_view).emit(out, fills); };
  fills[content_impl] = Fill::splice(view);
  form = &adjacent;
  discriminant_table::enclose(ts, input, table_fills, discriminant_table::serialize_prefix);
  return ts;
}

}  // namespace quarn_repr
