// What the core has in place of a feature that the build left out
// (toolchain/features.rs): the feature's entry points, which refuse the
// attribute that asks for it, once, at the attribute, naming the feature to
// turn on. Only the refusals are reached: the rest stand in for generators
// that no accepted input calls. With every feature, as CMake and the tool
// build the core, this file is empty.
//
// Each stub is defined by its qualified name, so that one whose declaration
// has changed does not compile (CMake compiles this file with every feature
// left out, in every build with tests).

#ifdef QUARN_REPR_WITHOUT_NAMES
#include "analysis/names.hpp"
#include "generate/names.hpp"

quarn_repr::Status quarn_repr::read_names(const DeriveInput& item, const TokenStream& ts, Input&) {
  Word human_readable;
  Word rename_all;
  bool names = false;
  QUARN_TRY(read_mode(item, ts, human_readable, rename_all, names));
  if (!names) return Ok{};
  const Str message[] = {"`human_readable = \"names\"` needs the `names` feature of quarn_repr"};
  return failure(human_readable.start, human_readable.end, message, 1);
}

// Input::names stays empty, so the derives never hand over to these.
quarn_repr::TokenStream quarn_repr::generate_names_deserialize(const Input&) {
  return TokenStream();
}
void quarn_repr::names_mode::name_first(TokenStream&, const Input&,
                                        const tpl::Fill (&)[parts::slot_count]) {}
std::size_t quarn_repr::names_mode::entries(const Input&) { return 0; }
std::size_t quarn_repr::names_mode::text_bytes(const Input&) { return 0; }
#endif

#ifdef QUARN_REPR_WITHOUT_ALTERNATIVES
#include "analysis/alternatives.hpp"
#include "generate/alternatives.hpp"
#include "syntax/syntax.hpp"

quarn_repr::Status quarn_repr::read_alternatives(const TokenStream& ts, const MetaItem& item,
                                                 std::uint32_t, bool, Input&) {
  const SpanId start = ts[item.path.first].span;
  SpanId end = start;
  if (item.shape == MetaShape::list) end = ts[item.path.first + 1].span;
  if (item.shape == MetaShape::name_value) end = ts[item.value].span;
  const Str message[] = {"`alternatives` needs the `alternatives` feature of quarn_repr"};
  return failure(start, end, message, 1);
}

// Input::alternatives stays empty: nothing to check, and no generator
// writes an alternative.
quarn_repr::Status quarn_repr::check_alternatives(const TokenStream&, Input&) { return Ok{}; }
std::size_t quarn_repr::alternatives::entries(const Input&) { return 0; }
std::size_t quarn_repr::alternatives::text_bytes(const Input&) { return 0; }
void quarn_repr::alternatives::arms(TokenStream&, const Input&, const tpl::Bound&, tpl::Fill*,
                                    std::size_t, std::size_t) {}
void quarn_repr::alternatives::checks(TokenStream&, const Input&, const tpl::Fill&, Str) {}
quarn_repr::String quarn_repr::alternatives::mismatch_message(const Input&) { return String(); }
void quarn_repr::alternatives::listed(TokenStream&, const Input&, const tpl::Bound&, tpl::Fill*,
                                      const tpl::Naming&, std::size_t) {}
#endif

#ifdef QUARN_REPR_WITHOUT_TAGGED
#include "analysis/parse.hpp"
#include "analysis/tagged.hpp"
#include "generate/generate.hpp"
#include "syntax/syntax.hpp"

// The enum's `tag` or `content`, in a `quarn` attribute that reads as meta
// items (any other is not read, as without the feature before it existed).
quarn_repr::Status quarn_repr::read_tagging(const DeriveInput& item, const TokenStream& ts,
                                            Tagging&) {
  for (std::uint32_t i = 0; i < item.item_attrs; ++i) {
    const Attribute& attr = item.attrs[i];
    if (!path_is(ts, attr.path, "quarn")) continue;
    Result<Meta> meta = parse_meta(attr);
    if (!meta) continue;
    const MetaItem& root = meta->items.front();
    if (root.shape != MetaShape::list) continue;
    for (std::uint32_t k = 1; k < root.subtree_end; k = meta->items[k].subtree_end) {
      const MetaItem& nested = meta->items[k];
      if (nested.shape == MetaShape::literal) continue;
      const bool tag = path_is(ts, nested.path, "tag");
      if (!tag && !path_is(ts, nested.path, "content")) continue;
      const SpanId at = ts[nested.path.first].span;
      const Str message[] = {tag ? "`tag`" : "`content`",
                             " needs the `tagged` feature of quarn_repr"};
      return failure(at, at, message, 2);
    }
  }
  return Ok{};
}

// Input::tagging stays off, so nothing reaches these.
quarn_repr::Status quarn_repr::describe_tagged(const DeriveInput&, const TokenStream&, Input&) {
  return Ok{};
}
quarn_repr::Status quarn_repr::check_conversion(const Input&, Str) { return Ok{}; }
quarn_repr::TokenStream quarn_repr::generate_tagged_serialize(const Input&) {
  return TokenStream();
}
quarn_repr::TokenStream quarn_repr::generate_tagged_deserialize(const Input&) {
  return TokenStream();
}
#endif
