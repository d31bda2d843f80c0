// The items of Rust source, found from its token trees without parsing Rust:
// where each item starts and ends, and what the tool needs of it: the
// plug-in's derives that its `#[derive(...)]` names, its name, and for a
// module its `#[path]` and its body.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "entry/derive.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::cli {

struct DeriveName {
  std::string_view name;    // the macro, `Serialize_repr`
  std::string_view option;  // its `--derive` value, `serialize`
  Derive derive;
};

// The plug-in's derives in the order they are declared.
inline constexpr DeriveName derive_names[] = {
    {"Serialize_repr", "serialize", Derive::serialize},
    {"Deserialize_repr", "deserialize", Derive::deserialize},
    {"Into_repr", "into", Derive::into},
    {"TryFrom_repr", "try_from", Derive::try_from},
};

const DeriveName& name_of(Derive derive);

// A derive of ours named in an item's `#[derive(...)]` (or in a
// `#[cfg_attr(..., derive(...))]`, whatever the condition): its path's first
// and last token.
struct NamedDerive {
  Derive derive;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

enum class ItemKind : std::uint8_t {
  data,    // struct, enum or union: what a derive takes
  module,  // `mod name;` or `mod name { ... }`
  other,
};

struct Item {
  ItemKind kind = ItemKind::other;
  std::uint32_t begin = 0;           // its first outer attribute, else `head`
  std::uint32_t head = 0;            // the first token after the attributes
  std::uint32_t end = 0;             // just past its last token
  std::uint32_t keyword = no_index;  // `struct`, `enum`, `union` or `mod`
  std::uint32_t name = no_index;
  std::uint32_t body = no_index;  // a module's brace group, when inline
  std::uint32_t path = no_index;  // the literal of a module's first `#[path = "..."]`
  bool cfg = false;               // has a `#[cfg(...)]`, which the tool does not evaluate
  std::vector<NamedDerive> derives;
};

// The items of `ts` from `begin` to `end` (a whole file or a brace group's
// contents), in order; inner attributes and stray `;` are skipped. An item
// ends at its brace group or at its `;`, the way the compiler splits items:
// a `use`, `const`, `static` or `type` item at its `;`, a macro invocation at
// its group (and the `;` after a parenthesised one), any other item at the
// first brace group outside `<...>` or at a `;`. Groups are skipped whole,
// so this reads each token of the level once and nothing inside the groups
// but attributes.
std::vector<Item> scan_items(const TokenStream& ts, std::uint32_t begin, std::uint32_t end);

}  // namespace quarn_repr::cli
