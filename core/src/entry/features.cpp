// What the core has in place of a feature that the build left out
// (toolchain/features.rs): the feature's entry points, which refuse the
// attribute that asks for it, once, at the attribute, naming the feature to
// turn on. Only the refusals are reached: the rest stand in for generators
// that no accepted input calls. With every feature, as CMake and the tool
// build the core, this file is empty.

#ifdef QUARN_REPR_WITHOUT_NAMES
#include "analysis/names.hpp"
#include "generate/names.hpp"

namespace quarn_repr {

Status read_names(const DeriveInput& item, const TokenStream& ts, Input&) {
  Word human_readable;
  Word rename_all;
  bool names = false;
  QUARN_TRY(read_mode(item, ts, human_readable, rename_all, names));
  if (!names) return Ok{};
  const Str message[] = {"`human_readable = \"names\"` needs the `names` feature of quarn_repr"};
  return failure(human_readable.start, human_readable.end, message, 1);
}

// Input::names stays empty, so the derives never hand over to these.
TokenStream generate_names_deserialize(const Input&) { return TokenStream(); }

namespace names_mode {

void name_first(TokenStream&, const Input&, const tpl::Fill (&)[parts::slot_count]) {}
std::size_t entries(const Input&) { return 0; }
std::size_t text_bytes(const Input&) { return 0; }

}  // namespace names_mode

}  // namespace quarn_repr
#endif

#ifdef QUARN_REPR_WITHOUT_ALTERNATIVES
#include "analysis/alternatives.hpp"
#include "generate/alternatives.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

Status read_alternatives(const TokenStream& ts, const MetaItem& item, std::uint32_t, bool, Input&) {
  const SpanId start = ts[item.path.first].span;
  SpanId end = start;
  if (item.shape == MetaShape::list) end = ts[item.path.first + 1].span;
  if (item.shape == MetaShape::name_value) end = ts[item.value].span;
  const Str message[] = {"`alternatives` needs the `alternatives` feature of quarn_repr"};
  return failure(start, end, message, 1);
}

// Input::alternatives stays empty: nothing to check, and no generator
// writes an alternative.
Status check_alternatives(const TokenStream&, Input&) { return Ok{}; }

namespace alternatives {

std::size_t entries(const Input&) { return 0; }
std::size_t text_bytes(const Input&) { return 0; }
void arms(TokenStream&, const Input&, const tpl::Bound&, tpl::Fill*, std::size_t, std::size_t) {}
void checks(TokenStream&, const Input&, const tpl::Fill&, Str) {}
String mismatch_message(const Input&) { return String(); }
void listed(TokenStream&, const Input&, const tpl::Bound&, tpl::Fill*, const tpl::Naming&,
            std::size_t) {}

}  // namespace alternatives
}  // namespace quarn_repr
#endif

#ifdef QUARN_REPR_WITHOUT_TAGGED
#include "analysis/parse.hpp"
#include "analysis/tagged.hpp"
#include "generate/generate.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

// The enum's `tag` or `content`, in a `quarn` attribute that reads as meta
// items (any other is not read, as without the feature before it existed).
Status read_tagging(const DeriveInput& item, const TokenStream& ts, Tagging&) {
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
Status describe_tagged(const DeriveInput&, const TokenStream&, Input&) { return Ok{}; }
Status check_conversion(const Input&, Str) { return Ok{}; }
TokenStream generate_tagged_serialize(const Input&) { return TokenStream(); }
TokenStream generate_tagged_deserialize(const Input&) { return TokenStream(); }

}  // namespace quarn_repr
#endif
