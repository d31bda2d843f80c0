#include "analysis/tagged.hpp"

#include "analysis/parse.hpp"
#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace tagged_analysis {

// Whether the attribute's tokens name `tag` or `content` anywhere: only then
// is an enum-level `quarn` attribute read (and its faults reported), so that
// every other enum builds as it did before the tagged forms.
bool names_tagging(const Attribute& attr) {
  const TokenStream& ts = attr.rest.stream();
  for (std::uint32_t i = attr.rest.index(); i < attr.rest.scope(); ++i) {
    const Token& t = ts[i];
    if (t.kind == Kind::ident && !t.raw && (ts.text(t) == "tag" || ts.text(t) == "content")) {
      return true;
    }
  }
  return false;
}

// The value of a string literal without escapes or suffix, `"op"` or
// `r#"op"#`; false for any other literal.
bool plain_string(Str text, Str& value) {
  std::size_t hashes = 0;
  if (!text.empty() && text[0] == 'r') {
    text = text.substr(1);
    while (hashes < text.size() && text[hashes] == '#') ++hashes;
  }
  const std::size_t n = text.size();
  if (n < 2 * hashes + 2 || text[hashes] != '"' || text[n - hashes - 1] != '"') return false;
  for (std::size_t i = n - hashes; i < n; ++i) {
    if (text[i] != '#') return false;
  }
  value = text.substr(hashes + 1, n - 2 * hashes - 2);
  return hashes > 0 || value.find('\\') == Str::npos;
}

// The first and last token of a range as an error's start and end (a group
// by its whole span), invisible groups looked through.
void range_spans(const TokenStream& ts, std::uint32_t begin, std::uint32_t end, SpanId& first,
                 SpanId& last) {
  first = call_site;
  last = call_site;
  bool found = false;
  for (std::uint32_t i = begin; i < end; ++i) {
    const Token& t = ts[i];
    if (t.delim == Delim::none && (t.kind == Kind::group || t.kind == Kind::end)) continue;
    if (!found) first = t.span;
    found = true;
    last = t.kind == Kind::end ? ts[t.link].span : t.span;
  }
}

// Two types written with the same tokens (their spans aside).
bool same_tokens(const TokenStream& ts, const TaggedField& a, const TaggedField& b) {
  std::uint32_t i = a.type_begin;
  std::uint32_t j = b.type_begin;
  const auto visible = [&](std::uint32_t& k, std::uint32_t end) {
    while (k < end && ts[k].delim == Delim::none &&
           (ts[k].kind == Kind::group || ts[k].kind == Kind::end)) {
      ++k;
    }
  };
  for (;;) {
    visible(i, a.type_end);
    visible(j, b.type_end);
    if (i == a.type_end || j == b.type_end) return i == a.type_end && j == b.type_end;
    const Token& x = ts[i];
    const Token& y = ts[j];
    if (x.kind != y.kind || x.delim != y.delim || x.ch != y.ch) return false;
    if ((x.kind == Kind::ident || x.kind == Kind::literal) &&
        (x.raw != y.raw || ts.text(x) != ts.text(y))) {
      return false;
    }
    ++i;
    ++j;
  }
}

// The slots by field name: open addressing over a table of at least twice
// as many entries as there are fields, so that an enum of many variants is
// not read in time quadratic in its fields. Without the table (memory ran
// out, the call is failing) the slots are searched one by one.
class SlotNames {
 public:
  explicit SlotNames(std::size_t fields) {
    std::size_t size = 16;
    while (size < 2 * fields) size *= 2;
    if (!table_.resize(size)) table_.clear();
  }

  // The slot of `name`, or `tagging.slots.size()` for none yet.
  std::uint32_t find(const TokenStream& ts, const Tagging& tagging, Str name) const {
    const auto none = static_cast<std::uint32_t>(tagging.slots.size());
    const auto named = [&](std::uint32_t slot) {
      return ts.text(tagging.fields[tagging.slots[slot]].name) == name;
    };
    if (table_.empty()) {
      std::uint32_t slot = 0;
      while (slot < none && !named(slot)) ++slot;
      return slot;
    }
    for (std::size_t at = hash(name);; ++at) {
      const std::uint32_t entry = table_[at & (table_.size() - 1)];
      if (entry == 0) return none;
      if (entry - 1 < none && named(entry - 1)) return entry - 1;
    }
  }

  void add(Str name, std::uint32_t slot) {
    if (table_.empty()) return;
    std::size_t at = hash(name);
    while (table_[at & (table_.size() - 1)] != 0) ++at;
    table_[at & (table_.size() - 1)] = slot + 1;
  }

 private:
  Vec<std::uint32_t> table_;  // slot + 1, 0 for an empty entry
};

// The places of the tuple variants' fields, unless two of them differ in
// the type at one place.
void place_tuples(const TokenStream& ts, Tagging& tagging) {
  tagging.by_place = true;
  for (const TaggedVariant& v : tagging.variants) {
    if (v.payload != Payload::tuple) continue;
    for (std::uint32_t i = v.fields_begin; i < v.fields_end; ++i) {
      const std::uint32_t place = i - v.fields_begin;
      if (place == tagging.places.size()) {
        tagging.places.push_back(i);
      } else if (place < tagging.places.size() &&
                 !same_tokens(ts, tagging.fields[tagging.places[place]], tagging.fields[i])) {
        tagging.by_place = false;
      }
    }
  }
  if (!tagging.by_place) {
    tagging.places.clear();
    return;
  }
  for (TaggedVariant& v : tagging.variants) {
    if (v.payload != Payload::named || v.fields_end - v.fields_begin > tagging.places.size()) {
      continue;
    }
    v.fits_places = true;
    for (std::uint32_t i = v.fields_begin; i < v.fields_end; ++i) {
      const TaggedField& there = tagging.fields[tagging.places[i - v.fields_begin]];
      v.fits_places = v.fits_places && same_tokens(ts, there, tagging.fields[i]);
    }
  }
}

struct Word {
  Str text;
  SpanId span = call_site;
  bool seen = false;
};

// `tag = "..."` or `content = "..."` into `word`.
Status key_word(const TokenStream& ts, const MetaItem& item, Word& word) {
  const SpanId at = ts[item.path.first].span;
  const Str name = ts.text(item.path.first);
  if (word.seen) {
    const Str message[] = {"duplicate `", name, "`"};
    return failure(at, at, message, 3);
  }
  if (item.shape != MetaShape::name_value) {
    const Str message[] = {"expected `", name, " = \"...\"`"};
    return failure(at, at, message, 3);
  }
  const Token& value = ts[item.value];
  if (value.kind != Kind::literal || !plain_string(ts.text(value), word.text)) {
    return failure(value.span, "expected a string literal without escapes");
  }
  word.span = at;
  word.seen = true;
  return Ok{};
}

// A variant's other accepted values have no meaning where the value is a
// tag: `alternatives` is refused beside `tag`, at the word.
Status refuse_alternatives(const DeriveInput& item, const TokenStream& ts, const VariantSyntax& v) {
  for (std::uint32_t i = v.attrs_begin; i < v.attrs_end; ++i) {
    const Attribute& attr = item.attrs[i];
    if (!path_is(ts, attr.path, "quarn")) continue;
    Result<Meta> meta = parse_meta(attr);
    if (!meta) return move(meta).pass();
    const MetaItem& root = meta->items.front();
    if (root.shape != MetaShape::list) continue;
    for (std::uint32_t k = 1; k < root.subtree_end; k = meta->items[k].subtree_end) {
      const MetaItem& nested = meta->items[k];
      if (nested.shape != MetaShape::literal && path_is(ts, nested.path, "alternatives")) {
        return failure(ts[nested.path.first].span,
                       "`alternatives` is not supported together with `tag`");
      }
    }
  }
  return Ok{};
}

}  // namespace tagged_analysis

Status read_tagging(const DeriveInput& item, const TokenStream& ts, Tagging& tagging) {
  using namespace tagged_analysis;
  Word tag;
  Word content;
  Word readable;
  for (std::uint32_t i = 0; i < item.item_attrs; ++i) {
    const Attribute& attr = item.attrs[i];
    if (!path_is(ts, attr.path, "quarn") || !names_tagging(attr)) continue;
    Result<Meta> meta = parse_meta(attr);
    if (!meta) return move(meta).pass();
    const MetaItem& root = meta->items.front();
    if (root.shape != MetaShape::list) continue;
    for (std::uint32_t k = 1; k < root.subtree_end; k = meta->items[k].subtree_end) {
      const MetaItem& nested = meta->items[k];
      if (nested.shape == MetaShape::literal) continue;
      if (path_is(ts, nested.path, "tag")) {
        QUARN_TRY(key_word(ts, nested, tag));
      } else if (path_is(ts, nested.path, "content")) {
        QUARN_TRY(key_word(ts, nested, content));
      } else if (path_is(ts, nested.path, "human_readable")) {
        readable.seen = true;
        readable.span = ts[nested.path.first].span;
      }
    }
  }
  if (content.seen && !tag.seen) return failure(content.span, "`content` needs `tag`");
  if (!tag.seen) return Ok{};
  if (content.seen && content.text == tag.text) {
    return failure(content.span, "`content` must differ from `tag`");
  }
  if (readable.seen) {
    return failure(readable.span, "`human_readable` is not supported together with `tag`");
  }
  tagging.on = true;
  tagging.tag = tag.text;
  tagging.content = content.text;
  return Ok{};
}

Status describe_tagged(const DeriveInput& item, const TokenStream& ts, Input& input) {
  using namespace tagged_analysis;
  Tagging& tagging = input.tagging;
  tagging.variants.reserve(item.variants.size());
  tagging.fields.reserve(item.fields.size());
  std::size_t f = 0;
  SlotNames names(item.fields.size());
  Vec<std::uint32_t> last;  // per slot, its last field so far
  for (std::uint32_t k = 0; k < item.variants.size(); ++k) {
    const VariantSyntax& v = item.variants[k];
    TaggedVariant tv;
    if (v.has_discriminant) {
      tv.discriminant_begin = v.discriminant_begin;
      tv.discriminant_end = v.discriminant_end;
    }
    tv.fields_begin = static_cast<std::uint32_t>(tagging.fields.size());
    for (; f < item.fields.size() && item.fields[f].variant == k; ++f) {
      const FieldSyntax& field = item.fields[f];
      TaggedField tf;
      tf.variant = k;
      tf.name = field.name;
      tf.type_begin = field.type_begin;
      tf.type_end = field.type_end;
      tagging.fields.push_back(tf);
    }
    tv.fields_end = static_cast<std::uint32_t>(tagging.fields.size());
    const std::uint32_t count = tv.fields_end - tv.fields_begin;
    if (v.fields == FieldsKind::named) tv.payload = Payload::named;
    if (v.fields == FieldsKind::unnamed)
      tv.payload = count == 1 ? Payload::newtype : Payload::tuple;
    QUARN_TRY(refuse_alternatives(item, ts, v));
    const SpanId at = ts[v.ident].span;
    if (!tagging.adjacent() && (tv.payload == Payload::tuple || tv.payload == Payload::newtype)) {
      return failure(at,
                     "an internally tagged enum takes unit and struct variants; for a tuple or "
                     "newtype variant use the adjacent form, #[quarn(tag = \"..\", content = "
                     "\"..\")]");
    }
    for (std::uint32_t i = tv.fields_begin; i < tv.fields_end; ++i) {
      TaggedField& tf = tagging.fields[i];
      if (tf.name == no_index) continue;
      const Str name = ts.text(tf.name);
      const SpanId name_span = ts[tf.name].span;
      if (name == tagging.tag || (tagging.adjacent() && name == tagging.content)) {
        const Str message[] = {"field `", name, "` has the name of the ",
                               name == tagging.tag ? "tag" : "content"};
        return failure(name_span, name_span, message, 4);
      }
      std::uint32_t slot = names.find(ts, tagging, name);
      if (slot == tagging.slots.size()) {
        names.add(name, slot);
        tagging.slots.push_back(i);
        last.push_back(i);
      } else if (tagging.adjacent() && !same_tokens(ts, tagging.fields[tagging.slots[slot]], tf)) {
        // Each struct variant's content is read with its own types once
        // the tag is known; before it, such content is held.
        tagging.names_differ = true;
      } else if (!same_tokens(ts, tagging.fields[tagging.slots[slot]], tf)) {
        // The field's first variant: the one whose fields hold the slot's.
        std::uint32_t owner = 0;
        while (owner < tagging.variants.size() &&
               tagging.variants[owner].fields_end <= tagging.slots[slot]) {
          ++owner;
        }
        // Twice in one variant: the compiler reports that.
        if (owner == tagging.variants.size()) continue;
        SpanId first = call_site;
        SpanId last = call_site;
        range_spans(ts, tf.type_begin, tf.type_end, first, last);
        constexpr Str why =
            "`: a field read before the tag goes into one slot per name, so fields of one name "
            "must have one type";
        const Str message[] = {"field `",
                               name,
                               "` has another type in `",
                               ts.text(v.ident),
                               "` than in `",
                               ts.text(item.variants[owner].ident),
                               why};
        return failure(first, last, message, 7);
      }
      tf.slot = slot;
      if (slot < last.size() && last[slot] != i) {
        tagging.fields[last[slot]].next = i;
        last[slot] = i;
      }
    }
    tagging.variants.push_back(tv);
  }
  if (tagging.adjacent()) place_tuples(ts, tagging);
  return Ok{};
}

Status check_conversion(const Input& input, Str derive) {
  for (std::size_t i = 0; i < input.tagging.variants.size() && i < input.variants.size(); ++i) {
    if (input.tagging.variants[i].payload == Payload::unit) continue;
    const SpanId at = input.variants[i].ident.span;
    const Str message[] = {derive, " takes an enum whose variants are all unit variants"};
    return failure(at, at, message, 2);
  }
  return Ok{};
}

}  // namespace quarn_repr
