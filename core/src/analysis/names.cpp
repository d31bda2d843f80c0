#include "analysis/names.hpp"

#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"
#include "tokens/literal.hpp"
#include "tokens/utf8.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace names_detail {

constexpr Str rule_names[] = {"lowercase",  "UPPERCASE",           "PascalCase",
                              "camelCase",  "snake_case",          "SCREAMING_SNAKE_CASE",
                              "kebab-case", "SCREAMING-KEBAB-CASE"};

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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

// A word of a `quarn` attribute: where it is and what its value says.
struct Word {
  bool present = false;
  bool is_string = false;  // its value is a string literal
  String value;            // then: the string
  SpanId start = call_site;
  SpanId end = call_site;  // its value's span, or where the word ends
};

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

// Every `quarn` attribute in [begin, end) of `item.attrs`, its words taken.
template <std::size_t N>
Status take_all(const DeriveInput& item, std::uint32_t begin, std::uint32_t end,
                const TokenStream& ts, const Str (&names)[N], Word* (&&words)[N]) {
  for (std::uint32_t i = begin; i < end; ++i) {
    const Attribute& attr = item.attrs[i];
    if (!path_is(ts, attr.path, "quarn")) continue;
    Result<Meta> meta = parse_meta(attr);
    if (!meta) {
      if (names_a_word(ts, attr, names, N)) return move(meta).pass();
      continue;
    }
    const MetaItem& root = meta->items.front();
    if (root.shape != MetaShape::list) continue;
    for (std::uint32_t k = 1; k < root.subtree_end; k = meta->items[k].subtree_end) {
      for (std::size_t w = 0; w < N; ++w) QUARN_TRY(take(ts, meta->items[k], names[w], *words[w]));
    }
  }
  return Ok{};
}

std::uint32_t hash(Str s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// The error at variant `later` whose name variant `earlier` already has.
detail::Boxed taken(const Input& input, std::size_t earlier, std::size_t later, SpanId at) {
  String quoted = "\"";
  escape_string_body(input.names.of(later), quoted);
  quoted += '"';
  const Str message[] = {quoted, " is already the name of `", input.variants[earlier].ident.text,
                         "`"};
  return failure(at, at, message, 4);
}

// Two variants with one name: the error at the second, at its `rename`
// when it has one.
Status check_unique(const Input& input, const Vec<SpanId>& at) {
  const std::size_t n = input.variants.size();
  std::size_t size = 16;
  while (size < 2 * n) size *= 2;
  Vec<std::uint32_t> table;
  if (!table.resize(size)) return Ok{};  // out of memory: the call is failing
  for (std::uint32_t& slot : table) slot = no_index;
  for (std::size_t i = 0; i < n && i < at.size(); ++i) {
    if (input.variants[i].holds) continue;
    const Str name = input.names.of(i);
    std::size_t slot = hash(name) & (size - 1);
    while (table[slot] != no_index) {
      if (input.names.of(table[slot]) == name) return taken(input, table[slot], i, at[i]);
      slot = (slot + 1) & (size - 1);
    }
    table[slot] = static_cast<std::uint32_t>(i);
  }
  return Ok{};
}

}  // namespace names_detail

bool case_rule(Str text, CaseRule& rule) {
  for (std::size_t i = 0; i < sizeof names_detail::rule_names / sizeof(Str); ++i) {
    if (names_detail::rule_names[i] == text) {
      rule = static_cast<CaseRule>(i);
      return true;
    }
  }
  return false;
}

void apply_case(CaseRule rule, Str ident, String& out) {
  using namespace names_detail;
  switch (rule) {
    case CaseRule::pascal:
      out.append(ident);
      return;
    case CaseRule::lowercase:
    case CaseRule::uppercase:
    case CaseRule::camel:
      for (std::size_t i = 0; i < ident.size(); ++i) {
        const char c = ident[i];
        const bool to_lower = rule == CaseRule::lowercase || (rule == CaseRule::camel && i == 0);
        out.push_back(to_lower ? lower(c) : rule == CaseRule::uppercase ? upper(c) : c);
      }
      return;
    case CaseRule::snake:
    case CaseRule::screaming_snake:
    case CaseRule::kebab:
    case CaseRule::screaming_kebab:
      break;
  }
  const bool screaming = rule == CaseRule::screaming_snake || rule == CaseRule::screaming_kebab;
  const char separator = rule == CaseRule::kebab || rule == CaseRule::screaming_kebab ? '-' : '_';
  for (std::size_t i = 0; i < ident.size(); ++i) {
    const char c = ident[i];
    if (c == '_') {
      out.push_back(separator);
      continue;
    }
    if (i > 0 && is_upper(c) && ident[i - 1] != '_') out.push_back(separator);
    out.push_back(screaming ? upper(c) : lower(c));
  }
}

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
  } else if (!names_detail::unescape(text, value)) {
    return false;
  }
  out.append(value);
  return true;
}

Status read_names(const DeriveInput& item, const TokenStream& ts, Input& input) {
  using namespace names_detail;
  Word human_readable;
  Word rename_all;
  constexpr Str enum_words[] = {"human_readable", "rename_all"};
  QUARN_TRY(take_all(item, 0, item.item_attrs, ts, enum_words, {&human_readable, &rename_all}));
  if (!human_readable.present) return Ok{};
  const bool names = human_readable.is_string && human_readable.value == "names";
  if (!names && !(human_readable.is_string && human_readable.value == "numbers")) {
    const Str message[] = {
        "expected `human_readable = \"names\"` or `human_readable = \"numbers\"`"};
    return failure(human_readable.start, human_readable.end, message, 1);
  }
  if (!names) return Ok{};

  CaseRule rule = CaseRule::pascal;
  if (rename_all.present && !(rename_all.is_string && case_rule(rename_all.value, rule))) {
    return failure(rename_all.end,
                   "rename_all takes one of \"lowercase\", \"UPPERCASE\", \"PascalCase\", "
                   "\"camelCase\", \"snake_case\", \"SCREAMING_SNAKE_CASE\", \"kebab-case\", "
                   "\"SCREAMING-KEBAB-CASE\"");
  }
  const std::size_t n = item.variants.size();
  Vec<SpanId> at;  // where each variant's name is given
  if (!at.reserve(n) || !input.names.ends.reserve(n)) return Ok{};  // out of memory
  for (std::size_t k = 0; k < n && k < input.variants.size(); ++k) {
    const VariantSyntax& v = item.variants[k];
    const Variant& variant = input.variants[k];
    Word rename;
    constexpr Str variant_words[] = {"rename"};
    QUARN_TRY(take_all(item, v.attrs_begin, v.attrs_end, ts, variant_words, {&rename}));
    if (rename.present && !rename.is_string) {
      const Str message[] = {"expected `rename = \"name\"`"};
      return failure(rename.start, rename.end, message, 1);
    }
    if (rename.present && variant.holds) {
      const Str message[] = {
          "the fallback that holds the value is written as its number: it has no name"};
      return failure(rename.start, rename.end, message, 1);
    }
    if (rename.present) {
      input.names.text.append(rename.value);
    } else if (!variant.holds) {
      apply_case(rule, variant.ident.text, input.names.text);
    }
    at.push_back(rename.present ? rename.end : variant.ident.span);
    input.names.ends.push_back(static_cast<std::uint32_t>(input.names.text.size()));
  }
  return check_unique(input, at);
}

}  // namespace quarn_repr
