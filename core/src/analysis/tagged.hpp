// The tagged forms: an enum with `#[quarn(tag = "..")]` (and `content`)
// is written as a map whose tag is the variant's discriminant. This part of
// the description is kept beside the variants, and filled only for such an
// enum: the derives of every other enum never touch it.
#pragma once

#include <cstdint>

#include "base/str.hpp"
#include "base/vec.hpp"
#include "tokens/result.hpp"
#include "tokens/span.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

struct DeriveInput;
struct Input;

enum class Payload : std::uint8_t { unit, named, tuple, newtype };

struct TaggedVariant {
  Payload payload = Payload::unit;
  // Its fields: a range of Tagging::fields.
  std::uint32_t fields_begin = 0;
  std::uint32_t fields_end = 0;
  // `= expression`: a range of the input's tokens, empty without one.
  std::uint32_t discriminant_begin = 0;
  std::uint32_t discriminant_end = 0;
  // A struct variant whose fields have the places' types, one by one: its
  // fields given as a sequence before the tag are read by place.
  bool fits_places = false;
};

struct TaggedField {
  std::uint32_t name = no_index;  // token index of a named field's name
  std::uint32_t type_begin = 0;   // the type: tokens [begin, end) of the input
  std::uint32_t type_end = 0;
  // A named field's slot: fields of one name across the variants share it
  // (and their type); an index into Tagging::slots.
  std::uint32_t slot = 0;
  std::uint32_t variant = 0;      // index in Tagging::variants
  std::uint32_t next = no_index;  // the next field of the same slot
};

struct Tagging {
  // The keys as they are written on the wire; `content` is empty for the
  // internal form.
  Str tag;
  Str content;
  bool on = false;
  Vec<TaggedVariant> variants;  // one per variant, in order
  Vec<TaggedField> fields;
  // Per slot, the index in `fields` of the first field of that name.
  Vec<std::uint32_t> slots;
  // The adjacent form's tuple variants, when every two agree on the type at
  // each place: per place, the index in `fields` of the first field there.
  // A tuple before the tag is then read into one slot per place.
  Vec<std::uint32_t> places;
  bool by_place = false;
  // The adjacent form's fields of one name with different types: no slot
  // per name can take them, so content before the tag is held.
  bool names_differ = false;

  bool adjacent() const { return !content.empty(); }
};

// Reads the enum's own `#[quarn(tag = "..", content = "..")]`. An enum
// without `tag` is left as it is: `tagging.on` stays false, and a
// `quarn` attribute that names neither word is not looked at.
Status read_tagging(const DeriveInput& item, const TokenStream& ts, Tagging& tagging);

// The variants' shapes and fields for a tagged enum, and the checks that
// only such an enum has; after the enum's other checks passed.
Status describe_tagged(const DeriveInput& item, const TokenStream& ts, Input& input);

// Into_repr and TryFrom_repr of a tagged enum: only when every variant is a
// unit variant (an enum with data has no one integer to convert to).
Status check_conversion(const Input& input, Str derive);

}  // namespace quarn_repr
