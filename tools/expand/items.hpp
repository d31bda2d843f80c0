// The items of Rust source, found from its token trees without parsing Rust:
// where each item starts and ends, and what the tool needs of it: the
// plug-in's derives that its `#[derive(...)]` names, its name, and for a
// module its `#[path]` and its body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// Where the derives read a word of `#[quarn(...)]`.
enum class WordPlace : std::uint8_t { variant, item };

struct QuarnWord {
  std::string_view name;
  WordPlace place;
  bool bare;  // read only as the word alone: `other`, not `other = ..` or `other(..)`
};

// The words of a `#[quarn(...)]` attribute that a derive reads and where it
// reads them; the tool warns about any other word, and about these where
// the derives pass over them. --help lists them.
inline constexpr QuarnWord quarn_words[] = {
    {"other", WordPlace::variant, true},        {"alternatives", WordPlace::variant, false},
    {"rename", WordPlace::variant, false},      {"rename_all", WordPlace::item, false},
    {"human_readable", WordPlace::item, false}, {"tag", WordPlace::item, false},
    {"content", WordPlace::item, false},
};

const QuarnWord* quarn_word(std::string_view name);

// A `quarn` attribute, or a word in one, that every derive passes over.
struct WordWarning {
  enum Fault : std::uint8_t {
    unknown,     // no derive knows the word; `word` is the known one it may be meant for
    misplaced,   // a known word on the enum that belongs on a variant, or the reverse
    form,        // a bare word with a value or a list
    not_a_list,  // `#[quarn]` or `#[quarn = ...]`
  };
  Fault fault = unknown;
  std::uint32_t first = 0;  // the tokens marked
  std::uint32_t last = 0;
  std::string written;  // the word's path as written, `human-readable`
  const QuarnWord* word = nullptr;
};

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
  stray,  // tokens that cannot start an item, and what rustc says of them
};

// A `#[path = "..."]` of a module, or one that a `#[cfg_attr(..., path =
// "...")]` may give it.
struct PathAttribute {
  std::uint32_t first = 0;           // what an error about it marks: the attribute,
  std::uint32_t last = 0;            // or the `path = ...` inside a cfg_attr
  std::uint32_t literal = no_index;  // the string literal; no_index when malformed
  bool conditional = false;          // from a cfg_attr, whose condition is not evaluated
};

// An error where an item should start, in rustc's words.
struct Stray {
  std::uint32_t first = 0;  // the tokens marked
  std::uint32_t last = 0;
  bool delimiter = false;  // `first` is a group: mark its opening delimiter only
  std::string message;
  std::string label;  // written after the carets
  std::vector<std::string> notes;
  std::vector<std::string> helps;
};

struct Item {
  ItemKind kind = ItemKind::other;
  std::uint32_t begin = 0;           // its first outer attribute, else `head`
  std::uint32_t head = 0;            // the first token after the attributes
  std::uint32_t end = 0;             // just past its last token
  std::uint32_t keyword = no_index;  // `struct`, `enum`, `union` or `mod`
  std::uint32_t name = no_index;
  std::uint32_t body = no_index;  // a module's brace group, when inline
  bool cfg = false;               // has a `#[cfg(...)]`, which the tool does not evaluate
  std::vector<NamedDerive> derives;
  std::vector<PathAttribute> paths;  // a module's, in source order
  std::vector<Stray> errors;         // a stray's
  // What every derive passes over in the `#[quarn(...)]` attributes of a
  // struct, enum or union or of its variants, in source order.
  std::vector<WordWarning> word_warnings;
  // The first `#[cfg]` or `#[cfg_attr]` on a variant (its `#` and its
  // brackets), which the tool does not evaluate; no_index for none.
  std::uint32_t variant_cfg = no_index;
  std::uint32_t variant_cfg_last = no_index;
};

// The items of `ts` from `begin` to `end` (a whole file or a brace group's
// contents), in order; inner attributes are skipped. Tokens that cannot
// start an item (a `;` after an item, a literal, an expression) make a stray
// with rustc's error; the scan goes on at the next token that can. An item
// ends at its brace group or at its `;`, the way the compiler splits items:
// a `use`, `const`, `static` or `type` item at its `;`, a macro invocation at
// its group (and the `;` after a parenthesised one), any other item at the
// first brace group outside `<...>` or at a `;`. Groups are skipped whole,
// so this reads each token of the level once and nothing inside the groups
// but attributes.
std::vector<Item> scan_items(const TokenStream& ts, std::uint32_t begin, std::uint32_t end);

}  // namespace quarn_repr::cli
