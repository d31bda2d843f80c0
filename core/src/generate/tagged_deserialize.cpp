// Deserialize_repr for a tagged enum: a struct read as a map (keys in any
// order) or as a sequence (the tag first). With the tag first every field
// is read straight into its type. Fields read before it go into typed
// slots, one per field name across the variants, where every variant's
// can; the adjacent form's content whose type depends on the variant is
// held as read and replayed once the tag is known. The readers on the way
// of a message are `#[inline]`: with the hint a release build reads the
// gateway benchmark's messages 2-3 % faster, and neither a debug build nor
// `cargo check` does anything with it. The templates below are the
// generated code.
#include "generate/emit.hpp"
#include "generate/generate.hpp"
#include "generate/parts.hpp"
#include "generate/table.hpp"
#include "generate/tagged.hpp"
#include "generate/template.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace tagged_deserialize_templates {

// Indexes the holes of the templates: a `#word` in a text takes the entry of `fills` at the slot
// of that word. The items from `Key` to `T` must stay together and in the order of `item_names`,
// because one loop fills them by their distance from `Key`. Some words are easily mixed up: `Key`
// is the generated enum, `key` one variant of it and `keys` the list of them. `slot_count` stays
// last, as it sizes both `slots` and `fills`.
enum Slot {
  ident,
  repr,
  name,
  expecting,
  tag,
  content,
  variant,
  constant,
  vname,
  fallback,
  // The block's items and type parameters (tagged::prefix).
  Key,
  KeyVisitor,
  Slots,
  ContentSeed,
  Unit,
  Fields,
  Early,
  Visitor,
  Direct,
  known,
  unknown,
  absent,
  skip,
  Accepted,
  ACCEPTED,
  Buffered,
  Capture,
  Replay,
  Elements,
  Entries,
  alloc,
  later,
  D,
  A,
  E,
  V,
  T,
  // Splices.
  items,
  variants,
  accepted,
  message,
  separator,
  keys,
  key_arms,
  slot_decls,
  slot_inits,
  read_arms,
  build_arms,
  absent_arms,
  content_arms,
  seq_arms,
  field_names,
  variant_fields,
  on_unknown_map,
  on_unknown_seq,
  unit_arm,
  takes,
  elements,
  owners,
  key,
  slot,
  type,
  fname,
  member,
  index,
  count,
  zero,
  one,
  place,
  early_seq,
  place_reads,
  place_takes,
  too_long,
  after,
  early_expecting,
  direct_arms,
  direct_other,
  tag_arm,
  locals,
  local_arms,
  local_takes,
  slots_items,
  early_items,
  tag_after,
  forwarded,
  method,
  params,
  tag_key_arm,
  visitor,
  tag_first,
  tag_later,
  seq_rest,
  described,
  expecting_arms,
  null_arms,
  by_place,
  slot_count
};
// The spelling of each Slot, in the same order: a template names a hole by this text, and the
// generator fills it by the enum's value. An entry moved in one list alone would put one fill in
// another's place. The array's length comes from `slot_count`, so a missing entry is not an error
// of length by itself.
constexpr Str slots[slot_count] = {"ident",
                                   "repr",
                                   "name",
                                   "expecting",
                                   "tag",
                                   "content",
                                   "variant",
                                   "constant",
                                   "vname",
                                   "fallback",
                                   "Key",
                                   "KeyVisitor",
                                   "Slots",
                                   "ContentSeed",
                                   "Unit",
                                   "Fields",
                                   "Early",
                                   "Visitor",
                                   "Direct",
                                   "known",
                                   "unknown",
                                   "absent",
                                   "skip",
                                   "Accepted",
                                   "ACCEPTED",
                                   "Buffered",
                                   "Capture",
                                   "Replay",
                                   "Elements",
                                   "Entries",
                                   "alloc",
                                   "later",
                                   "D",
                                   "A",
                                   "E",
                                   "V",
                                   "T",
                                   "items",
                                   "variants",
                                   "accepted",
                                   "message",
                                   "separator",
                                   "keys",
                                   "key_arms",
                                   "slot_decls",
                                   "slot_inits",
                                   "read_arms",
                                   "build_arms",
                                   "absent_arms",
                                   "content_arms",
                                   "seq_arms",
                                   "field_names",
                                   "variant_fields",
                                   "on_unknown_map",
                                   "on_unknown_seq",
                                   "unit_arm",
                                   "takes",
                                   "elements",
                                   "owners",
                                   "key",
                                   "slot",
                                   "type",
                                   "fname",
                                   "member",
                                   "index",
                                   "count",
                                   "zero",
                                   "one",
                                   "place",
                                   "early_seq",
                                   "place_reads",
                                   "place_takes",
                                   "too_long",
                                   "after",
                                   "early_expecting",
                                   "direct_arms",
                                   "direct_other",
                                   "tag_arm",
                                   "locals",
                                   "local_arms",
                                   "local_takes",
                                   "slots_items",
                                   "early_items",
                                   "tag_after",
                                   "forwarded",
                                   "method",
                                   "params",
                                   "tag_key_arm",
                                   "visitor",
                                   "tag_first",
                                   "tag_later",
                                   "seq_rest",
                                   "described",
                                   "expecting_arms",
                                   "null_arms",
                                   "by_place"};

// The block, beside the discriminant table (generate/table.hpp) and nested
// in its block, so that the table's expressions see none of the items:
// `#constant` is a variant's constant there. `#items` are the form's own
// (the `visitor`, or `adjacent_items`); `#variants` lists every
// variant's tag as `#ident::#constant`, joined by `|`, `#accepted` as
// `#ident::#constant,`;
// `#message` and `#separator` word the mismatch as Deserialize_repr does.
// `#field_names`: the tag, and the content key or every field name.
constexpr Str block_text = R"(
const _: () = {
    #[inline]
    fn #known(__value: #repr) -> bool {
        core::matches!(__value, #variants)
    }
    #[cold]
    #[inline(never)]
    fn #unknown<#E: quarn::de::Error>(__value: #repr) -> #E {
        const #ACCEPTED: &[#repr] = &[#accepted];
        struct #Accepted;
        impl core::fmt::Display for #Accepted {
            fn fmt(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                let mut __separator = "";
                for __accepted in #ACCEPTED {
                    __f.write_str(__separator)?;
                    __separator = #separator;
                    core::fmt::Display::fmt(__accepted, __f)?;
                }
                core::result::Result::Ok(())
            }
        }
        #E::custom(format_args!(#message, __value, #Accepted))
    }
    enum #Key {
        #keys
        Other,
    }
    struct #KeyVisitor;
    impl<'de> quarn::de::Visitor<'de> for #KeyVisitor {
        type Value = #Key;
        fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
            __f.write_str("a field name")
        }
        #[inline]
        fn visit_str<#E>(self, __value: &str) -> core::result::Result<#Key, #E>
        where
            #E: quarn::de::Error,
        {
            core::result::Result::Ok(match __value {
                #key_arms
                _ => #Key::Other,
            })
        }
    }
    impl<'de> quarn::Deserialize<'de> for #Key {
        #[inline]
        fn deserialize<#D>(__deserializer: #D) -> core::result::Result<Self, #D::Error>
        where
            #D: quarn::Deserializer<'de>,
        {
            quarn::Deserializer::deserialize_identifier(__deserializer, #KeyVisitor)
        }
    }
    #slots_items
    #items
    impl<'de> quarn::Deserialize<'de> for #ident {
        #[inline]
        fn deserialize<#D>(__deserializer: #D) -> core::result::Result<Self, #D::Error>
        where
            #D: quarn::Deserializer<'de>,
        {
            quarn::Deserializer::deserialize_struct(
                __deserializer,
                #name,
                &[#field_names],
                #Visitor,
            )
        }
    }
};
)";
// The slots that fields read before the tag go into: the internal form's
// every field, the adjacent form's struct fields and tuple places.
constexpr Str slots_items_text = R"(
struct #Slots {
    #slot_decls
}
impl #Slots {
    fn new() -> Self {
        #Slots {
            #slot_inits
        }
    }
    fn read<'de, #A>(
        &mut self,
        __map: &mut #A,
        __key: #Key,
        __tag: core::option::Option<#repr>,
    ) -> core::result::Result<(), #A::Error>
    where
        #A: quarn::de::MapAccess<'de>,
    {
        match __key {
            #read_arms
            _ => {
                quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(__map)?;
            }
        }
        core::result::Result::Ok(())
    }
    fn build<#E>(self, __tag: #repr) -> core::result::Result<#ident, #E>
    where
        #E: quarn::de::Error,
    {
        match __tag {
            #build_arms
            _ => core::result::Result::Err(#unknown(__tag)),
        }
    }
}
)";
// The first alternative of a pattern. The next text carries the leading `|` for those after it, so
// a list of three has two bars and none left over at either end.
constexpr Str variant_tag_text = "#ident::#constant";
constexpr Str next_variant_tag_text = "| #ident::#constant";
constexpr Str accepted_text = "#ident::#constant,";
// One variant of the generated `#Key` per slot: `F0`, `F1` and so on. The numbers keep these names
// apart from `Tag`, `Content` and `Other`, whatever the fields are called.
constexpr Str key_text = "#key,";
constexpr Str key_arm_text = "#fname => #Key::#key,";
// None means that the field has not been read, which is what the duplicate check in `read` and the
// missing check in `build` look at. For a field whose own type is an option, a value read as None
// is held as `Some(None)` and still counts as present.
constexpr Str slot_decl_text = "#slot: core::option::Option<#type>,";
constexpr Str slot_init_text = "#slot: core::option::Option::None,";
// `#owners`: `#ident::#constant` for every variant with a field of that name,
// joined by `|`. Each field is read as `::<#type>`, here and below, so that
// a type without the framework's traits is reported at the field.
constexpr Str read_arm_text = R"(
#Key::#key if __tag.map_or(true, |__t| core::matches!(__t, #owners)) => {
    if self.#slot.is_some() {
        return core::result::Result::Err(quarn::de::Error::duplicate_field(#fname));
    }
    self.#slot = core::option::Option::Some(quarn::de::MapAccess::next_value::<#type>(__map)?);
}
)";
// `#takes` is `take` once per field (none for a unit variant).
constexpr Str build_arm_text =
    "#ident::#constant => core::result::Result::Ok(#ident::#variant { #takes }),";
// Moves a slot's value into the variant being built. An empty slot is a missing field even when
// the field's type is an option: no default is put in. The `return` leaves the whole of `build`,
// and Rust drops the values already taken.
constexpr Str take_text = R"(
#member: match self.#slot {
    core::option::Option::Some(__value) => __value,
    core::option::Option::None => return core::result::Result::Err(#E::missing_field(#fname)),
},
)";
// A tuple before the tag, one slot per place (Tagging::places): `#place`
// is `__p0`, `__p1`, ..
constexpr Str place_decl_text = "#place: core::option::Option<#type>,";
constexpr Str place_init_text = "#place: core::option::Option::None,";
// Whether the slots hold a tuple, read by place.
constexpr Str by_place_decl_text = "__by_place: bool,";
// Becomes true only in the `visit_seq` of `#Early`, so content read as a map leaves it false. The
// slots alone could not tell an empty map from an empty sequence, as both leave each of them None.
constexpr Str by_place_init_text = "__by_place: false,";
// The flag is set before the first element is read, because a short sequence makes one of the
// `#place_reads` return early and must be marked too. The `true` tells `#Early::rest` that there
// are fields to build from, as against the `false` of a null.
constexpr Str early_seq_text = R"(
fn visit_seq<#A>(self, mut __seq: #A) -> core::result::Result<bool, #A::Error>
where
    #A: quarn::de::SeqAccess<'de>,
{
    self.slots.__by_place = true;
    #place_reads
    core::result::Result::Ok(true)
}
)";
// A sequence that ends early is no error here, because the variant is not known yet: the places
// from there on stay empty. With places `__p0` to `__p2` and the content `[1, 2]`, `__p2` comes
// back None and the visit ends. A variant of two elements can then be built, while one of three
// fails in `place_take` with a length of 2.
constexpr Str place_read_text = R"(
self.slots.#place = quarn::de::SeqAccess::next_element::<#type>(&mut __seq)?;
if self.slots.#place.is_none() {
    return core::result::Result::Ok(true);
}
)";
// `#too_long` is `longer` when a longer tuple variant has a place after
// this one's last, `#place_takes` is `place_take` once per field.
constexpr Str build_tuple_text = R"(
#ident::#constant => {
    if !self.__by_place {
        return core::result::Result::Err(#E::invalid_type(
            quarn::de::Unexpected::Map,
            &#described,
        ));
    }
    #too_long
    core::result::Result::Ok(#ident::#variant { #place_takes })
}
)";
// The adjacent form's content before the tag of a unit variant must be
// null, as after it; a struct variant's may be a sequence, read by place
// when its fields have the places' types (TaggedVariant::fits_places).
constexpr Str build_unit_text = R"(
#ident::#constant => core::result::Result::Err(#E::invalid_type(
    quarn::de::Unexpected::Map,
    &"null",
)),
)";
// With a tuple variant in the enum the slots may come from a sequence as well as from a map, so
// the error names the one that was read. A null does not get here: `#Early::rest` sends it to
// `null` instead of `build`.
constexpr Str build_unit_placed_text = R"(
#ident::#constant => {
    let __read = if self.__by_place {
        quarn::de::Unexpected::Seq
    } else {
        quarn::de::Unexpected::Map
    };
    core::result::Result::Err(#E::invalid_type(__read, &"null"))
}
)";
// `#by_place` is `struct_by_place` or `struct_refused`.
constexpr Str build_struct_placed_text = R"(
#ident::#constant => {
    if self.__by_place {
        #by_place
    }
    core::result::Result::Ok(#ident::#variant { #takes })
}
)";
// Takes the sequence as the variant's fields in their declared order, as `#Fields` does once the
// tag is known. `#too_long` comes first, so that a surplus element is reported before a place is
// moved out.
constexpr Str struct_by_place_text = R"(
#too_long
return core::result::Result::Ok(#ident::#variant { #place_takes });
)";
// The places were read with the types of the tuple variants, and this variant's fields have
// others, so the values cannot be used. The message names the inputs that do work: with the tag
// first, `#Fields` reads the same sequence with the variant's own types.
constexpr Str struct_refused_text = R"(
return core::result::Result::Err(#E::invalid_type(
    quarn::de::Unexpected::Seq,
    &"the variant's fields as a map, or the tag before them",
));
)";
// `#index` counts from 0 in the adjacent form, so the first empty place is also the number of
// elements that were there: one element for a tuple of two leaves `__p1` empty and reports a
// length of 1. `#member` is an index or a field's name, so the same text serves tuples and the
// structs read by place.
constexpr Str place_take_text = R"(
#member: match self.#place {
    core::option::Option::Some(__value) => __value,
    core::option::Option::None => {
        return core::result::Result::Err(#E::invalid_length(#index, &#described));
    }
},
)";
// Catches a sequence that suits a longer tuple variant but not this one. For a variant of two
// elements among three places, `__p2` is tested and the length reported is 3. The number is that
// of the first surplus element, not a count of all that were read.
constexpr Str longer_text = R"(
if self.#place.is_some() {
    return core::result::Result::Err(#E::invalid_length(#after, &#described));
}
)";
// Reads the next element straight into the field's type, so the fields must be written in their
// declared order. `#index` doubles as the number of elements seen so far. In the internal form the
// tag is one of them, and a sequence with the tag alone reports a length of 1 for the first field;
// in the adjacent form's content the first field reports 0.
constexpr Str element_text = R"(
#member: match quarn::de::SeqAccess::next_element::<#type>(&mut __seq)? {
    core::option::Option::Some(__value) => __value,
    core::option::Option::None => {
        return core::result::Result::Err(quarn::de::Error::invalid_length(#index, &self));
    }
},
)";
// `#described` names the variant as errors do: `struct variant E::A`,
// `tuple variant E::B with 2 elements`.
constexpr Str expecting_arm_text = "#ident::#constant => #described,";
// Braces with `#member` build each shape of variant from one text: `E::A { x: .. }` for named
// fields, `E::B { 0: .., 1: .. }` for a tuple, `E::C {}` for a unit. Rust evaluates the field
// expressions in the order written, which is how they follow the sequence.
constexpr Str seq_arm_text =
    "#ident::#constant => core::result::Result::Ok(#ident::#variant { #elements }),";

// With the tag known, a map of the variant's fields is read into locals of
// their types: `#direct_arms` is `direct_arm` once per variant read so (the
// internal form's every variant, the adjacent form's struct variants),
// `#direct_other` what any other tag is. `#locals`, `#local_arms` and
// `#local_takes` are `local`, `local_arm` and `local_take` once per field;
// `#tag_arm` refuses a second tag beside the fields.
constexpr Str direct_items_text = R"(
struct #Direct {
    tag: #repr,
}
impl #Direct {
    #[inline]
    fn read<'de, #A>(self, mut __map: #A) -> core::result::Result<#ident, #A::Error>
    where
        #A: quarn::de::MapAccess<'de>,
    {
        match self.tag {
            #direct_arms
            _ => #direct_other,
        }
    }
}
)";
// Each variant gets a loop of its own with locals for its own fields alone, so a key that belongs
// to another variant falls to the last arm and is skipped like an unknown one. The locals are
// unwrapped only after the map has ended, which lets the fields come in any order. A unit variant
// of the internal form has no locals: its loop skips what is left of the map and refuses a second
// tag.
constexpr Str direct_arm_text = R"(
#ident::#constant => {
    #locals
    while let core::option::Option::Some(__key) =
        quarn::de::MapAccess::next_key::<#Key>(&mut __map)?
    {
        match __key {
            #local_arms
            #tag_arm
            _ => {
                quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
            }
        }
    }
    core::result::Result::Ok(#ident::#variant { #local_takes })
}
)";
// The local is named after the slot's number, `__f0` or `__f1`, and not after the field, so it
// cannot collide with the `__map` and `__key` used around it.
constexpr Str local_text =
    "let mut #slot: core::option::Option<#type> = core::option::Option::None;";
// The duplicate check comes before the value is read, so a repeated key fails without its second
// value being parsed and without the first being overwritten.
constexpr Str local_arm_text = R"(
#Key::#key => {
    if #slot.is_some() {
        return core::result::Result::Err(quarn::de::Error::duplicate_field(#fname));
    }
    #slot = core::option::Option::Some(quarn::de::MapAccess::next_value::<#type>(&mut __map)?);
}
)";
// The error type is inferred from the return type of `read`, so this text needs no `#E`.
// `take_text` names it because it stands in `build`, which is generic over the error.
constexpr Str local_take_text = R"(
#member: match #slot {
    core::option::Option::Some(__value) => __value,
    core::option::Option::None => {
        return core::result::Result::Err(quarn::de::Error::missing_field(#fname));
    }
},
)";
// The tag that chose the variant was consumed before `#Direct` was made, so another one among the
// fields is already a duplicate, whatever its value.
constexpr Str second_tag_text = R"(
#Key::Tag => {
    return core::result::Result::Err(quarn::de::Error::duplicate_field(#tag));
}
)";
// Completes the match on the tag in the adjacent form. `#Direct` is reached there through
// `#Fields`, which `#ContentSeed` uses for struct and tuple variants, and both kinds have arms of
// their own.
constexpr Str other_map_text = R"(
core::result::Result::Err(quarn::de::Error::invalid_type(
    quarn::de::Unexpected::Map,
    &"the variant's content",
))
)";
// Completes the same match in the internal form. The visitor tests the tag with `#known` before it
// makes a `#Direct`, so one of the variants' arms has matched by then.
constexpr Str other_tag_text = "core::result::Result::Err(#unknown(self.tag))";
// The adjacent form's struct or tuple variant given null, and its tuple
// variant given a map.
constexpr Str null_refused_text = R"(
#ident::#constant => core::result::Result::Err(#E::invalid_type(
    quarn::de::Unexpected::Unit,
    &#described,
)),
)";
// `#Fields` is one visitor for struct and tuple variants, so its `visit_map` also exists when a
// tuple was asked for. A map given there ends in this arm, which names the tuple variant as what
// was expected.
constexpr Str map_refused_text = R"(
#ident::#constant => core::result::Result::Err(quarn::de::Error::invalid_type(
    quarn::de::Unexpected::Map,
    &#described,
)),
)";

// An unknown tag is the mismatch error, or reads as the fallback: the rest
// of the map or sequence is skipped, so that the reader goes on after it (a
// format that cannot skip a value says so). A second tag in what is skipped
// is still a duplicate.
constexpr Str error_map_text = "return core::result::Result::Err(#unknown(__tag));";
// Map and sequence share the error text, since both visits have the tag in `__tag` and return at
// once. Only the fallback needs two texts, because it first has to finish a map or a sequence.
constexpr Str error_seq_text = error_map_text;
// Spliced wherever a tag is read from a map. Each of those places must therefore own a mutable
// `__map` and stand in a function that returns the enum, as the `return` here leaves that function
// and not just the match.
constexpr Str fallback_map_text = R"(
#skip(&mut __map)?;
return core::result::Result::Ok(#ident::#fallback);
)";
// The loop ends at the None that closes the sequence. Nothing is counted, so an unknown tag may be
// followed by no element or by several.
constexpr Str fallback_seq_text = R"(
while quarn::de::SeqAccess::next_element::<quarn::de::IgnoredAny>(&mut __seq)?.is_some() {}
return core::result::Result::Ok(#ident::#fallback);
)";
// Called once a tag has been read, so the first `#Key::Tag` it meets is already the second one.
// Other repeated keys pass without an error here, because their values are thrown away and the
// fallback keeps nothing of them.
constexpr Str skip_text = R"(
fn #skip<'de, #A>(__map: &mut #A) -> core::result::Result<(), #A::Error>
where
    #A: quarn::de::MapAccess<'de>,
{
    while let core::option::Option::Some(__key) = quarn::de::MapAccess::next_key::<#Key>(__map)? {
        if let #Key::Tag = __key {
            return core::result::Result::Err(quarn::de::Error::duplicate_field(#tag));
        }
        quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(__map)?;
    }
    core::result::Result::Ok(())
}
)";

// The visitor of both forms: a map whose first key is the tag goes on in
// `#tag_first` with `__tag` known, any other map in `#tag_later` from its
// first key `__next`; a sequence starts with the tag, then `#seq_rest`
// (the arms of a match on it).
constexpr Str visitor_text = R"(
struct #Visitor;
impl<'de> quarn::de::Visitor<'de> for #Visitor {
    type Value = #ident;
    fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
        __f.write_str(#expecting)
    }
    #[inline]
    fn visit_map<#A>(self, mut __map: #A) -> core::result::Result<#ident, #A::Error>
    where
        #A: quarn::de::MapAccess<'de>,
    {
        let mut __next = quarn::de::MapAccess::next_key::<#Key>(&mut __map)?;
        if let core::option::Option::Some(#Key::Tag) = __next {
            let __tag: #repr = quarn::de::MapAccess::next_value(&mut __map)?;
            if !#known(__tag) {
                #on_unknown_map
            }
            #tag_first
        }
        #tag_later
    }
    #[inline]
    fn visit_seq<#A>(self, mut __seq: #A) -> core::result::Result<#ident, #A::Error>
    where
        #A: quarn::de::SeqAccess<'de>,
    {
        let __tag: #repr = match quarn::de::SeqAccess::next_element(&mut __seq)? {
            core::option::Option::Some(__tag) => __tag,
            core::option::Option::None => {
                return core::result::Result::Err(quarn::de::Error::invalid_length(#zero, &self));
            }
        };
        if !#known(__tag) {
            #on_unknown_seq
        }
        match __tag {
            #seq_rest
        }
    }
}
)";
// The internal form's parts of the visitor: the fields beside the tag.
// `#seq_arms` is `seq_arm` once per variant, the fields' `#index` counted
// from 1.
constexpr Str internal_first_text = R"(
return #Direct { tag: __tag }.read(__map);
)";
// Starts from the key that `visit_map` has already taken, which is why the next key is asked for
// at the end of each turn. `read` gets the tag as far as it is known. Before the tag, a field of
// any variant goes into its slot and must fit the type there, even if the tag then names a variant
// without it. After the tag, that variant's fields are read and the others skipped.
constexpr Str internal_later_text = R"(
let mut __tag_read: core::option::Option<#repr> = core::option::Option::None;
let mut __slots = #Slots::new();
while let core::option::Option::Some(__key) = __next {
    if let #Key::Tag = __key {
        if __tag_read.is_some() {
            return core::result::Result::Err(quarn::de::Error::duplicate_field(#tag));
        }
        let __tag: #repr = quarn::de::MapAccess::next_value(&mut __map)?;
        if !#known(__tag) {
            #on_unknown_map
        }
        __tag_read = core::option::Option::Some(__tag);
    } else {
        __slots.read(&mut __map, __key, __tag_read)?;
    }
    __next = quarn::de::MapAccess::next_key::<#Key>(&mut __map)?;
}
match __tag_read {
    core::option::Option::Some(__tag) => __slots.build(__tag),
    core::option::Option::None => {
        core::result::Result::Err(quarn::de::Error::missing_field(#tag))
    }
}
)";
// One arm per variant, a unit's included, whose `#elements` is empty. The visitor has tested the
// tag by now, and the last arm is there to complete the match.
constexpr Str internal_seq_text = R"(
#seq_arms
_ => core::result::Result::Err(#unknown(__tag)),
)";
// The adjacent form's parts of the visitor.
constexpr Str adjacent_first_text = R"(
let mut __value: core::option::Option<#ident> = core::option::Option::None;
while let core::option::Option::Some(__key) =
    quarn::de::MapAccess::next_key::<#Key>(&mut __map)?
{
    match __key {
        #Key::Tag => {
            return core::result::Result::Err(quarn::de::Error::duplicate_field(#tag));
        }
        #Key::Content => {
            if __value.is_some() {
                return core::result::Result::Err(quarn::de::Error::duplicate_field(#content));
            }
            __value = core::option::Option::Some(quarn::de::MapAccess::next_value_seed(
                &mut __map,
                #ContentSeed { tag: __tag },
            )?);
        }
        _ => {
            quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
        }
    }
}
return match __value {
    core::option::Option::Some(__value) => core::result::Result::Ok(__value),
    core::option::Option::None => #absent(__tag),
};
)";
// The key already taken goes along with the map, since its value is still waiting to be read and
// the map will not give that key again.
constexpr Str adjacent_later_text = "#later(__map, __next)";
// Unit variants have arms of their own because their content may be left out: for a unit variant
// with the tag 3, `[3]` and `[3, null]` both read. For the rest, a sequence that ends after the
// tag has one element where two are needed, and that is the length `#one` reports.
constexpr Str adjacent_seq_text = R"(
#unit_arm
_ => match quarn::de::SeqAccess::next_element_seed(&mut __seq, #ContentSeed { tag: __tag })? {
    core::option::Option::Some(__value) => core::result::Result::Ok(__value),
    core::option::Option::None => {
        core::result::Result::Err(quarn::de::Error::invalid_length(#one, &self))
    }
},
)";

// The adjacent form: the payload under its own key. A map whose first key
// is the tag is read in `#Visitor` alone; any other goes to `#later`, out
// of line, so that the reader with the tag first stays as small as one
// written by hand. After the tag the payload is
// read straight into the variant's types (`#ContentSeed`); before the tag
// `#early_items` reads it and the rest of the map, out of line: the reader
// with the tag first never goes there. `#absent_arms` is `absent_arm` once
// per unit variant, `#content_arms` one of the `content_*` once per
// variant, `#seq_arms` `seq_arm` once per struct or tuple variant, the
// fields' `#index` counted from 0.
constexpr Str adjacent_items_text = R"(
fn #absent<#E: quarn::de::Error>(__tag: #repr) -> core::result::Result<#ident, #E> {
    match __tag {
        #absent_arms
        _ => core::result::Result::Err(#E::missing_field(#content)),
    }
}
struct #ContentSeed {
    tag: #repr,
}
impl<'de> quarn::de::DeserializeSeed<'de> for #ContentSeed {
    type Value = #ident;
    #[inline]
    fn deserialize<#D>(self, __deserializer: #D) -> core::result::Result<#ident, #D::Error>
    where
        #D: quarn::Deserializer<'de>,
    {
        match self.tag {
            #content_arms
            _ => core::result::Result::Err(#unknown(self.tag)),
        }
    }
}
#[allow(dead_code)]
struct #Unit;
impl<'de> quarn::de::Visitor<'de> for #Unit {
    type Value = ();
    fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
        __f.write_str("null")
    }
    fn visit_unit<#E: quarn::de::Error>(self) -> core::result::Result<(), #E> {
        core::result::Result::Ok(())
    }
    fn visit_none<#E: quarn::de::Error>(self) -> core::result::Result<(), #E> {
        core::result::Result::Ok(())
    }
}
impl<'de> quarn::de::DeserializeSeed<'de> for #Unit {
    type Value = ();
    fn deserialize<#D>(self, __deserializer: #D) -> core::result::Result<(), #D::Error>
    where
        #D: quarn::Deserializer<'de>,
    {
        quarn::Deserializer::deserialize_unit(__deserializer, self)
    }
}
#[allow(dead_code)]
struct #Fields {
    tag: #repr,
}
impl<'de> quarn::de::Visitor<'de> for #Fields {
    type Value = #ident;
    fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
        __f.write_str(match self.tag {
            #expecting_arms
            _ => "the variant's content",
        })
    }
    #[inline]
    fn visit_map<#A>(self, __map: #A) -> core::result::Result<#ident, #A::Error>
    where
        #A: quarn::de::MapAccess<'de>,
    {
        #Direct { tag: self.tag }.read(__map)
    }
    #[inline]
    fn visit_seq<#A>(self, mut __seq: #A) -> core::result::Result<#ident, #A::Error>
    where
        #A: quarn::de::SeqAccess<'de>,
    {
        match self.tag {
            #seq_arms
            _ => core::result::Result::Err(quarn::de::Error::invalid_type(
                quarn::de::Unexpected::Seq,
                &self,
            )),
        }
    }
}
#early_items
#[inline(never)]
fn #later<'de, #A>(
    mut __map: #A,
    mut __next: core::option::Option<#Key>,
) -> core::result::Result<#ident, #A::Error>
where
    #A: quarn::de::MapAccess<'de>,
{
    let mut __tag_read: core::option::Option<#repr> = core::option::Option::None;
    let mut __value: core::option::Option<#ident> = core::option::Option::None;
    while let core::option::Option::Some(__key) = __next {
        match __key {
            #tag_key_arm
            #Key::Content => {
                if __value.is_some() {
                    return core::result::Result::Err(quarn::de::Error::duplicate_field(#content));
                }
                match __tag_read {
                    core::option::Option::Some(__tag) => {
                        __value = core::option::Option::Some(
                            quarn::de::MapAccess::next_value_seed(
                                &mut __map,
                                #ContentSeed { tag: __tag },
                            )?,
                        );
                    }
                    core::option::Option::None => return #Early::rest(__map),
                }
            }
            _ => {
                quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
            }
        }
        __next = quarn::de::MapAccess::next_key::<#Key>(&mut __map)?;
    }
    let __tag = match __tag_read {
        core::option::Option::Some(__tag) => __tag,
        core::option::Option::None => {
            return core::result::Result::Err(quarn::de::Error::missing_field(#tag));
        }
    };
    match __value {
        core::option::Option::Some(__value) => core::result::Result::Ok(__value),
        core::option::Option::None => #absent(__tag),
    }
}
#visitor
)";
// Before the tag, a struct variant's fields go into the slots, a tuple's
// elements into the places; `null` is a unit variant's content, and the
// wrong shape for any other (`null`).
constexpr Str early_slots_text = R"(
struct #Early<'a> {
    slots: &'a mut #Slots,
}
impl #Early<'_> {
    #[inline(never)]
    fn rest<'de, #A>(mut __map: #A) -> core::result::Result<#ident, #A::Error>
    where
        #A: quarn::de::MapAccess<'de>,
    {
        let mut __slots = #Slots::new();
        let __fields =
            quarn::de::MapAccess::next_value_seed(&mut __map, #Early { slots: &mut __slots })?;
        #tag_after
        match __tag_read {
            core::option::Option::Some(__tag) if __fields => __slots.build(__tag),
            core::option::Option::Some(__tag) => Self::null(__tag),
            core::option::Option::None => {
                core::result::Result::Err(quarn::de::Error::missing_field(#tag))
            }
        }
    }
    fn null<#E: quarn::de::Error>(__tag: #repr) -> core::result::Result<#ident, #E> {
        match __tag {
            #absent_arms
            #null_arms
            _ => core::result::Result::Err(#E::invalid_type(
                quarn::de::Unexpected::Unit,
                &"the variant's content",
            )),
        }
    }
}
impl<'de> quarn::de::DeserializeSeed<'de> for #Early<'_> {
    type Value = bool;
    fn deserialize<#D>(self, __deserializer: #D) -> core::result::Result<bool, #D::Error>
    where
        #D: quarn::Deserializer<'de>,
    {
        quarn::Deserializer::deserialize_any(__deserializer, self)
    }
}
impl<'de> quarn::de::Visitor<'de> for #Early<'_> {
    type Value = bool;
    fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
        __f.write_str(#early_expecting)
    }
    fn visit_map<#A>(self, mut __map: #A) -> core::result::Result<bool, #A::Error>
    where
        #A: quarn::de::MapAccess<'de>,
    {
        while let core::option::Option::Some(__key) =
            quarn::de::MapAccess::next_key::<#Key>(&mut __map)?
        {
            self.slots.read(&mut __map, __key, core::option::Option::None)?;
        }
        core::result::Result::Ok(true)
    }
    #early_seq
    fn visit_unit<#E: quarn::de::Error>(self) -> core::result::Result<bool, #E> {
        core::result::Result::Ok(false)
    }
    fn visit_none<#E: quarn::de::Error>(self) -> core::result::Result<bool, #E> {
        core::result::Result::Ok(false)
    }
}
)";
// The tag among the keys of a map, read once (`#tag_key_arm`).
constexpr Str tag_key_arm_text = R"(
#Key::Tag => {
    if __tag_read.is_some() {
        return core::result::Result::Err(quarn::de::Error::duplicate_field(#tag));
    }
    let __tag: #repr = quarn::de::MapAccess::next_value(&mut __map)?;
    if !#known(__tag) {
        #on_unknown_map
    }
    __tag_read = core::option::Option::Some(__tag);
}
)";
// The rest of the map once the content is read before the tag: the tag,
// and no second content.
constexpr Str tag_after_text = R"(
let mut __tag_read: core::option::Option<#repr> = core::option::Option::None;
while let core::option::Option::Some(__key) =
    quarn::de::MapAccess::next_key::<#Key>(&mut __map)?
{
    match __key {
        #tag_key_arm
        #Key::Content => {
            return core::result::Result::Err(quarn::de::Error::duplicate_field(#content));
        }
        _ => {
            quarn::de::MapAccess::next_value::<quarn::de::IgnoredAny>(&mut __map)?;
        }
    }
}
)";
// Before the tag, when the content's type depends on the variant (a
// newtype variant, or tuple variants that differ at a place): the content
// is held as read (`#Buffered`, which needs an allocator) and replayed
// into the variant's types once the tag is known (`#Replay`).
constexpr Str early_buffer_text = R"(
extern crate alloc as #alloc;
struct #Early;
impl #Early {
    #[inline(never)]
    fn rest<'de, #A>(mut __map: #A) -> core::result::Result<#ident, #A::Error>
    where
        #A: quarn::de::MapAccess<'de>,
    {
        let (__content, __readable) = quarn::de::MapAccess::next_value_seed(&mut __map, #Early)?;
        #tag_after
        match __tag_read {
            core::option::Option::Some(__tag) => quarn::de::DeserializeSeed::deserialize(
                #ContentSeed { tag: __tag },
                #Replay::new(__content, __readable),
            ),
            core::option::Option::None => {
                core::result::Result::Err(quarn::de::Error::missing_field(#tag))
            }
        }
    }
}
impl<'de> quarn::de::DeserializeSeed<'de> for #Early {
    type Value = (#Buffered<'de>, bool);
    fn deserialize<#D>(
        self,
        __deserializer: #D,
    ) -> core::result::Result<(#Buffered<'de>, bool), #D::Error>
    where
        #D: quarn::Deserializer<'de>,
    {
        let __readable = quarn::Deserializer::is_human_readable(&__deserializer);
        let __content = quarn::Deserializer::deserialize_any(__deserializer, #Capture)?;
        core::result::Result::Ok((__content, __readable))
    }
}
enum #Buffered<'de> {
    Bool(bool),
    U64(u64),
    I64(i64),
    U128(u128),
    I128(i128),
    F64(f64),
    Str(&'de str),
    String(#alloc::string::String),
    Bytes(#alloc::vec::Vec<u8>),
    Unit,
    Seq(#alloc::vec::Vec<#Buffered<'de>>),
    Map(#alloc::vec::Vec<(#Buffered<'de>, #Buffered<'de>)>),
}
impl<'de> quarn::Deserialize<'de> for #Buffered<'de> {
    fn deserialize<#D>(__deserializer: #D) -> core::result::Result<Self, #D::Error>
    where
        #D: quarn::Deserializer<'de>,
    {
        quarn::Deserializer::deserialize_any(__deserializer, #Capture)
    }
}
struct #Capture;
impl<'de> quarn::de::Visitor<'de> for #Capture {
    type Value = #Buffered<'de>;
    fn expecting(&self, __f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
        __f.write_str("any value")
    }
    fn visit_bool<#E: quarn::de::Error>(self, __v: bool) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::Bool(__v))
    }
    fn visit_u64<#E: quarn::de::Error>(self, __v: u64) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::U64(__v))
    }
    fn visit_i64<#E: quarn::de::Error>(self, __v: i64) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::I64(__v))
    }
    fn visit_u128<#E: quarn::de::Error>(self, __v: u128) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::U128(__v))
    }
    fn visit_i128<#E: quarn::de::Error>(self, __v: i128) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::I128(__v))
    }
    fn visit_f64<#E: quarn::de::Error>(self, __v: f64) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::F64(__v))
    }
    fn visit_str<#E: quarn::de::Error>(self, __v: &str) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::String(#alloc::string::String::from(__v)))
    }
    fn visit_borrowed_str<#E: quarn::de::Error>(
        self,
        __v: &'de str,
    ) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::Str(__v))
    }
    fn visit_bytes<#E: quarn::de::Error>(self, __v: &[u8]) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::Bytes(#alloc::vec::Vec::from(__v)))
    }
    fn visit_unit<#E: quarn::de::Error>(self) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::Unit)
    }
    fn visit_none<#E: quarn::de::Error>(self) -> core::result::Result<#Buffered<'de>, #E> {
        core::result::Result::Ok(#Buffered::Unit)
    }
    fn visit_seq<#A>(self, mut __seq: #A) -> core::result::Result<#Buffered<'de>, #A::Error>
    where
        #A: quarn::de::SeqAccess<'de>,
    {
        let mut __elements = #alloc::vec::Vec::new();
        while let core::option::Option::Some(__element) =
            quarn::de::SeqAccess::next_element(&mut __seq)?
        {
            __elements.push(__element);
        }
        core::result::Result::Ok(#Buffered::Seq(__elements))
    }
    fn visit_map<#A>(self, mut __map: #A) -> core::result::Result<#Buffered<'de>, #A::Error>
    where
        #A: quarn::de::MapAccess<'de>,
    {
        let mut __entries = #alloc::vec::Vec::new();
        while let core::option::Option::Some(__key) = quarn::de::MapAccess::next_key(&mut __map)? {
            __entries.push((__key, quarn::de::MapAccess::next_value(&mut __map)?));
        }
        core::result::Result::Ok(#Buffered::Map(__entries))
    }
}
struct #Replay<'de, #E> {
    content: #Buffered<'de>,
    readable: bool,
    error: core::marker::PhantomData<#E>,
}
impl<'de, #E> #Replay<'de, #E> {
    fn new(__content: #Buffered<'de>, __readable: bool) -> Self {
        #Replay {
            content: __content,
            readable: __readable,
            error: core::marker::PhantomData,
        }
    }
}
impl<'de, #E: quarn::de::Error> quarn::Deserializer<'de> for #Replay<'de, #E> {
    type Error = #E;
    fn deserialize_any<#V>(self, __visitor: #V) -> core::result::Result<#V::Value, #E>
    where
        #V: quarn::de::Visitor<'de>,
    {
        match self.content {
            #Buffered::Bool(__v) => quarn::de::Visitor::visit_bool(__visitor, __v),
            #Buffered::U64(__v) => quarn::de::Visitor::visit_u64(__visitor, __v),
            #Buffered::I64(__v) => quarn::de::Visitor::visit_i64(__visitor, __v),
            #Buffered::U128(__v) => quarn::de::Visitor::visit_u128(__visitor, __v),
            #Buffered::I128(__v) => quarn::de::Visitor::visit_i128(__visitor, __v),
            #Buffered::F64(__v) => quarn::de::Visitor::visit_f64(__visitor, __v),
            #Buffered::Str(__v) => quarn::de::Visitor::visit_borrowed_str(__visitor, __v),
            #Buffered::String(__v) => quarn::de::Visitor::visit_str(__visitor, &__v),
            #Buffered::Bytes(__v) => quarn::de::Visitor::visit_bytes(__visitor, &__v),
            #Buffered::Unit => quarn::de::Visitor::visit_unit(__visitor),
            #Buffered::Seq(__v) => {
                let __len = __v.len();
                let mut __rest = core::iter::IntoIterator::into_iter(__v);
                let __value = quarn::de::Visitor::visit_seq(
                    __visitor,
                    #Elements {
                        rest: &mut __rest,
                        readable: self.readable,
                        error: core::marker::PhantomData,
                    },
                )?;
                if core::iter::ExactSizeIterator::len(&__rest) != #zero {
                    return core::result::Result::Err(#E::invalid_length(__len, &"fewer elements in array"));
                }
                core::result::Result::Ok(__value)
            }
            #Buffered::Map(__v) => {
                let __len = __v.len();
                let mut __rest = core::iter::IntoIterator::into_iter(__v);
                let __value = quarn::de::Visitor::visit_map(
                    __visitor,
                    #Entries {
                        rest: &mut __rest,
                        value: core::option::Option::None,
                        readable: self.readable,
                        error: core::marker::PhantomData,
                    },
                )?;
                if core::iter::ExactSizeIterator::len(&__rest) != #zero {
                    return core::result::Result::Err(#E::invalid_length(__len, &"fewer elements in map"));
                }
                core::result::Result::Ok(__value)
            }
        }
    }
    fn deserialize_option<#V>(self, __visitor: #V) -> core::result::Result<#V::Value, #E>
    where
        #V: quarn::de::Visitor<'de>,
    {
        match self.content {
            #Buffered::Unit => quarn::de::Visitor::visit_none(__visitor),
            _ => quarn::de::Visitor::visit_some(__visitor, self),
        }
    }
    fn deserialize_newtype_struct<#V>(
        self,
        _: &'static str,
        __visitor: #V,
    ) -> core::result::Result<#V::Value, #E>
    where
        #V: quarn::de::Visitor<'de>,
    {
        quarn::de::Visitor::visit_newtype_struct(__visitor, self)
    }
    #forwarded
    fn is_human_readable(&self) -> bool {
        self.readable
    }
}
struct #Elements<'a, 'de, #E> {
    rest: &'a mut #alloc::vec::IntoIter<#Buffered<'de>>,
    readable: bool,
    error: core::marker::PhantomData<#E>,
}
impl<'de, #E: quarn::de::Error> quarn::de::SeqAccess<'de> for #Elements<'_, 'de, #E> {
    type Error = #E;
    fn next_element_seed<#T>(
        &mut self,
        __seed: #T,
    ) -> core::result::Result<core::option::Option<#T::Value>, #E>
    where
        #T: quarn::de::DeserializeSeed<'de>,
    {
        match core::iter::Iterator::next(self.rest) {
            core::option::Option::Some(__content) => core::result::Result::Ok(
                core::option::Option::Some(quarn::de::DeserializeSeed::deserialize(
                    __seed,
                    #Replay::new(__content, self.readable),
                )?),
            ),
            core::option::Option::None => core::result::Result::Ok(core::option::Option::None),
        }
    }
    fn size_hint(&self) -> core::option::Option<usize> {
        core::option::Option::Some(core::iter::ExactSizeIterator::len(&*self.rest))
    }
}
struct #Entries<'a, 'de, #E> {
    rest: &'a mut #alloc::vec::IntoIter<(#Buffered<'de>, #Buffered<'de>)>,
    value: core::option::Option<#Buffered<'de>>,
    readable: bool,
    error: core::marker::PhantomData<#E>,
}
impl<'de, #E: quarn::de::Error> quarn::de::MapAccess<'de> for #Entries<'_, 'de, #E> {
    type Error = #E;
    fn next_key_seed<#T>(
        &mut self,
        __seed: #T,
    ) -> core::result::Result<core::option::Option<#T::Value>, #E>
    where
        #T: quarn::de::DeserializeSeed<'de>,
    {
        match core::iter::Iterator::next(self.rest) {
            core::option::Option::Some((__key, __value)) => {
                self.value = core::option::Option::Some(__value);
                core::result::Result::Ok(core::option::Option::Some(
                    quarn::de::DeserializeSeed::deserialize(
                        __seed,
                        #Replay::new(__key, self.readable),
                    )?,
                ))
            }
            core::option::Option::None => core::result::Result::Ok(core::option::Option::None),
        }
    }
    fn next_value_seed<#T>(&mut self, __seed: #T) -> core::result::Result<#T::Value, #E>
    where
        #T: quarn::de::DeserializeSeed<'de>,
    {
        match self.value.take() {
            core::option::Option::Some(__value) => quarn::de::DeserializeSeed::deserialize(
                __seed,
                #Replay::new(__value, self.readable),
            ),
            core::option::Option::None => {
                core::result::Result::Err(#E::custom("a map value asked for before its key"))
            }
        }
    }
    fn size_hint(&self) -> core::option::Option<usize> {
        core::option::Option::Some(core::iter::ExactSizeIterator::len(&*self.rest))
    }
}
)";
// `#forwarded`: `forward` once per method that takes the value as it comes,
// `#method` its name and `#params` what it takes before the visitor.
constexpr Str forward_text = R"(
fn #method<#V>(self, #params __visitor: #V) -> core::result::Result<#V::Value, #E>
where
    #V: quarn::de::Visitor<'de>,
{
    quarn::Deserializer::deserialize_any(self, __visitor)
}
)";
// Once per unit variant: `#unit_arm` (a unit variant's tag, then null or
// nothing), and `absent_arm`.
constexpr Str unit_seq_arm_text = R"(
#ident::#constant => {
    quarn::de::SeqAccess::next_element_seed(&mut __seq, #Unit)?;
    core::result::Result::Ok(#ident::#variant {})
}
)";
// Spliced into `#absent`, for a map without the content key, and into `null` of `#Early`, for a
// null before the tag, so both accept the same variants. In Rust the empty braces build `A`, `A()`
// and `A {}` alike.
constexpr Str absent_arm_text =
    "#ident::#constant => core::result::Result::Ok(#ident::#variant {}),";
// Passes on the variant's name and its own field names, not the enum's. `#Fields` carries the tag,
// so that its visits can pick the variant again: a map goes on to `#Direct`, a sequence to
// `#seq_arms`.
constexpr Str content_struct_text = R"(
#ident::#constant => quarn::Deserializer::deserialize_struct(
    __deserializer,
    #vname,
    &[#variant_fields],
    #Fields { tag: self.tag },
),
)";
// `#count` is the number of this variant's elements, not the number of places. The elements are
// read by the variant's arm in `#seq_arms`, reached through `visit_seq` of `#Fields`.
constexpr Str content_tuple_text = R"(
#ident::#constant => quarn::Deserializer::deserialize_tuple(__deserializer, #count, #Fields { tag: self.tag }),
)";
// The content is the field's value itself, with no sequence around it, so the type's own
// implementation reads it from the deserializer. A null or a map is accepted here exactly when
// that type accepts it.
constexpr Str content_newtype_text = R"(
#ident::#constant => core::result::Result::Ok(#ident::#variant(
    <#type as quarn::Deserialize>::deserialize(__deserializer)?,
)),
)";
// The value is looked at even though the variant holds nothing, so that content other than null is
// not silently dropped. `#Unit` implements the unit and the none visit, which takes null in either
// form.
constexpr Str content_unit_text = R"(
#ident::#constant => {
    quarn::Deserializer::deserialize_any(__deserializer, #Unit)?;
    core::result::Result::Ok(#ident::#variant {})
}
)";
// Used once per slot for the whole enum's names and once per field for a single variant's. Both
// walks set `at_field`, from which `#fname` gets the name.
constexpr Str field_name_text = "#fname,";

// Text and table are template arguments, which is why both are constexpr. All the templates share
// the one `slots` table, so a single `fills` array serves them all, however deeply they are
// nested. A Template is only the form: a `tpl::Bound` in the generator ties it to the output
// stream before it is emitted.
tpl::Template block = tpl::make<block_text, slots>();
tpl::Template variant_tag = tpl::make<variant_tag_text, slots>();
tpl::Template next_variant_tag = tpl::make<next_variant_tag_text, slots>();
tpl::Template accepted_tag = tpl::make<accepted_text, slots>();
tpl::Template key_variant = tpl::make<key_text, slots>();
tpl::Template key_arm = tpl::make<key_arm_text, slots>();
tpl::Template slot_decl = tpl::make<slot_decl_text, slots>();
tpl::Template slot_init = tpl::make<slot_init_text, slots>();
tpl::Template read_arm = tpl::make<read_arm_text, slots>();
tpl::Template build_arm = tpl::make<build_arm_text, slots>();
tpl::Template take = tpl::make<take_text, slots>();
tpl::Template element_read = tpl::make<element_text, slots>();
tpl::Template place_decl = tpl::make<place_decl_text, slots>();
tpl::Template place_init = tpl::make<place_init_text, slots>();
tpl::Template by_place_decl = tpl::make<by_place_decl_text, slots>();
tpl::Template by_place_init = tpl::make<by_place_init_text, slots>();
tpl::Template early_seq_fn = tpl::make<early_seq_text, slots>();
tpl::Template place_read = tpl::make<place_read_text, slots>();
tpl::Template build_tuple = tpl::make<build_tuple_text, slots>();
tpl::Template expecting_arm = tpl::make<expecting_arm_text, slots>();
tpl::Template map_refused = tpl::make<map_refused_text, slots>();
tpl::Template null_refused = tpl::make<null_refused_text, slots>();
tpl::Template build_unit = tpl::make<build_unit_text, slots>();
tpl::Template build_unit_placed = tpl::make<build_unit_placed_text, slots>();
tpl::Template build_struct_placed = tpl::make<build_struct_placed_text, slots>();
tpl::Template struct_by_place = tpl::make<struct_by_place_text, slots>();
tpl::Template struct_refused = tpl::make<struct_refused_text, slots>();
tpl::Template place_take = tpl::make<place_take_text, slots>();
tpl::Template longer = tpl::make<longer_text, slots>();
tpl::Template seq_arm = tpl::make<seq_arm_text, slots>();
tpl::Template error_map = tpl::make<error_map_text, slots>();
tpl::Template error_seq = tpl::make<error_seq_text, slots>();
tpl::Template fallback_map = tpl::make<fallback_map_text, slots>();
tpl::Template fallback_seq = tpl::make<fallback_seq_text, slots>();
tpl::Template skip_fn = tpl::make<skip_text, slots>();
tpl::Template visitor_tpl = tpl::make<visitor_text, slots>();
tpl::Template internal_first = tpl::make<internal_first_text, slots>();
tpl::Template internal_later = tpl::make<internal_later_text, slots>();
tpl::Template internal_seq = tpl::make<internal_seq_text, slots>();
tpl::Template adjacent_first = tpl::make<adjacent_first_text, slots>();
tpl::Template adjacent_later = tpl::make<adjacent_later_text, slots>();
tpl::Template adjacent_seq = tpl::make<adjacent_seq_text, slots>();
tpl::Template adjacent_items = tpl::make<adjacent_items_text, slots>();
tpl::Template unit_seq_arm = tpl::make<unit_seq_arm_text, slots>();
tpl::Template absent_arm = tpl::make<absent_arm_text, slots>();
tpl::Template content_struct = tpl::make<content_struct_text, slots>();
tpl::Template content_tuple = tpl::make<content_tuple_text, slots>();
tpl::Template content_newtype = tpl::make<content_newtype_text, slots>();
tpl::Template content_unit = tpl::make<content_unit_text, slots>();
tpl::Template field_name = tpl::make<field_name_text, slots>();
tpl::Template direct_items_tpl = tpl::make<direct_items_text, slots>();
tpl::Template direct_arm = tpl::make<direct_arm_text, slots>();
tpl::Template local = tpl::make<local_text, slots>();
tpl::Template local_arm = tpl::make<local_arm_text, slots>();
tpl::Template local_take = tpl::make<local_take_text, slots>();
tpl::Template second_tag_tpl = tpl::make<second_tag_text, slots>();
tpl::Template other_map_tpl = tpl::make<other_map_text, slots>();
tpl::Template other_tag_tpl = tpl::make<other_tag_text, slots>();
tpl::Template slots_items_tpl = tpl::make<slots_items_text, slots>();
// Both early templates define an `#Early` with a function `rest` that takes the map, so `#later`
// calls it the same way whichever was chosen. Exactly one of them goes into an adjacent enum's
// code, as two would define the name twice.
tpl::Template early_slots = tpl::make<early_slots_text, slots>();
tpl::Template early_buffer = tpl::make<early_buffer_text, slots>();
tpl::Template tag_after_tpl = tpl::make<tag_after_text, slots>();
tpl::Template tag_key_arm_tpl = tpl::make<tag_key_arm_text, slots>();
tpl::Template forward_method = tpl::make<forward_text, slots>();

// What `forward`'s methods take before the visitor, and the methods.
constexpr Str name_param_text = "_: &'static str,";
constexpr Str len_param_text = "_: usize,";
constexpr Str name_len_params_text = "_: &'static str, _: usize,";
constexpr Str name_list_params_text = "_: &'static str, _: &'static [&'static str],";
tpl::Template name_param = tpl::make<name_param_text, slots>();
tpl::Template len_param = tpl::make<len_param_text, slots>();
tpl::Template name_len_params = tpl::make<name_len_params_text, slots>();
tpl::Template name_list_params = tpl::make<name_list_params_text, slots>();
// The kinds of parameter list a forwarded method can have. `none` has no template, so the other
// kinds index `params_of` with their value less one. A new kind needs its entry there at the
// matching position.
enum class Params : std::uint8_t { none, name, len, name_len, name_list };
// One method of `#Replay` that hands its value to `deserialize_any`, with the parameters that its
// signature has before the visitor.
struct Forwarded {
  Str method;
  Params params;
};
// `deserialize_option` and `deserialize_newtype_struct` are not listed, because
// `early_buffer_text` writes them out: they turn a held unit into none, or wrap the value, before
// the visitor sees it. For the methods here the held value already tells its kind, so the name,
// length or field list that is asked for goes unused.
constexpr Forwarded forwarded_methods[] = {
    {"deserialize_bool", Params::none},
    {"deserialize_i8", Params::none},
    {"deserialize_i16", Params::none},
    {"deserialize_i32", Params::none},
    {"deserialize_i64", Params::none},
    {"deserialize_i128", Params::none},
    {"deserialize_u8", Params::none},
    {"deserialize_u16", Params::none},
    {"deserialize_u32", Params::none},
    {"deserialize_u64", Params::none},
    {"deserialize_u128", Params::none},
    {"deserialize_f32", Params::none},
    {"deserialize_f64", Params::none},
    {"deserialize_char", Params::none},
    {"deserialize_str", Params::none},
    {"deserialize_string", Params::none},
    {"deserialize_bytes", Params::none},
    {"deserialize_byte_buf", Params::none},
    {"deserialize_unit", Params::none},
    {"deserialize_unit_struct", Params::name},
    {"deserialize_seq", Params::none},
    {"deserialize_tuple", Params::len},
    {"deserialize_tuple_struct", Params::name_len},
    {"deserialize_map", Params::none},
    {"deserialize_struct", Params::name_list},
    {"deserialize_enum", Params::name_list},
    {"deserialize_identifier", Params::none},
    {"deserialize_ignored_any", Params::none},
};

// Joined to the prefix to give the names in the generated code, so `Key` becomes `__Key` when the
// prefix is `__`. The order must be that of Slot, since the name for slot `k` is `item_names[k -
// Key]`.
constexpr Str item_names[] = {
    "Key",      "KeyVisitor", "Slots",   "ContentSeed", "Unit",     "Fields",  "Early",
    "Visitor",  "Direct",     "known",   "unknown",     "absent",   "skip",    "Accepted",
    "ACCEPTED", "Buffered",   "Capture", "Replay",      "Elements", "Entries", "alloc",
    "later",    "D",          "A",       "E",           "V",        "T"};
// Compares the number of names with the run of slots. Two names swapped would pass it, so the
// order has to be kept by hand.
static_assert(sizeof item_names / sizeof item_names[0] == T - Key + 1, "one name per item slot");

}  // namespace tagged_deserialize_templates

// Works in two steps. First each hole gets its fill: a fixed word or string, or a splice, which is
// a lambda that writes its tokens when the hole is reached. The implementation itself is written
// only at the end, when `enclose` reaches the block and, through it, the nested splices. These
// share the cursors `at`, `at_field`, `at_slot`, `at_place` and `at_params` by reference, so a
// walk sets its cursor before it emits, and all the locals captured here must live until that call
// returns.
TokenStream generate_tagged_deserialize(const Input& input) {
  using namespace tagged_deserialize_templates;
  using tpl::Fill;
  const Tagging& tagging = input.tagging;
  const TokenStream& in = *input.tokens;
  // All item names take this one prefix, so the references between templates agree. Finding it
  // means reading the tokens of every field type, which is done once here.
  const String p = tagged::prefix(input);
  const bool adjacent_form = tagging.adjacent();
  // The loops index both arrays with the same `i`, so they stop at the shorter one.
  const std::size_t n = tagging.variants.size() < input.variants.size() ? tagging.variants.size()
                                                                        : input.variants.size();

  TokenStream ts;
  // An estimate of the output's size, in tokens and in bytes of text: a share per variant and per
  // field, a constant for the fixed templates, and what the table takes. For 3 variants with 4
  // fields in all, the tokens come to 360 + 480 + 2400 = 3240 before the table's own. More
  // templates or longer ones call for larger numbers here.
  ts.reserve(120 * n + 120 * tagging.fields.size() + 2400 + discriminant_table::entries(input),
             6 * emit::variant_text(input) + 4096 + discriminant_table::text_bytes(input));
  Fill fills[slot_count];
  fills[ident] = tpl::copy(ts, input.ident);
  fills[repr] = tpl::copy(ts, input.repr);
  fills[name] = Fill::string(input.ident.text);
  String expecting_text = "enum ";
  expecting_text += input.ident.text;
  fills[expecting] = Fill::string(expecting_text);
  fills[tag] = Fill::string(tagging.tag);
  fills[content] = Fill::string(tagging.content);
  for (int k = Key; k <= T; ++k) fills[k] = tagged::named(ts, p, item_names[k - Key]);
  // Without a fallback this entry stays unset. That is sound only because the two texts that
  // contain `#fallback` are then not chosen.
  if (input.fallback_variant) fills[fallback] = tpl::copy(ts, input.fallback_variant->ident);
  const auto zero_literal = [](TokenStream& out) { tagged::decimal(out, 0); };
  const auto one_literal = [](TokenStream& out) { tagged::decimal(out, 1); };
  fills[zero] = Fill::splice(zero_literal);
  fills[one] = Fill::splice(one_literal);

  // The variant, field and slot the splices below are at.
  std::size_t at = 0;
  // A walk over a variant's fields sets both this and `at_slot`, since a field knows its slot. A
  // walk over the slots sets this to the first field of the slot, which then stands for the name
  // and type of all the fields that share it.
  std::uint32_t at_field = 0;
  std::uint32_t at_slot = 0;
  // Slot 3 is `__f3` as a struct field or local and `F3` as a key. Both come from the same cursor,
  // so a key's arm cannot fill another field's slot.
  const auto slot_ident = [&](TokenStream& out) { tagged::numbered(out, "__f", at_slot); };
  const auto key_ident = [&](TokenStream& out) { tagged::numbered(out, "F", at_slot); };
  const auto type_of = [&](TokenStream& out) { tagged::field_type(out, input, at_field); };
  // Reads the field's name token, so it suits named fields only: a tuple field has `no_index`
  // there. The templates with `#fname` are emitted for slots and for struct variants.
  const auto fname_of = [&](TokenStream& out) {
    out.string_literal(in.text(tagging.fields[at_field].name));
  };
  // `tagging.fields` holds the fields of all variants in one array, so the position in the variant
  // is the distance from its first field: field 5 of a variant that begins at 4 is its member 1.
  const auto member_of = [&](TokenStream& out) {
    tagged::member(out, input, at_field, at_field - tagging.variants[at].fields_begin);
  };
  // The internal form's sequence starts with the tag, the adjacent form's content with the first
  // field. Field 5 of a variant that begins at 4 therefore has the `#index` 2 in the internal form
  // and 1 in the adjacent one.
  const std::size_t first_index = adjacent_form ? 0 : 1;
  const auto index_of = [&](TokenStream& out) {
    tagged::decimal(out, at_field - tagging.variants[at].fields_begin + first_index);
  };
  const auto count_of = [&](TokenStream& out) {
    tagged::decimal(out, tagging.variants[at].fields_end - tagging.variants[at].fields_begin);
  };
  fills[slot] = Fill::splice(slot_ident);
  fills[key] = Fill::splice(key_ident);
  fills[type] = Fill::splice(type_of);
  fills[fname] = Fill::splice(fname_of);
  fills[member] = Fill::splice(member_of);
  fills[index] = Fill::splice(index_of);
  fills[count] = Fill::splice(count_of);

  const tpl::Naming naming{variant, constant, discriminant_table::deserialize_prefix};
  // Moves everything that depends on the variant to variant `i` at once: the three fills
  // `#variant`, `#constant` and `#vname`, and through `at` the splices for members, counts and
  // descriptions. It has to run before the variant's template is emitted, or the text would carry
  // the names of the one before.
  const auto set_variant = [&](TokenStream& out, std::size_t i) {
    at = i;
    naming.fill(out, input.variants[i].ident, fills);
    fills[vname] = Fill::string(input.variants[i].ident.text);
  };
  // Worded for struct and tuple variants: a payload that is not a tuple is called a struct
  // variant, so a template with `#described` must not be emitted for a unit or newtype variant.
  // The text depends on `at` and is built anew for each hole.
  const auto described_of = [&](TokenStream& out) {
    const TaggedVariant& v = tagging.variants[at];
    String text = v.payload == Payload::tuple ? "tuple variant " : "struct variant ";
    text += input.ident.text;
    text += "::";
    text += input.variants[at].ident.text;
    if (v.payload == Payload::tuple) {
      text += " with ";
      append_decimal(text, static_cast<unsigned long long>(v.fields_end - v.fields_begin));
      text += " elements";
    }
    out.string_literal(text);
  };
  fills[described] = Fill::splice(described_of);
  // `each` once per variant (`only` picks them), once per field of the
  // current variant, once per slot.
  const auto per_variant = [&](TokenStream& out, const tpl::Bound& each, auto only) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!only(tagging.variants[i].payload)) continue;
      set_variant(out, i);
      each.emit(out, fills);
    }
  };
  const auto any = [](Payload) { return true; };
  // Relies on `at`, so it belongs inside a template that is being emitted for a variant. An empty
  // range of fields writes nothing, which leaves the empty braces of a unit variant. Afterwards
  // `at_field` is one past the variant's last field and has to be set again before it is used.
  const auto per_field = [&](TokenStream& out, const tpl::Bound& each) {
    const TaggedVariant& v = tagging.variants[at];
    for (at_field = v.fields_begin; at_field < v.fields_end; ++at_field) {
      at_slot = tagging.fields[at_field].slot;
      each.emit(out, fills);
    }
  };
  // Declarations, initialisers, keys and read arms all come from this walk, so their numbers
  // agree. Fields of the same name in several variants are met once, through their shared slot.
  const auto per_slot = [&](TokenStream& out, const tpl::Bound& each) {
    for (at_slot = 0; at_slot < tagging.slots.size(); ++at_slot) {
      at_field = tagging.slots[at_slot];
      each.emit(out, fills);
    }
  };

  // Alternatives joined by `|`: the first `first`, the rest `next`.
  const tpl::Bound each_first_tag(ts, variant_tag);
  const tpl::Bound each_next_tag(ts, next_variant_tag);
  // Takes in all the variants, a fallback too. The fallback's own discriminant therefore counts as
  // known and goes through its normal arm, and only other numbers take the unknown path.
  const auto all_variant_tags = [&](TokenStream& out) {
    for (std::size_t i = 0; i < n; ++i) {
      set_variant(out, i);
      (i == 0 ? each_first_tag : each_next_tag).emit(out, fills);
    }
  };
  fills[variants] = Fill::splice(all_variant_tags);
  // Writes the guard of a read arm. The fields of one name are chained through `next` from the
  // slot's first field, and for a name used by variants 0 and 2 this gives both tags with one bar
  // between them. `previous` serves twice: it leaves out a variant met twice in a row, and while
  // it is still `no_index` it marks the first alternative.
  const auto owners_of_slot = [&](TokenStream& out) {
    // set_variant moves `at`, so it is put back after the walk. The variant's fills stay on the
    // last owner, which does no harm because the read arm around this splice uses none of them.
    const std::size_t keep_at = at;
    std::uint32_t previous = no_index;
    for (std::uint32_t f = tagging.slots[at_slot]; f != no_index; f = tagging.fields[f].next) {
      const std::uint32_t owner = tagging.fields[f].variant;
      if (owner == previous || owner >= n) continue;
      set_variant(out, owner);
      (previous == no_index ? each_first_tag : each_next_tag).emit(out, fills);
      previous = owner;
    }
    at = keep_at;
  };
  fills[owners] = Fill::splice(owners_of_slot);

  // The mismatch, worded as Deserialize_repr words it.
  const tpl::Bound each_accepted(ts, accepted_tag);
  const auto all_accepted = [&](TokenStream& out) { per_variant(out, each_accepted, any); };
  fills[accepted] = Fill::splice(all_accepted);
  // The wording depends on the number of variants. With discriminants 1 and 2, a tag of 7 gives
  // "invalid value: 7, expected 1 or 2"; with 1, 2 and 3 it gives "invalid value: 7, expected one
  // of: 1, 2, 3". A single variant uses no separator.
  fills[message] = Fill::string(n == 1   ? "invalid value: {}, expected {}"
                                : n == 2 ? "invalid value: {}, expected {}"
                                         : "invalid value: {}, expected one of: {}");
  fills[separator] = Fill::string(n == 2 ? " or " : ", ");
  // Chosen once for the whole enum. `#unknown` is generated even with a fallback, because the
  // closing arms of the matches on the tag still name it.
  const tpl::Bound unknown_in_map(ts, input.fallback_variant ? fallback_map : error_map);
  const tpl::Bound unknown_in_seq(ts, input.fallback_variant ? fallback_seq : error_seq);
  const auto on_map = [&](TokenStream& out) { unknown_in_map.emit(out, fills); };
  const auto on_seq = [&](TokenStream& out) { unknown_in_seq.emit(out, fills); };
  fills[on_unknown_map] = Fill::splice(on_map);
  fills[on_unknown_seq] = Fill::splice(on_seq);

  // The keys: the tag, the content, one per slot.
  const tpl::Bound each_key(ts, key_variant);
  const tpl::Bound each_key_arm(ts, key_arm);
  // For an adjacent enum with two slots this writes `Tag, Content, F0, F1,`, and the template adds
  // `Other` after it. Each entry brings its own comma, so the list stays correct without any slot.
  const auto all_keys = [&](TokenStream& out) {
    out.ident("Tag");
    out.punct(',');
    if (adjacent_form) {
      out.ident("Content");
      out.punct(',');
    }
    per_slot(out, each_key);
  };
  // Must cover the same keys as `all_keys`. With the tag `kind` and a first field `id`, an
  // internal enum gets `"kind" => __Key::Tag, "id" => __Key::F0,`. The token of `fills[Key]` is
  // pushed as it is, so the arms name the enum with the same prefix as its declaration.
  const auto all_key_arms = [&](TokenStream& out) {
    out.string_literal(tagging.tag);
    out.op("=>");
    out.push(fills[Key].token);
    out.op("::");
    out.ident("Tag");
    out.punct(',');
    if (adjacent_form) {
      out.string_literal(tagging.content);
      out.op("=>");
      out.push(fills[Key].token);
      out.op("::");
      out.ident("Content");
      out.punct(',');
    }
    per_slot(out, each_key_arm);
  };
  fills[keys] = Fill::splice(all_keys);
  fills[key_arms] = Fill::splice(all_key_arms);

  // The slots.
  const tpl::Bound each_slot_decl(ts, slot_decl);
  const tpl::Bound each_slot_init(ts, slot_init);
  const tpl::Bound each_read_arm(ts, read_arm);
  // The places: `#place` and `#type` of place `at_place`.
  std::uint32_t at_place = 0;
  // The places are numbered apart from the slots, `__p0` beside `__f0`, because both can stand in
  // one `#Slots`: the fields of the struct variants and the elements of the tuple variants.
  const auto place_ident = [&](TokenStream& out) { tagged::numbered(out, "__p", at_place); };
  fills[place] = Fill::splice(place_ident);
  const auto after_literal = [&](TokenStream& out) { tagged::decimal(out, at_place + 1); };
  fills[after] = Fill::splice(after_literal);
  // For each position `tagging.places` gives a field, and its type stands for that position in the
  // tuple variants. This walk is for declaring and reading the places; taking them for one variant
  // goes by that variant's own fields.
  const auto per_place = [&](TokenStream& out, const tpl::Bound& each) {
    for (at_place = 0; at_place < tagging.places.size(); ++at_place) {
      at_field = tagging.places[at_place];
      each.emit(out, fills);
    }
  };
  const tpl::Bound each_place_decl(ts, place_decl);
  const tpl::Bound each_place_init(ts, place_init);
  const tpl::Bound each_place_read(ts, place_read);
  // A tuple before the tag is read by place when the tuple variants agree
  // on the types there.
  bool placed = false;
  // Agreement on the types is not enough, there must also be a tuple variant. Without one,
  // `#Slots` gets no `__by_place`, `#Early` gets no `visit_seq`, and the unit and struct variants
  // use the arms that do not look at the flag.
  for (std::size_t i = 0; i < n; ++i) {
    placed = placed || (tagging.by_place && tagging.variants[i].payload == Payload::tuple);
  }
  // Content before the tag that no slot can take (a newtype's, a tuple's
  // whose places differ) is held as read and replayed after it.
  bool buffered = false;
  // The condition on the form ends the loop at once for the internal form, which has no content
  // key whose value could be held back. In the adjacent form a single such variant switches the
  // whole enum to buffering, since the tag that would tell them apart has not been read.
  for (std::size_t i = 0; adjacent_form && i < n; ++i) {
    const Payload payload = tagging.variants[i].payload;
    buffered =
        buffered || payload == Payload::newtype || (payload == Payload::tuple && !tagging.by_place);
  }
  // Fields of one name with different types rule out the slots as well, because a slot has one
  // type and would refuse the other variant's value.
  buffered = buffered || tagging.names_differ;
  const tpl::Bound by_place_field(ts, by_place_decl);
  const tpl::Bound by_place_value(ts, by_place_init);
  // The flag is written under the same condition here, in the initialisers and in the early
  // `visit_seq`. If one of them differed, the generated struct, its literal and its use would no
  // longer agree.
  const auto all_slot_decls = [&](TokenStream& out) {
    per_slot(out, each_slot_decl);
    per_place(out, each_place_decl);
    if (placed) by_place_field.emit(out, fills);
  };
  const auto all_slot_inits = [&](TokenStream& out) {
    per_slot(out, each_slot_init);
    per_place(out, each_place_init);
    if (placed) by_place_value.emit(out, fills);
  };
  const tpl::Bound early_seq_visit(ts, early_seq_fn);
  const auto all_place_reads = [&](TokenStream& out) { per_place(out, each_place_read); };
  fills[place_reads] = Fill::splice(all_place_reads);
  const auto early_seq_if_placed = [&](TokenStream& out) {
    if (placed) early_seq_visit.emit(out, fills);
  };
  fills[early_seq] = Fill::splice(early_seq_if_placed);
  // The text tells what `#Early` can take. A sequence is among it only when `placed` gives the
  // visitor its `visit_seq`.
  fills[early_expecting] = Fill::string(placed ? "the fields of a struct or tuple variant, or null"
                                               : "the fields of a struct variant, or null");
  const auto all_read_arms = [&](TokenStream& out) { per_slot(out, each_read_arm); };
  fills[slot_decls] = Fill::splice(all_slot_decls);
  fills[slot_inits] = Fill::splice(all_slot_inits);
  fills[read_arms] = Fill::splice(all_read_arms);

  // Building a variant from the slots, or from a sequence.
  const tpl::Bound each_take(ts, take);
  const tpl::Bound each_element(ts, element_read);
  const auto all_takes = [&](TokenStream& out) { per_field(out, each_take); };
  const auto all_elements = [&](TokenStream& out) { per_field(out, each_element); };
  fills[takes] = Fill::splice(all_takes);
  fills[elements] = Fill::splice(all_elements);
  const tpl::Bound each_build_arm(ts, build_arm);
  const tpl::Bound each_build_tuple(ts, build_tuple);
  const tpl::Bound each_place_take(ts, place_take);
  const tpl::Bound each_longer(ts, longer);
  // The place comes from the field's position in the variant, so member 1 takes `__p1`.
  // `per_place` would not do here: it walks all the places, also those past a shorter variant's
  // end, and sets `at_field` to another variant's field.
  const auto all_place_takes = [&](TokenStream& out) {
    const TaggedVariant& v = tagging.variants[at];
    for (at_field = v.fields_begin; at_field < v.fields_end; ++at_field) {
      at_place = at_field - v.fields_begin;
      each_place_take.emit(out, fills);
    }
  };
  // `at_place` becomes the number of the variant's elements, which is the place just after its
  // last one, and `#after` is one more. With three places, a variant of two sets 2 and tests
  // `__p2`; a variant of three sets 3 and writes no check, as no place is left.
  const auto too_long_check = [&](TokenStream& out) {
    const TaggedVariant& v = tagging.variants[at];
    at_place = v.fields_end - v.fields_begin;
    if (at_place < tagging.places.size()) each_longer.emit(out, fills);
  };
  fills[place_takes] = Fill::splice(all_place_takes);
  fills[too_long] = Fill::splice(too_long_check);
  const tpl::Bound each_build_unit(ts, placed ? build_unit_placed : build_unit);
  const tpl::Bound each_build_placed(ts, build_struct_placed);
  const tpl::Bound read_by_place(ts, struct_by_place);
  const tpl::Bound refused_by_place(ts, struct_refused);
  const auto struct_by_place_or_refused = [&](TokenStream& out) {
    (tagging.variants[at].fits_places ? read_by_place : refused_by_place).emit(out, fills);
  };
  fills[by_place] = Fill::splice(struct_by_place_or_refused);
  // The order of the tests matters. A unit variant of the adjacent form has to refuse a map, so it
  // is picked out before the plain arm, which would build it. A struct variant tests `__by_place`
  // only when that field exists. A newtype variant gets no arm: in the adjacent form it sets
  // `buffered`, and `#Slots` is then not written.
  const auto all_build_arms = [&](TokenStream& out) {
    for (std::size_t i = 0; i < n; ++i) {
      const Payload payload = tagging.variants[i].payload;
      set_variant(out, i);
      if (adjacent_form && payload == Payload::unit) {
        each_build_unit.emit(out, fills);
      } else if (placed && payload == Payload::named) {
        each_build_placed.emit(out, fills);
      } else if (payload == Payload::named || payload == Payload::unit) {
        each_build_arm.emit(out, fills);
      } else if (payload == Payload::tuple) {
        each_build_tuple.emit(out, fills);
      }
    }
  };
  fills[build_arms] = Fill::splice(all_build_arms);
  // A struct or tuple variant: its content is a map or a sequence.
  const auto has_fields = [](Payload payload) {
    return payload == Payload::named || payload == Payload::tuple;
  };
  const tpl::Bound each_seq_arm(ts, seq_arm);
  const auto all_seq_arms = [&](TokenStream& out) {
    // The adjacent form reads a unit variant's tag alone (`#unit_arm`), and
    // a newtype's content through its own type.
    per_variant(out, each_seq_arm,
                [&](Payload payload) { return adjacent_form ? has_fields(payload) : true; });
  };
  fills[seq_arms] = Fill::splice(all_seq_arms);
  const tpl::Bound each_expecting_arm(ts, expecting_arm);
  const auto all_expecting_arms = [&](TokenStream& out) {
    per_variant(out, each_expecting_arm, has_fields);
  };
  fills[expecting_arms] = Fill::splice(all_expecting_arms);
  const tpl::Bound each_null_refused(ts, null_refused);
  // A unit variant is left out because null is its proper content: `null` of `#Early` has the
  // `#absent_arms` for it. Each tag thus has one arm there.
  const auto all_null_arms = [&](TokenStream& out) {
    per_variant(out, each_null_refused, has_fields);
  };
  fills[null_arms] = Fill::splice(all_null_arms);
  const tpl::Bound each_field_name(ts, field_name);
  // Lists the keys of the outer map. In the adjacent form these are the tag and the content, as
  // the fields lie a level below; in the internal form they are the tag and each field name once,
  // however many variants share it.
  const auto all_field_names = [&](TokenStream& out) {
    out.string_literal(tagging.tag);
    out.punct(',');
    if (adjacent_form) {
      out.string_literal(tagging.content);
      out.punct(',');
      return;
    }
    per_slot(out, each_field_name);
  };
  fills[field_names] = Fill::splice(all_field_names);

  const tpl::Bound skip_items(ts, skip_fn);
  const tpl::Bound the_visitor(ts, visitor_tpl);
  // The visitor's frame is the same for both forms, and these three parts are what differs: a map
  // that starts with the tag, any other map, and the rest of a sequence. The three must be of the
  // same form, because they rely on items that only that form generates, such as `#ContentSeed`.
  const tpl::Bound first_part(ts, adjacent_form ? adjacent_first : internal_first);
  const tpl::Bound later_part(ts, adjacent_form ? adjacent_later : internal_later);
  const tpl::Bound seq_part(ts, adjacent_form ? adjacent_seq : internal_seq);
  const auto visitor_items = [&](TokenStream& out) { the_visitor.emit(out, fills); };
  const auto tag_first_part = [&](TokenStream& out) { first_part.emit(out, fills); };
  const auto tag_later_part = [&](TokenStream& out) { later_part.emit(out, fills); };
  const auto seq_rest_part = [&](TokenStream& out) { seq_part.emit(out, fills); };
  fills[visitor] = Fill::splice(visitor_items);
  fills[tag_first] = Fill::splice(tag_first_part);
  fills[tag_later] = Fill::splice(tag_later_part);
  fills[seq_rest] = Fill::splice(seq_rest_part);
  const tpl::Bound adjacent_form_items(ts, adjacent_items);
  const tpl::Bound each_unit_seq_arm(ts, unit_seq_arm);
  const tpl::Bound each_absent_arm(ts, absent_arm);
  const tpl::Bound each_content_struct(ts, content_struct);
  const tpl::Bound each_content_tuple(ts, content_tuple);
  const tpl::Bound each_content_newtype(ts, content_newtype);
  const tpl::Bound each_content_unit(ts, content_unit);
  const auto is_unit = [](Payload payload) { return payload == Payload::unit; };
  const auto all_unit_arms = [&](TokenStream& out) {
    per_variant(out, each_unit_seq_arm, is_unit);
  };
  const auto all_absent_arms = [&](TokenStream& out) {
    per_variant(out, each_absent_arm, is_unit);
  };
  fills[unit_arm] = Fill::splice(all_unit_arms);
  fills[absent_arms] = Fill::splice(all_absent_arms);
  // Lists the fields of the variant at hand only, in contrast to `all_field_names`, which is for
  // the whole enum.
  const auto all_variant_fields = [&](TokenStream& out) { per_field(out, each_field_name); };
  fills[variant_fields] = Fill::splice(all_variant_fields);
  // Each kind of payload has its arm, so the closing arm in `#ContentSeed` is not needed for a
  // known tag. Buffered content goes through these arms too, by way of `#Replay`, which is how
  // content before the tag is held to the same rules as content after it.
  const auto all_content_arms = [&](TokenStream& out) {
    for (std::size_t i = 0; i < n; ++i) {
      const TaggedVariant& v = tagging.variants[i];
      set_variant(out, i);
      switch (v.payload) {
        case Payload::named:
          each_content_struct.emit(out, fills);
          break;
        case Payload::tuple:
          each_content_tuple.emit(out, fills);
          break;
        case Payload::newtype:
          // This arm is emitted without `per_field`, so the cursor that `#type` reads has to be
          // set by hand, to the one field of the newtype.
          at_field = v.fields_begin;
          each_content_newtype.emit(out, fills);
          break;
        case Payload::unit:
          each_content_unit.emit(out, fills);
          break;
      }
    }
  };
  fills[content_arms] = Fill::splice(all_content_arms);

  // Reading a variant's fields with its tag known.
  const tpl::Bound direct(ts, direct_items_tpl);
  const tpl::Bound each_direct_arm(ts, direct_arm);
  const tpl::Bound each_local(ts, local);
  const tpl::Bound each_local_arm(ts, local_arm);
  const tpl::Bound each_local_take(ts, local_take);
  const tpl::Bound second_tag(ts, second_tag_tpl);
  const tpl::Bound other_map(ts, other_map_tpl);
  const tpl::Bound other_tag(ts, other_tag_tpl);
  // A direct arm walks the same fields three times: to declare the locals, to fill them and to
  // take them. `at` stays on the arm's variant throughout, so each walk begins again at its first
  // field and gives the same slot numbers.
  const auto all_locals = [&](TokenStream& out) { per_field(out, each_local); };
  const auto all_local_arms = [&](TokenStream& out) { per_field(out, each_local_arm); };
  const auto all_local_takes = [&](TokenStream& out) { per_field(out, each_local_take); };
  // The adjacent form's `#Direct` reads the map inside the content, one level below the tag, so
  // there is no second tag to refuse there and the hole is left empty.
  const auto tag_refused = [&](TokenStream& out) {
    if (!adjacent_form) second_tag.emit(out, fills);
  };
  const auto other_tags = [&](TokenStream& out) {
    (adjacent_form ? other_map : other_tag).emit(out, fills);
  };
  const tpl::Bound each_map_refused(ts, map_refused);
  // Two walks, one for the variants that read a map and one for the adjacent form's tuples, which
  // refuse it. A unit variant counts as read from a map only in the internal form, where its map
  // still holds whatever stands beside the tag. No variant is picked by both walks, so no tag gets
  // two arms.
  const auto all_direct_arms = [&](TokenStream& out) {
    per_variant(out, each_direct_arm, [&](Payload payload) {
      return payload == Payload::named || (!adjacent_form && payload == Payload::unit);
    });
    per_variant(out, each_map_refused,
                [&](Payload payload) { return adjacent_form && payload == Payload::tuple; });
  };
  fills[locals] = Fill::splice(all_locals);
  fills[local_arms] = Fill::splice(all_local_arms);
  fills[local_takes] = Fill::splice(all_local_takes);
  fills[tag_arm] = Fill::splice(tag_refused);
  fills[direct_other] = Fill::splice(other_tags);
  fills[direct_arms] = Fill::splice(all_direct_arms);
  const tpl::Bound slot_items(ts, slots_items_tpl);
  // `buffered` decides this choice and whether `#Slots` is written, and the two must go together:
  // `early_slots` names `#Slots`, while `early_buffer` holds the content itself and replays it
  // through `#ContentSeed`.
  const tpl::Bound early_items_of_form(ts, buffered ? early_buffer : early_slots);
  const tpl::Bound tag_after_content(ts, tag_after_tpl);
  const auto slots_unless_buffered = [&](TokenStream& out) {
    if (!buffered) slot_items.emit(out, fills);
  };
  const auto the_early_items = [&](TokenStream& out) { early_items_of_form.emit(out, fills); };
  // Both early templates contain this loop, so the keys after the content are treated alike
  // whether it went into slots or was held. The loop reads the tag through `#tag_key_arm`, as
  // `#later` does, so an unknown tag after the content gives the same error or fallback.
  const auto the_tag_after = [&](TokenStream& out) { tag_after_content.emit(out, fills); };
  fills[slots_items] = Fill::splice(slots_unless_buffered);
  fills[early_items] = Fill::splice(the_early_items);
  fills[tag_after] = Fill::splice(the_tag_after);
  const tpl::Bound tag_key_arm_content(ts, tag_key_arm_tpl);
  const auto the_tag_key_arm = [&](TokenStream& out) { tag_key_arm_content.emit(out, fills); };
  fills[tag_key_arm] = Fill::splice(the_tag_key_arm);
  const tpl::Bound each_forward(ts, forward_method);
  // In the order of Params without its `none`, which writes nothing. `Params::name` has the value
  // 1 and finds its text at index 0.
  const tpl::Bound params_of[] = {tpl::Bound(ts, name_param), tpl::Bound(ts, len_param),
                                  tpl::Bound(ts, name_len_params),
                                  tpl::Bound(ts, name_list_params)};
  Params at_params = Params::none;
  const auto the_params = [&](TokenStream& out) {
    if (at_params != Params::none) params_of[static_cast<int>(at_params) - 1].emit(out, fills);
  };
  fills[params] = Fill::splice(the_params);
  // The method's name and kind are set before each emission, because `#params` is worked out only
  // while the template is written. `deserialize_tuple` has the kind `len` and so gets `_: usize,`
  // between `self` and the visitor.
  const auto all_forwarded = [&](TokenStream& out) {
    for (const Forwarded& f : forwarded_methods) {
      fills[method] = tpl::word(out, f.method);
      at_params = f.params;
      each_forward.emit(out, fills);
    }
  };
  fills[forwarded] = Fill::splice(all_forwarded);
  // `#skip` is called by the fallback's map text alone, so it is written only for an enum with a
  // fallback. The adjacent items contain the visitor at their end; for the internal form the
  // visitor is all that is needed after `#Direct`.
  const auto form_items = [&](TokenStream& out) {
    direct.emit(out, fills);
    if (input.fallback_variant) skip_items.emit(out, fills);
    (adjacent_form ? adjacent_form_items : the_visitor).emit(out, fills);
  };
  fills[items] = Fill::splice(form_items);

  // The root of the emission: the other splices are reached from the holes of `block`, directly or
  // through one another. It runs when `enclose` comes to the `impl` fill, so all of `fills` must
  // be set by then.
  const auto whole = [&](TokenStream& out) { tpl::Bound(out, block).emit(out, fills); };
  Fill table_fills[parts::slot_count];
  table_fills[parts::ident] = fills[ident];
  table_fills[parts::repr] = fills[repr];
  table_fills[parts::impl] = Fill::splice(whole);
  // The attributes go into the stream first, which puts them before the `const _` item that
  // `enclose` writes next.
  emit::impl_attrs(ts, input);
  // The prefix must be the one given to `naming`: the table declares the constants under it, and
  // each `#constant` in the templates refers to them by it.
  discriminant_table::enclose(ts, input, table_fills, discriminant_table::deserialize_prefix);
  return ts;
}

}  // namespace quarn_repr
