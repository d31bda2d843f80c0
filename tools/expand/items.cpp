#include "items.hpp"

namespace quarn_repr::cli {

const DeriveName& name_of(Derive derive) {
  for (const DeriveName& d : derive_names) {
    if (d.derive == derive) return d;
  }
  return derive_names[0];  // every Derive is in the table
}

namespace {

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

  // One attribute's bracket group at `b`: the derives and the path it gives.
  void attribute(std::uint32_t b, Item& item) const {
    const std::uint32_t c = b + 1;
    const std::uint32_t close = toks_[b].link;
    if (c >= close || toks_[c].kind != Kind::ident) return;
    if (word(c, "path") && item.path == no_index && c + 2 < close && punct(c + 1, '=') &&
        toks_[c + 2].kind == Kind::literal) {
      item.path = c + 2;
    } else if (word(c, "derive") && group(c + 1, Delim::paren)) {
      derives(c + 1, item);
    } else if (word(c, "cfg")) {
      item.cfg = true;
    } else if (word(c, "cfg_attr") && group(c + 1, Delim::paren)) {
      cfg_attr(c + 1, item);
    }
  }

  // `cfg_attr(CONDITION, ATTR, ...)`, nested ones included: the condition is
  // not evaluated, so every derive it may add counts. A list of groups left
  // to read keeps nesting off the call stack.
  void cfg_attr(std::uint32_t group_at, Item& item) const {
    std::vector<std::uint32_t> pending{group_at};
    while (!pending.empty()) {
      const std::uint32_t g = pending.back();
      pending.pop_back();
      const std::uint32_t close = toks_[g].link;
      bool condition = true;
      for (std::uint32_t k = g + 1; k < close; k = after(k)) {
        if (toks_[k].kind == Kind::punct && toks_[k].ch == ',') {
          condition = false;
        } else if (!condition &&
                   (k == g + 1 || (toks_[k - 1].kind == Kind::punct && toks_[k - 1].ch == ','))) {
          if (word(k, "derive") && k + 1 < close && group(k + 1, Delim::paren)) {
            derives(k + 1, item);
          } else if (word(k, "cfg_attr") && k + 1 < close && group(k + 1, Delim::paren)) {
            pending.push_back(k + 1);
          }
        }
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

  std::vector<Item> items(std::uint32_t i) const {
    std::vector<Item> out;
    while (i < end_) {
      if (punct(i, '#') && punct(i + 1, '!') && group(i + 2, Delim::bracket)) {
        i = toks_[i + 2].link + 1;  // inner attribute
        continue;
      }
      if (punct(i, ';')) {
        ++i;
        continue;
      }
      Item item;
      item.begin = i;
      while (punct(i, '#') && group(i + 1, Delim::bracket)) {
        attribute(i + 1, item);
        i = toks_[i + 1].link + 1;
      }
      item.head = i;
      if (word(i, "pub")) {
        ++i;
        if (group(i, Delim::paren)) i = toks_[i].link + 1;
      }
      item.end = i < end_ ? item_end(i, item) : end_;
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
