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
  slot_count
};
inline constexpr Str slots[slot_count] = {
    "ident",    "repr",          "variant",  "fallback", "s",         "d",
    "disc",     "discriminants", "consts",   "arms",     "catch_all", "message",
    "accepted", "value",         "previous", "offset",   "table",     "impl"};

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
