// What the generators share: the holes of their templates, one list with one
// meaning for each name, and the templates that more than one of them writes.
#pragma once

#include "base/str.hpp"
#include "generate/template.hpp"

namespace quarn_repr::parts {

// `#ident` the enum's name, `#repr` its repr type, `#variant` the variant at
// hand and `#fallback` the one marked `#[quarn(other)]`; `#s` and `#d` the
// serializer's and the deserializer's type parameter (`S`, `D`, or `__S`,
// `__D` when the enum has that name: the parameter would shadow it).
// `#disc` names the type whose associated constants are the variants'
// discriminants: the struct `discriminant` that a method declares
// (`__discriminant` when the enum has that name), or the discriminant table
// (generate/table.hpp). `#discriminants` is the method's declaration of that
// struct, `#consts` its constants or the table's, one per variant. `#arms`
// are a match's arms, one per variant, and `#catch_all` its last arm's value;
// `#message` and `#accepted` the mismatch error's text and its arguments.
// `#value` is a table constant's value; `#previous` the last variant before
// it with an `= expression` and `#offset` how many variants after that one it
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
// value it reports out of range and `#kind` the framework's word for it.
enum Slot {
  ident,
  repr,
  variant,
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
  slot_count
};
inline constexpr Str slots[slot_count] = {
    "ident",     "repr",       "variant",       "fallback",  "s",
    "d",         "disc",       "discriminants", "consts",    "arms",
    "catch_all", "message",    "accepted",      "value",     "previous",
    "offset",    "table",      "impl",          "checks",    "alternative_arms",
    "patterns",  "more",       "name",          "e",         "visitor",
    "name_arms", "names_list", "unknown_name",  "expecting", "visits",
    "visit",     "width",      "unexpected",    "kind"};

// The method's `#disc` struct and its `#consts`, `constant` once per variant.
extern tpl::Template discriminants_block;
extern tpl::Template constant;
// A match arm from a discriminant to its variant, in a fallible conversion.
extern tpl::Template arm;
// The arms from a variant to its discriminant when the fallback holds it:
// `table_arm` for each unit variant, `held_arm` for the fallback.
extern tpl::Template table_arm;
extern tpl::Template held_arm;

}  // namespace quarn_repr::parts
