/*
 * Settles the text name of each variant once names mode is on, and refuses an enum in which two
 * variants would share one. `read_names` drives it: it takes the enum's words, resolves
 * `rename_all` to a rule, then walks the variants in order, appending each name to one shared text
 * and recording where it ends. The duplicate check runs last, since it looks names up through
 * those ends. A failure carries the span of the word or variant at fault.
 */
#include "analysis/names.hpp"

#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"
#include "tokens/literal.hpp"

namespace quarn_repr {

// Named, not anonymous: build.rs compiles several sources as one unit.
namespace names_detail {

// Indexed by CaseRule: `case_rule` casts the position found here to the enum, so both lists must
// keep one order. "PascalCase" at index 2 is CaseRule::pascal.
constexpr Str rule_names[] = {"lowercase",  "UPPERCASE",           "PascalCase",
                              "camelCase",  "snake_case",          "SCREAMING_SNAKE_CASE",
                              "kebab-case", "SCREAMING-KEBAB-CASE"};

// Plain byte ranges: the bytes of a multi-byte UTF-8 character lie outside them, so such a
// character passes through whole.
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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
  // A power of two, so that `size - 1` works as a mask, and at least twice `n`, so that a free
  // slot always remains to end a probe: 8 variants get 16 slots, 9 get 32.
  std::size_t size = 16;
  while (size < 2 * n) size *= 2;
  Vec<std::uint32_t> table;
  if (!table.resize(size)) return Ok{};  // out of memory: the call is failing
  for (std::uint32_t& slot : table) slot = no_index;
  for (std::size_t i = 0; i < n && i < at.size(); ++i) {
    // It has no name to compare.
    if (input.variants[i].holds) continue;
    const Str name = input.names.of(i);
    std::size_t slot = hash(name) & (size - 1);
    // Linear probing, wrapping at the table's end. Different names can meet in one slot, so the
    // text decides, not the hash.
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
    // With the snake rule `NotFound` gives `not_found` and `HTTPError` gives `h_t_t_p_error`. In
    // `Foo_Bar` the underscore has already written the separator, so `B` adds none.
    if (i > 0 && is_upper(c) && ident[i - 1] != '_') out.push_back(separator);
    out.push_back(screaming ? upper(c) : lower(c));
  }
}

Status read_names(const DeriveInput& item, const TokenStream& ts, Input& input) {
  using namespace names_detail;
  Word human_readable;
  Word rename_all;
  bool names = false;
  QUARN_TRY(read_mode(item, ts, human_readable, rename_all, names));
  if (!names) return Ok{};

  // Without `rename_all` this default leaves identifiers as they are.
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
    // Pushed even when nothing was appended, which keeps `ends` aligned with the variant indexes.
    // Under the lowercase rule `Red`, `Unknown(u8)`, `Blue` give the text `redblue` and the ends
    // 3, 3, 7, so the middle name is empty.
    input.names.ends.push_back(static_cast<std::uint32_t>(input.names.text.size()));
  }
  return check_unique(input, at);
}

}  // namespace quarn_repr
