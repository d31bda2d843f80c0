#include "items.hpp"

#include <string>

#include "tokens/operators.hpp"

namespace quarn_repr::cli {

const DeriveName& name_of(Derive derive) {
  for (const DeriveName& d : derive_names) {
    if (d.derive == derive) return d;
  }
  return derive_names[0];  // every Derive is in the table
}

const QuarnWord* quarn_word(std::string_view name) {
  for (const QuarnWord& w : quarn_words) {
    if (w.name == name) return &w;
  }
  return nullptr;
}

namespace {

// The keywords that start an item (and `union`, `auto` and `macro_rules!`,
// which start one where they are followed by a name, `trait` or `!`).
constexpr std::string_view item_keywords[] = {
    "async", "const",  "enum",   "extern", "fn",   "impl",   "macro", "mod",
    "pub",   "static", "struct", "trait",  "type", "unsafe", "use",
};

// Every keyword that rustc reserves, which it names as `keyword `...``.
constexpr std::string_view reserved_words[] = {
    "Self",     "abstract", "as",      "async",    "await", "become", "box",    "break",  "const",
    "continue", "crate",    "do",      "dyn",      "else",  "enum",   "extern", "false",  "final",
    "fn",       "for",      "if",      "impl",     "in",    "let",    "loop",   "macro",  "match",
    "mod",      "move",     "mut",     "override", "priv",  "pub",    "ref",    "return", "self",
    "static",   "struct",   "super",   "trait",    "true",  "try",    "type",   "typeof", "unsafe",
    "unsized",  "use",      "virtual", "where",    "while", "yield",
};

char open_char(Delim d) { return d == Delim::paren ? '(' : d == Delim::brace ? '{' : '['; }
char close_char(Delim d) { return d == Delim::paren ? ')' : d == Delim::brace ? '}' : ']'; }

class Scanner {
 public:
  Scanner(const TokenStream& ts, std::uint32_t end) : ts_(ts), toks_(ts.tokens()), end_(end) {}

  bool punct(std::uint32_t i, char c) const {
    return i < end_ && toks_[i].kind == Kind::punct && toks_[i].ch == c;
  }
  bool group(std::uint32_t i, Delim d) const {
    return i < end_ && toks_[i].kind == Kind::group && toks_[i].delim == d;
  }
  bool ident(std::uint32_t i) const { return i < end_ && toks_[i].kind == Kind::ident; }
  bool word(std::uint32_t i, std::string_view w) const {
    return ident(i) && !toks_[i].raw && ts_.text(i) == w;
  }
  // `::` at `i`.
  bool path_sep(std::uint32_t i) const {
    return punct(i, ':') && toks_[i].spacing == Spacing::joint && punct(i + 1, ':');
  }
  // Past the token or the whole group at `i`.
  std::uint32_t after(std::uint32_t i) const {
    return toks_[i].kind == Kind::group ? toks_[i].link + 1 : i + 1;
  }

  // One attribute's bracket group at `b`: the derives, paths and `quarn`
  // words it gives, on a variant or on the item itself.
  void attribute(std::uint32_t b, Item& item, WordPlace place = WordPlace::item) const {
    meta(b + 1, toks_[b].link, b - 1, b, false, place, item);
  }

  // An attribute's contents, `c` up to `stop`: at the top of `#[...]`, or
  // one of those a cfg_attr lists. An error about it marks `first` to `last`.
  void meta(std::uint32_t c, std::uint32_t stop, std::uint32_t first, std::uint32_t last,
            bool conditional, WordPlace place, Item& item) const {
    if (c >= stop || toks_[c].kind != Kind::ident) return;
    if (word(c, "path") && !(c + 1 < stop && path_sep(c + 1))) {
      PathAttribute p{first, last, no_index, conditional};
      // `path = "file"`: one string literal, not a byte or C string, no suffix.
      if (c + 3 == stop && punct(c + 1, '=') && toks_[c + 1].spacing == Spacing::alone &&
          toks_[c + 2].kind == Kind::literal && plain_string(ts_.text(c + 2))) {
        p.literal = c + 2;
      }
      item.paths.push_back(p);
    } else if (word(c, "derive") && c + 1 < stop && group(c + 1, Delim::paren)) {
      derives(c + 1, item);
    } else if (word(c, "cfg")) {
      item.cfg = true;
    } else if (!conditional && word(c, "cfg_attr") && c + 1 < stop && group(c + 1, Delim::paren)) {
      cfg_attr(c + 1, place, item);
    } else if (word(c, "quarn") && c + 1 < stop && group(c + 1, Delim::paren)) {
      quarn(c + 1, place, item);
    } else if (word(c, "quarn") && (c + 1 == stop || punct(c + 1, '='))) {
      item.word_warnings.push_back({WordWarning::not_a_list, first, last, "quarn", nullptr});
    }
  }

  static bool plain_string(Str text) {
    return !text.empty() && (text[0] == '"' || text[0] == 'r') &&
           (text[text.size() - 1] == '"' || text[text.size() - 1] == '#');
  }

  // `cfg_attr(CONDITION, ATTR, ...)`, nested ones included: the condition is
  // not evaluated, so every attribute it may add counts. A list of groups
  // left to read keeps nesting off the call stack.
  void cfg_attr(std::uint32_t group_at, WordPlace place, Item& item) const {
    std::vector<std::uint32_t> pending{group_at};
    while (!pending.empty()) {
      const std::uint32_t g = pending.back();
      pending.pop_back();
      const std::uint32_t close = toks_[g].link;
      std::uint32_t from = g + 1;
      bool condition = true;
      for (std::uint32_t k = g + 1; k <= close; k = k == close ? k + 1 : after(k)) {
        if (k < close && !(toks_[k].kind == Kind::punct && toks_[k].ch == ',')) continue;
        if (!condition && k > from) {
          if (word(from, "cfg_attr") && group(from + 1, Delim::paren)) {
            pending.push_back(from + 1);
          } else {
            meta(from, k, from, last_before(k), true, place, item);
          }
        }
        condition = false;
        from = k + 1;
      }
    }
  }

  // The last token of the level that ends just before `k`.
  std::uint32_t last_before(std::uint32_t k) const {
    const Token& t = toks_[k - 1];
    return t.kind == Kind::end ? t.link : k - 1;
  }

  // `quarn(WORD ..., ...)`: the words that no derive knows, and the known
  // ones that the derives pass over in this place or form.
  void quarn(std::uint32_t g, WordPlace place, Item& item) const {
    const std::uint32_t close = toks_[g].link;
    bool first = true;
    for (std::uint32_t k = g + 1; k < close; k = after(k)) {
      if (toks_[k].kind == Kind::punct && toks_[k].ch == ',') {
        first = true;
        continue;
      }
      if (first && toks_[k].kind == Kind::ident) k = quarn_word_at(k, close, place, item);
      first = false;
    }
  }

  // The word whose path starts at `k` (`other`, `human-readable`, `a::b`);
  // returns its last token.
  std::uint32_t quarn_word_at(std::uint32_t k, std::uint32_t close, WordPlace place,
                              Item& item) const {
    std::string written = spelled(k);
    std::string underscored = written;  // `-` read as `_`, when only `-` joins it
    bool dashed = true;
    std::uint32_t last = k;
    while (true) {
      const bool dash = punct(last + 1, '-') && last + 2 < close && ident(last + 2);
      const bool sep = path_sep(last + 1) && last + 3 < close && ident(last + 3);
      if (!dash && !sep) break;
      last += dash ? 2 : 3;
      dashed = dashed && dash;
      written += dash ? "-" : "::";
      underscored += "_";
      written += spelled(last);
      underscored += spelled(last);
    }
    const QuarnWord* known = last == k ? quarn_word(ts_.text(k)) : nullptr;
    if (known == nullptr) {
      const QuarnWord* meant = last != k && dashed ? quarn_word(underscored) : nullptr;
      item.word_warnings.push_back({WordWarning::unknown, k, last, written, meant});
    } else if (known->place != place) {
      item.word_warnings.push_back({WordWarning::misplaced, k, last, written, known});
    } else if (known->bare && (punct(last + 1, '=') || group(last + 1, Delim::paren))) {
      const std::uint32_t value_end = part_end(last + 1, close);
      item.word_warnings.push_back({WordWarning::form, k, value_end, written, known});
    }
    return last;
  }

  // The identifier at `k` as written, `r#` and all.
  std::string spelled(std::uint32_t k) const {
    return (toks_[k].raw ? "r#" : "") + std::string(ts_.text(k));
  }

  // The last token (a group's closing one) of the comma-separated part that
  // goes on at `k`.
  std::uint32_t part_end(std::uint32_t k, std::uint32_t close) const {
    std::uint32_t last = k;
    for (; k < close && !punct(k, ','); k = after(k)) last = k;
    return toks_[last].kind == Kind::group ? toks_[last].link : last;
  }

  // The attributes of an enum's variants (or a struct's fields): every
  // attribute at the top of its body.
  void body_attributes(const Item& item, Item& into) const {
    if (item.end == 0 || toks_[item.end - 1].kind != Kind::end ||
        toks_[item.end - 1].delim != Delim::brace) {
      return;
    }
    const std::uint32_t body = toks_[item.end - 1].link;
    for (std::uint32_t k = body + 1; k < item.end - 1; k = after(k)) {
      if (toks_[k].kind == Kind::punct && toks_[k].ch == '#' && k + 1 < item.end - 1 &&
          toks_[k + 1].kind == Kind::group && toks_[k + 1].delim == Delim::bracket) {
        Item words;
        attribute(k + 1, words, WordPlace::variant);
        into.word_warnings.insert(into.word_warnings.end(), words.word_warnings.begin(),
                                  words.word_warnings.end());
        const std::uint32_t at = k + 2;
        if (into.variant_cfg == no_index && (word(at, "cfg") || word(at, "cfg_attr"))) {
          into.variant_cfg = k;
          into.variant_cfg_last = k + 1;
        }
        k = k + 1;
      }
    }
  }

  // The comma-separated paths of `derive(...)`: those whose last segment
  // names one of ours.
  void derives(std::uint32_t g, Item& item) const {
    const std::uint32_t close = toks_[g].link;
    std::uint32_t first = g + 1;
    for (std::uint32_t k = g + 1; k <= close; k = k == close ? k + 1 : after(k)) {
      if (k < close && !(toks_[k].kind == Kind::punct && toks_[k].ch == ',')) continue;
      const std::uint32_t last = k - 1;
      // `r#Serialize_repr` is the same name to the compiler.
      if (k > first && toks_[last].kind == Kind::ident) {
        const Str name = ts_.text(last);
        for (const DeriveName& d : derive_names) {
          if (name == d.name) item.derives.push_back({d.derive, first, last});
        }
      }
      first = k + 1;
    }
  }

  // Past the first `;` at this level.
  std::uint32_t to_semicolon(std::uint32_t k) const {
    while (k < end_ && !punct(k, ';')) k = after(k);
    return k < end_ ? k + 1 : end_;
  }

  // Past the first brace group outside `<...>`, or past the first `;`. `->`
  // and `=>` are no angle brackets; `>>` closes two.
  std::uint32_t to_body(std::uint32_t k) const {
    std::uint32_t angle = 0;
    while (k < end_) {
      const Token& t = toks_[k];
      if (t.kind == Kind::group) {
        if (t.delim == Delim::brace && angle == 0) return t.link + 1;
        k = t.link + 1;
        continue;
      }
      if (t.kind == Kind::punct) {
        if (t.ch == ';') return k + 1;
        if ((t.ch == '-' || t.ch == '=') && t.spacing == Spacing::joint && punct(k + 1, '>')) {
          k += 2;
          continue;
        }
        if (t.ch == '<') ++angle;
        if (t.ch == '>' && angle > 0) --angle;
      }
      ++k;
    }
    return end_;
  }

  // A macro invocation at `i` (`path! (...);`, `path! { ... }`,
  // `macro_rules! name { ... }`): past it, or `i` when there is none.
  std::uint32_t macro_call(std::uint32_t i) const {
    std::uint32_t k = path_sep(i) ? i + 2 : i;
    while (ident(k) && path_sep(k + 1)) k += 3;
    if (!ident(k) || !punct(k + 1, '!')) return i;
    k += 2;
    if (ident(k)) ++k;  // macro_rules! name
    if (k >= end_ || toks_[k].kind != Kind::group) return i;
    const bool brace = toks_[k].delim == Delim::brace;
    k = toks_[k].link + 1;
    return !brace && punct(k, ';') ? k + 1 : k;
  }

  // The item whose first token after attributes and visibility is `i`.
  std::uint32_t item_end(std::uint32_t i, Item& item) const {
    if (const std::uint32_t m = macro_call(i); m != i) return m;
    if (word(i, "struct") || word(i, "enum") || (word(i, "union") && ident(i + 1))) {
      item.kind = ItemKind::data;
      item.keyword = i;
      if (ident(i + 1)) item.name = i + 1;
      return to_body(i + 1);
    }
    if (word(i, "mod")) {
      item.kind = ItemKind::module;
      item.keyword = i;
      if (!ident(i + 1)) return to_body(i + 1);
      item.name = i + 1;
      if (group(i + 2, Delim::brace)) {
        item.body = i + 2;
        return toks_[i + 2].link + 1;
      }
      return to_body(i + 2);
    }
    const bool const_item = word(i, "const") && !word(i + 1, "fn") && !word(i + 1, "unsafe") &&
                            !word(i + 1, "async") && !word(i + 1, "extern");
    if (word(i, "use") || word(i, "static") || word(i, "type") || const_item ||
        (word(i, "extern") && word(i + 1, "crate"))) {
      return to_semicolon(i + 1);
    }
    return to_body(after(i));
  }

  // Whether an item may start at `i`: an attribute, a visibility, a keyword
  // that starts an item or a macro invocation.
  bool starts_item(std::uint32_t i) const {
    if (i >= end_) return false;
    if (punct(i, '#')) return group(i + 1, Delim::bracket) || punct(i + 1, '!');
    if (!ident(i) || toks_[i].raw) return macro_call(i) != i;
    const Str w = ts_.text(i);
    for (const std::string_view k : item_keywords) {
      if (w == k) return true;
    }
    return (w == "union" && ident(i + 1)) || (w == "auto" && word(i + 1, "trait")) ||
           macro_call(i) != i;
  }

  // The number of tokens of the operator that starts at `i`, `->` or `;`.
  std::uint32_t operator_at(std::uint32_t i) const {
    char chars[max_operator_length];
    std::size_t n = 0;
    for (std::uint32_t k = i; k < end_ && toks_[k].kind == Kind::punct && n < sizeof chars; ++k) {
      chars[n++] = toks_[k].ch;
      if (toks_[k].spacing != Spacing::joint) break;
    }
    return static_cast<std::uint32_t>(operator_length(Str(chars, n)));
  }

  // `keyword `fn``, `<eof>`, `)`: the token at `i` as rustc names what it
  // found.
  std::string found(std::uint32_t i) const {
    if (i >= toks_.size()) return "`<eof>`";
    const Token& t = toks_[i];
    switch (t.kind) {
      case Kind::ident: {
        const Str w = ts_.text(i);
        std::string text = t.raw ? "`r#" : "`";
        text.append(w.data(), w.size());
        text += '`';
        if (!t.raw) {
          for (const std::string_view k : reserved_words) {
            if (w == k) return "keyword " + text;
          }
        }
        return text;
      }
      case Kind::literal: {
        const Str w = ts_.text(i);
        return "`" + std::string(w.data(), w.size()) + "`";
      }
      case Kind::punct: {
        std::string text = "`";
        for (std::uint32_t k = 0; k < operator_at(i); ++k) text += toks_[i + k].ch;
        return text + "`";
      }
      case Kind::group:
        return std::string("`") + open_char(t.delim) + "`";
      case Kind::end:
        return std::string("`") + close_char(t.delim) + "`";
    }
    return {};
  }

  // The error at `at`, where rustc expected `wanted` (`item`, or `one of `!`
  // or `::``), with what it found there. At the end of the file it marks the
  // token before, as rustc does.
  Stray expected(std::uint32_t at, std::string_view wanted) const {
    Stray e;
    const bool eof = at >= toks_.size();
    e.first = e.last = eof ? at - 1 : at;
    e.delimiter = !eof && toks_[at].kind == Kind::group;
    if (!eof && toks_[at].kind == Kind::punct) e.last = at + operator_at(at) - 1;  // `->`
    e.message = "expected " + std::string(wanted) + ", found " + found(at);
    e.label = "expected " + std::string(wanted);
    if (wanted == "item") {
      e.notes.push_back(
          "for a full list of items that can appear in modules, see "
          "<https://doc.rust-lang.org/reference/items.html>");
    }
    return e;
  }

  // When the tokens at `i` (after the attributes and the visibility) start
  // no item: rustc's errors for them, else nothing.
  std::vector<Stray> refused(std::uint32_t i, const Item& item, std::uint32_t visibility) const {
    std::vector<Stray> errors;
    const bool attributes = item.head > item.begin;
    if (attributes && (i >= end_ || punct(i, ';') || !starts_item(i))) {
      // rustc names the last attribute.
      std::uint32_t hash = item.begin;
      for (std::uint32_t k = item.begin; k < item.head; k = toks_[k + 1].link + 1) hash = k;
      Stray e;
      e.first = hash;
      e.last = hash + 1;
      e.message = "expected item after attributes";
      errors.push_back(std::move(e));
      return errors;
    }
    if (starts_item(i)) return errors;
    if (visibility != no_index) {
      Stray e;
      e.first = visibility;
      e.last = visibility + 1 == i ? visibility : toks_[visibility + 1].link;
      e.message = "visibility `pub` is not followed by an item";
      e.label = "the visibility";
      e.helps.push_back("you likely meant to define an item, e.g., `pub fn foo() {}`");
      errors.push_back(std::move(e));
    }
    if (i >= end_) return errors;
    if (punct(i, '#')) {
      errors.push_back(expected(i + 1, "one of `!` or `[`"));
      return errors;
    }
    // A path that is no macro invocation: `name`, `a::b`, `::a`, `self`.
    const bool path_start = path_sep(i) || (ident(i) && !is_reserved(i)) || word(i, "crate") ||
                            word(i, "self") || word(i, "super") || word(i, "Self");
    if (!path_start) {
      errors.push_back(expected(i, "item"));
      return errors;
    }
    std::uint32_t k = path_sep(i) ? i + 2 : i;
    while (ident(k) && path_sep(k + 1)) k += 3;
    if (!ident(k)) {
      errors.push_back(expected(k < end_ ? k : end_marker(), "identifier"));
      return errors;
    }
    if (!punct(k + 1, '!')) {
      errors.push_back(expected(k + 1 < end_ ? k + 1 : end_marker(), "one of `!` or `::`"));
      return errors;
    }
    k += 2;
    if (word(k - 2, "macro_rules") && ident(k)) ++k;
    errors.push_back(expected(k < end_ ? k : end_marker(), "one of `(`, `[`, or `{`"));
    return errors;
  }

  // What a scan that reached `end_` found there: the group's closing
  // delimiter, or the end of the file.
  std::uint32_t end_marker() const {
    return end_ < toks_.size() ? end_ : static_cast<std::uint32_t>(toks_.size());
  }

  bool is_reserved(std::uint32_t i) const {
    if (!ident(i) || toks_[i].raw) return false;
    const Str w = ts_.text(i);
    for (const std::string_view k : reserved_words) {
      if (w == k) return true;
    }
    return false;
  }

  // `function`, `enum`: what the item whose head is `i` declares, as rustc
  // names it when a `;` follows.
  std::string_view declares(std::uint32_t i) const {
    if (macro_call(i) != i) {
      return word(i, "macro_rules") ? "macro definition" : "item macro invocation";
    }
    for (;;) {
      const bool const_fn = word(i, "const") && (word(i + 1, "fn") || word(i + 1, "unsafe") ||
                                                 word(i + 1, "async") || word(i + 1, "extern"));
      if (const_fn || word(i, "async") || word(i, "unsafe") || word(i, "safe") ||
          word(i, "default")) {
        ++i;
      } else if (word(i, "extern") && !word(i + 1, "crate")) {
        ++i;
        if (i < end_ && toks_[i].kind == Kind::literal) ++i;
        if (group(i, Delim::brace)) return "extern block";
      } else {
        break;
      }
    }
    static constexpr std::string_view names[][2] = {
        {"fn", "function"},         {"struct", "braced struct"}, {"enum", "enum"},
        {"union", "union"},         {"trait", "trait"},          {"auto", "trait"},
        {"impl", "implementation"}, {"mod", "module"},           {"use", "`use` import"},
        {"const", "constant item"}, {"static", "static item"},   {"type", "type alias"},
        {"extern", "extern crate"},
    };
    for (const auto& n : names) {
      if (word(i, n[0])) return n[1];
    }
    return {};
  }

  std::vector<Item> items(std::uint32_t i) const {
    std::vector<Item> out;
    std::string_view previous;  // what the item before declares
    while (i < end_) {
      if (punct(i, '#') && punct(i + 1, '!') && group(i + 2, Delim::bracket)) {
        i = toks_[i + 2].link + 1;  // inner attribute
        continue;
      }
      Item item;
      item.begin = i;
      if (punct(i, ';')) {
        // rustc reads on after a stray `;`; after any other stray token it
        // stops, where this goes on at the next token that can start an
        // item, to find what it can.
        item.kind = ItemKind::stray;
        item.head = i;
        item.end = i + 1;
        Stray e;
        e.first = e.last = i;
        e.message = "expected item, found `;`";
        if (!previous.empty()) {
          e.helps.push_back(std::string(previous) +
                            " declarations are not followed by a semicolon");
        }
        e.helps.push_back("remove this semicolon");
        item.errors.push_back(std::move(e));
        out.push_back(std::move(item));
        ++i;
        continue;
      }
      while (punct(i, '#') && group(i + 1, Delim::bracket)) {
        attribute(i + 1, item);
        i = toks_[i + 1].link + 1;
      }
      item.head = i;
      std::uint32_t visibility = no_index;
      if (word(i, "pub")) {
        visibility = i++;
        if (group(i, Delim::paren)) i = toks_[i].link + 1;
      }
      item.errors = refused(i, item, visibility);
      if (!item.errors.empty()) {
        item.kind = ItemKind::stray;
        item.derives.clear();
        item.paths.clear();
        item.word_warnings.clear();
        if (i < end_) i = after(i);
        while (i < end_ && !starts_item(i)) i = after(i);
        item.end = i;
        previous = {};
        out.push_back(std::move(item));
        continue;
      }
      previous = declares(i);
      item.end = item_end(i, item);
      if (item.kind == ItemKind::data) {
        body_attributes(item, item);
      } else {
        item.word_warnings.clear();
      }
      if (item.kind != ItemKind::module) item.paths.clear();
      i = item.end;
      out.push_back(std::move(item));
    }
    return out;
  }

 private:
  const TokenStream& ts_;
  View<const Token> toks_;
  std::uint32_t end_;
};

}  // namespace

std::vector<Item> scan_items(const TokenStream& ts, std::uint32_t begin, std::uint32_t end) {
  return Scanner(ts, end).items(begin);
}

}  // namespace quarn_repr::cli
