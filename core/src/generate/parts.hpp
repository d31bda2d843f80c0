// What the generators share: the holes of their templates, one list with one
// meaning for each name, the templates that more than one of them writes, and
// the code that fills them.
#pragma once

#include "analysis/parse.hpp"
#include "base/str.hpp"
#include "generate/template.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::parts {

// `#ident` the enum's name, `#repr` its repr type, `#variant` the variant at
// hand and `#fallback` the one marked `#[quarn(other)]`; `#s` and `#d` the
// serializer's and the deserializer's type parameter (`S`, `D`, or `__S`,
// `__D` when the enum has that name: the parameter would shadow it).
// `#disc` names the type whose associated constants are the variants'
// discriminants: the struct `discriminant` that a method declares
// (`__discriminant` when the enum has that name), or, when the fallback holds
// a value, the enum itself, whose discriminant table (generate/table.hpp)
// holds them. `#constant` is the name of a variant's constant there: the
// variant's name in the method's struct, the derive's prefix then the name in
// the table. `#discriminants` is the method's declaration of that struct,
// `#consts` its constants or the table's, one per variant. `#arms` are a
// match's arms, one per variant, and `#catch_all` its last arm's value;
// `#message` and `#accepted` the mismatch error's text and its arguments.
// `#value` is a table constant's value; `#previous` the constant of the last
// variant before it with an `= expression` and `#offset` how many variants after that one it
// is; `#table` is the table's declaration and `#impl` the impl beside it.
// `#checks` and `#alternative_arms` are empty unless a variant has
// alternatives (generate/alternatives.hpp): then the compile-time checks
// that no alternative takes another variant's discriminant, and an arm per
// such variant, whose `#patterns` are its alternatives; `#more` is the text
// of a variant's alternatives in the mismatch message. Names mode
// (generate/names.cpp): `#name` a variant's name as a string, `#e` the
// error's type parameter, `#visitor` the visitor's name, `#name_arms` and
// `#names_list` the arms and list of the names, `#unknown_name` what an
// unknown name reads as, `#expecting` the visitor's text, `#visits` its
// number methods, each `#visit` of integer type `#width`, `#unexpected` the
// value it reports out of range and `#kind` the framework's word for it;
// `#by_name` is what Serialize_repr writes first, the name where people read
// the format, and is empty without the mode.
enum Slot {
  ident,
  repr,
  variant,
  constant,
  fallback,
  s,
  d,
  disc,
  discriminants,
  consts,
  arms,
  catch_all,
  message,
  accepted,
  value,
  previous,
  offset,
  table,
  impl,
  checks,
  alternative_arms,
  patterns,
  more,
  name,
  e,
  visitor,
  name_arms,
  names_list,
  unknown_name,
  expecting,
  visits,
  visit,
  width,
  unexpected,
  kind,
  by_name,
  slot_count
};
inline constexpr Str slots[slot_count] = {"ident",      "repr",         "variant",
                                          "constant",   "fallback",     "s",
                                          "d",          "disc",         "discriminants",
                                          "consts",     "arms",         "catch_all",
                                          "message",    "accepted",     "value",
                                          "previous",   "offset",       "table",
                                          "impl",       "checks",       "alternative_arms",
                                          "patterns",   "more",         "name",
                                          "e",          "visitor",      "name_arms",
                                          "names_list", "unknown_name", "expecting",
                                          "visits",     "visit",        "width",
                                          "unexpected", "kind",         "by_name"};

// The method's `#disc` struct and its `#consts`, `struct_constant` once per variant.
extern tpl::Template discriminants_block;
extern tpl::Template struct_constant;
// A match arm from a discriminant to its variant, in a fallible conversion.
extern tpl::Template arm;
// The arms from a variant to its discriminant when the fallback holds it:
// `table_arm` for each unit variant, `held_arm` for the fallback.
extern tpl::Template table_arm;
extern tpl::Template held_arm;
// A match arm from a variant's alternatives to the variant, in a fallible
// conversion.
extern tpl::Template alternative_arm;
// The fallback that does not hold the value, as a reader's result.
extern tpl::Template read_fallback;

// The holes `#variant` and `#constant` of a derive's loops over the
// variants: the table's constants are named with `prefix` (the derive's, from
// generate/table.hpp) when the fallback holds a value.
tpl::Naming naming(const Input& input, Str prefix);

// The impl `t` after the attributes the enum asks of it; when the fallback
// holds a value, as `#impl` beside the discriminant table (generate/table.hpp)
// whose constants' names begin with `prefix`.
void item(TokenStream& ts, const Input& input, tpl::Template& t, tpl::Fill (&fills)[slot_count],
          Str prefix);

// A reader's constants, one per variant, and the checks of the variants'
// alternatives: fills `#discriminants` (none when the fallback holds a value,
// `#disc` is then the table), its `#consts`, and `#checks`; then emits
// `rest`, a splice that must emit every use of them. `#ident`, `#repr` and
// `#disc` are filled by the caller, and `names` is the caller's `naming`.
void constants(TokenStream& ts, const Input& input, tpl::Fill (&fills)[slot_count],
               const tpl::Fill& rest, const tpl::Naming& names);

// The match from a number read to its variant, the same in every mode of
// Deserialize_repr: the `constants`, and `#arms`, `#alternative_arms` and
// `#catch_all` with the fallback or the mismatch error, whose `#message` and
// `#accepted` list the accepted values; then emits `rest` as `constants`
// does. A fallback's `#fallback` is filled by the caller too.
void number_to_variant(TokenStream& ts, const Input& input, tpl::Fill (&fills)[slot_count],
                       const tpl::Fill& rest, const tpl::Naming& names);

}  // namespace quarn_repr::parts
