#include "analysis/words.hpp"

#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"
#include "tokens/utf8.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace words_detail {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The body of a non-raw string literal, escapes read. The compiler has
// checked the literal; anything it would refuse is refused here too.
bool unescape(Str body, String& out) {
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i == body.size()) return false;
    switch (body[i]) {
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case '0':
        out.push_back('\0');
        break;
      case '\\':
      case '\'':
      case '"':
        out.push_back(body[i]);
        break;
      case 'x': {
        const int high = i + 1 < body.size() ? hex_digit(body[i + 1]) : -1;
        const int low = i + 2 < body.size() ? hex_digit(body[i + 2]) : -1;
        if (high < 0 || high > 7 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      case 'u': {
        if (i + 1 >= body.size() || body[i + 1] != '{') return false;
        char32_t value = 0;
        std::size_t digits = 0;
        std::size_t k = i + 2;
        for (; k < body.size() && body[k] != '}'; ++k) {
          if (body[k] == '_') continue;
          const int d = hex_digit(body[k]);
          if (d < 0 || ++digits > 6) return false;
          value = value * 16 + static_cast<char32_t>(d);
        }
        if (k == body.size() || digits == 0) return false;
        if (value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return false;
        char bytes[4];
        out.append(Str(bytes, utf8::encode(value, bytes)));
        i = k;
        break;
      }
      case '\n':
      case '\r':
        // A line continuation: the line break and the whitespace after it.
        while (i + 1 < body.size() && space(body[i + 1])) ++i;
        break;
      default:
        return false;
    }
  }
  return true;
}

// Marks `word` as given from `start` to `end`: the error for a second one.
Status mark(Str name, Word& word, SpanId start, SpanId end) {
  if (word.present) {
    const Str message[] = {"duplicate `", name, "`"};
    return failure(start, start, message, 3);
  }
  word.present = true;
  word.start = start;
  word.end = end;
  return Ok{};
}

// Records `item` in `word` when it is that word.
Status take(const TokenStream& ts, const MetaItem& item, Str name, Word& word) {
  if (item.shape == MetaShape::literal || !path_is(ts, item.path, name)) return Ok{};
  const SpanId start = ts[item.path.first].span;
  SpanId end = start;
  if (item.shape == MetaShape::list) end = ts[item.path.first + 1].span;
  if (item.shape == MetaShape::name_value) end = ts[item.value].span;
  QUARN_TRY(mark(name, word, start, end));
  if (item.shape != MetaShape::name_value) return Ok{};
  const std::uint32_t value = item.value;
  const bool negated = ts[value - 1].kind == Kind::punct && ts[value - 1].ch == '-';
  word.is_string =
      !negated && ts[value].kind == Kind::literal && string_value(ts.text(value), word.value);
  return Ok{};
}

// Whether a comma-separated part of an attribute's list starts with one of
// `names`: an attribute that does not read as meta items is an error only
// then, and is otherwise left alone like any other word no derive reads.
bool names_a_word(const TokenStream& ts, const Attribute& attr, const Str* names,
                  std::size_t count) {
  const std::uint32_t group = attr.rest.index();
  if (attr.rest.eof() || ts[group].kind != Kind::group || ts[group].delim != Delim::paren) {
    return false;
  }
  bool part_start = true;
  for (std::uint32_t i = group + 1; i < ts[group].link; ++i) {
    const Token& t = ts[i];
    if (t.kind == Kind::group && t.delim == Delim::none) continue;  // looked through
    if (t.kind == Kind::end) continue;
    if (t.kind == Kind::punct && t.ch == ',') {
      part_start = true;
      continue;
    }
    if (part_start && t.kind == Kind::ident && !t.raw) {
      for (std::size_t w = 0; w < count; ++w) {
        if (ts.text(t) == names[w]) return true;
      }
    }
    part_start = false;
    if (t.kind == Kind::group) i = t.link;
  }
  return false;
}

}  // namespace words_detail

bool string_value(Str literal, String& out) {
  std::size_t i = 0;
  std::size_t hashes = 0;
  const bool raw = literal.size() > 0 && literal[0] == 'r';
  if (raw) {
    i = 1;
    while (i < literal.size() && literal[i] == '#') ++i;
    hashes = i - 1;
  }
  if (i >= literal.size() || literal[i] != '"') return false;
  const std::size_t body = i + 1;
  // The closing quote: a raw body ends at the first `"` and its hashes, any
  // other at the first quote no backslash escapes.
  std::size_t close = body;
  if (raw) {
    for (;; ++close) {
      if (close >= literal.size()) return false;
      if (literal[close] != '"') continue;
      std::size_t k = 0;
      while (k < hashes && close + 1 + k < literal.size() && literal[close + 1 + k] == '#') ++k;
      if (k == hashes) break;
    }
  } else {
    while (close < literal.size() && literal[close] != '"') close += literal[close] == '\\' ? 2 : 1;
    if (close >= literal.size()) return false;
  }
  if (close + 1 + hashes != literal.size()) return false;  // a suffix
  const Str text = literal.substr(body, close - body);
  String value;
  if (raw) {
    value.append(text);
  } else if (!words_detail::unescape(text, value)) {
    return false;
  }
  out.append(value);
  return true;
}

// Every `quarn` attribute in [begin, end) of `item.attrs`, its words taken.
Status take_words(const DeriveInput& item, std::uint32_t begin, std::uint32_t end,
                  const TokenStream& ts, const Str* names, Word* const* words, std::size_t count) {
  for (std::uint32_t i = begin; i < end; ++i) {
    const Attribute& attr = item.attrs[i];
    if (!path_is(ts, attr.path, "quarn")) continue;
    Result<Meta> meta = parse_meta(attr);
    if (!meta) {
      if (words_detail::names_a_word(ts, attr, names, count)) return move(meta).pass();
      continue;
    }
    const MetaItem& root = meta->items.front();
    if (root.shape != MetaShape::list) continue;
    for (std::uint32_t k = 1; k < root.subtree_end; k = meta->items[k].subtree_end) {
      for (std::size_t w = 0; w < count; ++w) {
        QUARN_TRY(words_detail::take(ts, meta->items[k], names[w], *words[w]));
      }
    }
  }
  return Ok{};
}

Status read_mode(const DeriveInput& item, const TokenStream& ts, Word& human_readable,
                 Word& rename_all, bool& names) {
  constexpr Str enum_words[] = {"human_readable", "rename_all"};
  QUARN_TRY(take_all(item, 0, item.item_attrs, ts, enum_words, {&human_readable, &rename_all}));
  names = human_readable.present && human_readable.is_string && human_readable.value == "names";
  if (!human_readable.present || names) return Ok{};
  if (human_readable.is_string && human_readable.value == "numbers") return Ok{};
  const Str message[] = {"expected `human_readable = \"names\"` or `human_readable = \"numbers\"`"};
  return failure(human_readable.start, human_readable.end, message, 1);
}

}  // namespace quarn_repr
