#include "printer.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lexer/literal.hpp"
#include "tokens/operators.hpp"

namespace quarn_repr::cli {

namespace {

// rustfmt's defaults: max_width, fn_call_width and the indent.
constexpr std::size_t max_width = 100;
constexpr std::size_t call_width = 60;
constexpr std::size_t indent_width = 4;
// Groups nested deeper than this are indented no further, so that a line
// costs at most its own text and this: indenting every level would make the
// output grow with depth times lines, a gigabyte for 16,000 nested groups.
constexpr std::size_t max_indent = indent_limit;

// Per-token layout facts from the first pass.
enum Flag : std::uint8_t {
  space_before = 1 << 0,   // one space before it when on the same line as the previous token
  top_separator = 1 << 1,  // `,` or `;` directly in its group and outside `<...>`
  attribute = 1 << 2,      // bracket group of an attribute that stands on its own line
  where_clause = 1 << 3,   // `where` that starts a where clause
  block = 1 << 4,          // brace group laid out as an indented block
  call = 1 << 5,           // parenthesised call arguments
  has_comma = 1 << 6,      // group with a top_separator comma of its own
  has_block = 1 << 7,      // group with a block somewhere inside
};

// What the previous token asks of the next one.
enum class Prev : std::uint8_t {
  open,         // nothing before: start of the stream or of a group
  glue,         // attach the next token: `::` `.` `#` `$` unary ops, generic `<`
  tick,         // lifetime apostrophe: the next identifier is a name, not a keyword
  ident,        // identifier that is not a keyword
  keyword,      // keyword that starts an expression, type or item
  literal,      //
  close,        // closing delimiter
  angle_close,  // `>` that closes generics
  question,     // `?`
  op,           // binary operators, `=`, `:`, `,`, `;`, macro `!` before braces
};

enum class Keyword : std::uint8_t { none, other, glue_paren, glue_angle };

Keyword keyword(std::string_view s) {
  // Values and path roots (`self`, `Self`, `super`, `crate`, `true`, `false`)
  // behave like identifiers; `await` only follows a `.`.
  static constexpr std::string_view others[] = {
      "as",     "async",  "box",   "break",  "const",  "continue", "dyn",   "else",
      "enum",   "extern", "if",    "in",     "let",    "loop",     "match", "mod",
      "move",   "mut",    "ref",   "return", "static", "struct",   "trait", "type",
      "unsafe", "use",    "where", "while",  "yield"};
  if (s.size() < 2 || s.size() > 8 || s[0] < 'a' || s[0] > 'y') return Keyword::none;
  if (s == "fn" || s == "pub") return Keyword::glue_paren;    // `fn(u8)`, `pub(crate)`
  if (s == "impl" || s == "for") return Keyword::glue_angle;  // `impl<T>`, `for<'a>`
  for (std::string_view k : others) {
    if (s == k) return Keyword::other;
  }
  return Keyword::none;
}

// Columns count characters, not bytes.
std::size_t text_width(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

bool invisible(const Token& t) {
  return (t.kind == Kind::group || t.kind == Kind::end) && t.delim == Delim::none;
}

char open_char(Delim d) { return d == Delim::paren ? '(' : d == Delim::brace ? '{' : '['; }
char close_char(Delim d) { return d == Delim::paren ? ')' : d == Delim::brace ? '}' : ']'; }

// The operator that starts at `i`: joint punctuation glued into `::`, `=>`,
// `..=` and the like. Returns its length in tokens (1 for a lone character).
std::uint32_t operator_length(View<const Token> toks, std::uint32_t i, bool in_generics) {
  // Inside generics `>>` closes two lists; it is never a shift.
  if (in_generics && toks[i].ch == '>') return 1;
  char chars[max_operator_length];
  std::size_t n = 0;
  for (std::size_t k = i; k < toks.size() && toks[k].kind == Kind::punct && n < max_operator_length;
       ++k) {
    chars[n++] = toks[k].ch;
    if (toks[k].spacing != Spacing::joint) break;
  }
  return static_cast<std::uint32_t>(quarn_repr::operator_length(std::string_view(chars, n)));
}

class SourcePrinter {
 public:
  SourcePrinter(const TokenStream& ts, std::string& out) : ts_(ts), toks_(ts.tokens()), out_(out) {}

  void run() {
    analyse();
    emit();
  }

 private:
  std::size_t token_width(std::uint32_t i) const {
    const Token& t = toks_[i];
    switch (t.kind) {
      case Kind::ident:
        return text_width(ts_.text(t)) + (t.raw ? 2 : 0);
      case Kind::literal:
        return text_width(ts_.text(t));
      case Kind::punct:
        return 1;
      case Kind::group:
      case Kind::end:
        return t.delim == Delim::none ? 0 : 1;
    }
    return 0;
  }

  // First pass: how each token joins the previous one on a line, which
  // groups are blocks, calls or attributes, and how wide each group's
  // contents are when printed on one line. One step per token kind; what a
  // step needs of the tokens before it is in `before_` and the open groups.
  void analyse() {
    const auto n = static_cast<std::uint32_t>(toks_.size());
    flags_.assign(n, 0);
    width_.assign(n, 0);
    open_.clear();
    open_.push_back(Open{no_index, 0, 0, true});
    before_ = Before{};
    pos_ = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      if (invisible(toks_[i])) continue;
      const Before b = before_;
      before_ = Before{};
      switch (toks_[i].kind) {
        case Kind::ident:
          ident(i, b);
          break;
        case Kind::literal:
          place(i, false, b);
          before_.prev = Prev::literal;
          break;
        case Kind::punct:
          i = punct(i, b);
          break;
        case Kind::group:
          open_group(i, b);
          break;
        case Kind::end:
          close_group(i, b);
          break;
      }
    }
  }

  // What the tokens before ask of the next one.
  enum class After : std::uint8_t {
    nothing,
    hash,  // `#` or `#!`: a bracket group is an attribute
    bang,  // a macro's `!`: its group is the macro's body
  };
  struct Before {
    Prev prev = Prev::open;
    Keyword keyword = Keyword::none;  // when `prev` is a keyword
    bool joint = false;               // joint punctuation
    After after = After::nothing;
  };
  // An open group in the first pass.
  struct Open {
    std::uint32_t at;
    std::uint32_t angle = 0;  // open generic `<` in this group
    std::uint64_t start = 0;  // flat column after the opening delimiter
    bool is_block = false;    // brace block or the top level
    bool fn_sig = false;      // saw `fn`; its parameter list is the next `(`
    bool contains_block = false;
  };

  static bool attached(const Before& b) {
    return b.prev == Prev::open || b.prev == Prev::glue || b.prev == Prev::tick || b.joint;
  }
  static bool is_value(const Before& b) {
    return b.prev == Prev::ident || b.prev == Prev::literal || b.prev == Prev::close ||
           b.prev == Prev::angle_close || b.prev == Prev::question;
  }

  // Puts token `i` on the flat line, glued to what is before it or spaced.
  void place(std::uint32_t i, bool glue, const Before& b) {
    const bool space = !glue && !attached(b);
    if (space) flags_[i] |= space_before;
    pos_ += (space ? 1 : 0) + token_width(i);
  }

  void ident(std::uint32_t i, const Before& b) {
    const Token& t = toks_[i];
    const std::string_view text = ts_.text(t);
    const Keyword kw = t.raw || b.prev == Prev::tick ? Keyword::none : keyword(text);
    place(i, false, b);
    Open& f = open_.back();
    if (kw != Keyword::none) {
      if (text == "where" && f.is_block && f.angle == 0) flags_[i] |= where_clause;
      if (text == "fn") f.fn_sig = true;
    }
    // A lifetime's name is spaced like a literal: `&'a [u8]`, `'a + 'b`.
    before_.prev = b.prev == Prev::tick  ? Prev::literal
                   : kw == Keyword::none ? Prev::ident
                                         : Prev::keyword;
    before_.keyword = kw;
  }

  // A punctuation character or a compound operator; returns its last token.
  std::uint32_t punct(std::uint32_t i, const Before& b) {
    Open& f = open_.back();
    const std::uint32_t len = operator_length(toks_, i, f.angle > 0);
    const char c = toks_[i].ch;
    const char c2 = len > 1 ? toks_[i + 1].ch : 0;
    bool glue = false;
    Prev next = Prev::op;
    if (len == 2 && c == ':' && c2 == ':') {
      glue = b.prev == Prev::ident || b.prev == Prev::angle_close || b.prev == Prev::close;
      next = Prev::glue;
    } else if (len > 1 && c == '.' && c2 == '.') {  // ranges
      glue = is_value(b);
      next = Prev::glue;
    } else if (len > 1 && !(c == '&' && c2 == '&')) {
      // a binary operator
    } else if (c == '\'') {
      next = Prev::tick;
    } else if (c == ',' || c == ';') {
      glue = true;
      if (f.angle == 0 || c == ';') {
        flags_[i] |= top_separator;
        if (c == ',' && f.at != no_index) flags_[f.at] |= has_comma;
      }
      if (c == ';') f.angle = 0, f.fn_sig = false;  // generics never span a `;`
    } else if (c == ':') {
      glue = true;
    } else if (c == '.') {
      glue = true;
      next = Prev::glue;
    } else if (c == '?') {
      glue = true;
      next = Prev::question;
    } else if (c == '!' && b.prev == Prev::ident && i + 1 < toks_.size() &&
               toks_[i + 1].kind == Kind::group && toks_[i + 1].delim != Delim::none) {
      glue = true;  // a macro call; a brace body is set off by a space
      next = toks_[i + 1].delim == Delim::brace ? Prev::op : Prev::glue;
      before_.after = After::bang;
    } else if (c == '!' || c == '&' || c == '*' || c == '-') {
      if (c == '!' || !is_value(b)) next = Prev::glue;                      // unary
      if (c == '!' && b.after == After::hash) before_.after = After::hash;  // `#![...]`
    } else if (c == '#' || c == '$') {
      next = Prev::glue;
      if (c == '#') before_.after = After::hash;
    } else if (c == '<' && b.prev != Prev::literal && b.prev != Prev::close &&
               b.prev != Prev::question) {
      glue = b.prev == Prev::ident || (b.prev == Prev::keyword && b.keyword == Keyword::glue_angle);
      ++f.angle;
      next = Prev::glue;
    } else if (c == '>' && f.angle > 0) {
      glue = true;
      --f.angle;
      next = Prev::angle_close;
    }
    place(i, glue, b);
    for (std::uint32_t k = 1; k < len; ++k) pos_ += token_width(i + k);
    const std::uint32_t last = i + len - 1;
    before_.prev = next;
    before_.joint = toks_[last].spacing == Spacing::joint;
    return last;
  }

  void open_group(std::uint32_t i, const Before& b) {
    const Token& t = toks_[i];
    Open& f = open_.back();
    const bool callee =
        b.prev == Prev::ident || b.prev == Prev::close || b.prev == Prev::angle_close;
    bool glue = false;
    std::uint8_t flags = 0;
    if (t.delim == Delim::paren) {
      glue = callee || (b.prev == Prev::keyword && b.keyword == Keyword::glue_paren);
      if (f.fn_sig && f.angle == 0) {
        f.fn_sig = false;  // a declaration's parameters, not a call
      } else if (callee || b.after == After::bang) {
        flags |= call;
      }
    } else if (t.delim == Delim::bracket) {
      glue = callee || b.prev == Prev::question;
      if (b.after == After::hash && f.is_block) flags |= attribute;
    } else if (b.after != After::bang) {
      flags |= block;
      f.contains_block = true;
      f.fn_sig = false;
    }
    place(i, glue, b);
    flags_[i] |= flags;
    open_.push_back(Open{i, 0, pos_, (flags & block) != 0});
    // A macro's brace body keeps its contents apart from the braces.
    before_.prev = t.delim == Delim::brace && !(flags & block) ? Prev::op : Prev::open;
  }

  void close_group(std::uint32_t i, const Before& b) {
    if (open_.size() < 2) {  // unbalanced; TokenStream never builds this
      before_ = Before{b.prev, b.keyword, b.joint, After::nothing};
      return;
    }
    const Open done = open_.back();
    open_.pop_back();
    width_[done.at] =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(pos_ - done.start, UINT32_MAX));
    if (done.contains_block) {
      flags_[done.at] |= has_block;
      open_.back().contains_block = true;
    }
    const bool empty = done.at + 1 == i;
    place(i, toks_[i].delim != Delim::brace || empty || done.is_block, b);
    before_.prev = Prev::close;
  }

  // Width of what follows the group ending at `e` on the same line, up to
  // the next place where the line may break; past max_width it only matters
  // that it is more, and stopping there keeps a deep nest of groups linear.
  std::size_t rest_width(std::uint32_t e) const {
    std::size_t w = 0;
    for (std::uint32_t j = e + 1; j < toks_.size() && w <= max_width;) {
      const Token& t = toks_[j];
      if (invisible(t)) {
        ++j;
        continue;
      }
      const std::size_t sp = (flags_[j] & space_before) ? 1 : 0;
      if (t.kind == Kind::end) {
        if (t.delim == Delim::brace) break;
        w += 1;
        if (flags_[t.link] & attribute) break;  // the attribute ends its line
        ++j;
        continue;
      }
      if (t.kind == Kind::ident && (flags_[j] & where_clause)) break;
      if (t.kind == Kind::group) {
        if (flags_[j] & (block | has_block)) {
          if (flags_[j] & block) w += 2;  // " {"
          break;
        }
        w += sp + 2 + width_[j];
        j = t.link + 1;
        continue;
      }
      // A method chain may break before its `.`, a statement after its separator.
      if (t.kind == Kind::punct && t.ch == '.' && t.spacing == Spacing::alone) break;
      w += sp + token_width(j);
      if (flags_[j] & top_separator) break;
      ++j;
    }
    return w;
  }

  // Whether the parenthesised group at `i`, opening at the current column,
  // is laid out one element per line, as rustfmt does with calls whose
  // arguments are wider than fn_call_width or lines longer than max_width.
  bool breaks(std::uint32_t i) const {
    const std::uint8_t f = flags_[i];
    const std::size_t flat = width_[i];
    if ((f & has_block) || flat == 0) return false;
    const std::uint32_t e = toks_[i].link;
    const bool too_long = col_ + 1 + flat + 1 + rest_width(e) > max_width;
    const bool too_wide = (f & call) && flat > call_width;
    if (!too_long && !too_wide) return false;
    if (!(f & has_comma)) {
      // A lone argument that is itself a call stays on this line and breaks
      // inside instead.
      std::uint32_t last = e - 1;
      while (last > i && invisible(toks_[last])) --last;
      const Token& l = toks_[last];
      if (l.kind == Kind::end && l.delim == Delim::paren && (flags_[l.link] & call)) return false;
    }
    return true;
  }

  // Whether the token after a block's closing brace continues its line.
  bool continues_line(std::uint32_t e) const {
    std::uint32_t j = e + 1;
    while (j < toks_.size() && invisible(toks_[j])) ++j;
    if (j >= toks_.size()) return false;
    const Token& t = toks_[j];
    if (t.kind == Kind::punct) return t.ch == ',' || t.ch == ';' || t.ch == '.' || t.ch == '?';
    if (t.kind == Kind::end) return t.delim != Delim::brace;
    return t.kind == Kind::ident && !t.raw && ts_.text(t) == "else";
  }

  void put(char c) {
    out_.push_back(c);
    ++col_;
  }
  void put(std::string_view s) {
    out_.append(s);
    col_ += text_width(s);
  }
  void newline() {
    out_.push_back('\n');
    col_ = std::min(indent_, max_indent) * indent_width;
    out_.append(col_, ' ');
    pending_ = false;
  }
  void gap(std::uint32_t i) {
    if (pending_) {
      newline();
    } else if (flags_[i] & space_before) {
      put(' ');
    }
  }
  void dedent() {
    if (indent_ > 0) --indent_;
  }

  enum class Mode : std::uint8_t { block, inline_, vertical };
  struct Frame {
    Mode mode;
    bool in_where = false;
  };

  void close_block(std::uint32_t e) {
    if (frames_.back().mode == Mode::block && !continues_line(e)) pending_ = true;
  }

  void emit() {
    frames_.clear();
    frames_.push_back(Frame{Mode::block});
    for (std::uint32_t i = 0; i < toks_.size(); ++i) {
      const Token& t = toks_[i];
      if (invisible(t)) continue;
      switch (t.kind) {
        case Kind::ident:
          if (flags_[i] & where_clause) {
            newline();
            put("where");
            frames_.back().in_where = true;
            ++indent_;
            pending_ = true;
            break;
          }
          gap(i);
          if (t.raw) put("r#");
          put(ts_.text(t));
          break;
        case Kind::literal:
          gap(i);
          put(ts_.text(t));
          break;
        case Kind::punct:
          gap(i);
          put(t.ch);
          if (flags_[i] & top_separator) {
            Frame& f = frames_.back();
            if (t.ch == ';' && f.in_where) {
              f.in_where = false;
              dedent();
            }
            if (f.mode != Mode::inline_) pending_ = true;
          }
          break;
        case Kind::group:
          if (flags_[i] & block) {
            Frame& f = frames_.back();
            if (f.in_where) {
              f.in_where = false;
              dedent();
              newline();
            } else {
              gap(i);
            }
            if (t.link == i + 1) {
              put("{}");
              i = t.link;
              close_block(i);
              break;
            }
            put('{');
            ++indent_;
            frames_.push_back(Frame{Mode::block});
            pending_ = true;
            break;
          }
          gap(i);
          if (t.delim == Delim::paren && breaks(i)) {
            put('(');
            ++indent_;
            frames_.push_back(Frame{Mode::vertical});
            pending_ = true;
            break;
          }
          put(open_char(t.delim));
          frames_.push_back(Frame{Mode::inline_});
          break;
        case Kind::end: {
          if (frames_.size() < 2) break;
          const Mode mode = frames_.back().mode;
          frames_.pop_back();
          if (mode == Mode::inline_) {
            gap(i);
            put(close_char(t.delim));
            if (flags_[t.link] & attribute) pending_ = true;
          } else {
            dedent();
            newline();
            put(close_char(t.delim));
            if (mode == Mode::block) close_block(i);
          }
          break;
        }
      }
    }
    if (!toks_.empty()) out_.push_back('\n');
  }

  const TokenStream& ts_;
  View<const Token> toks_;
  std::string& out_;
  std::vector<std::uint8_t> flags_;
  std::vector<std::uint32_t> width_;
  // First pass.
  std::vector<Open> open_;
  Before before_;
  std::uint64_t pos_ = 0;
  // Second pass.
  std::vector<Frame> frames_;
  std::size_t indent_ = 0;
  std::size_t col_ = 0;
  bool pending_ = false;
};

}  // namespace

void print_source(const TokenStream& ts, std::string& out) { SourcePrinter(ts, out).run(); }

std::optional<CompileError> as_compile_error(const TokenStream& ts) {
  if (ts.size() != 5) return std::nullopt;
  const Token& name = ts[0];
  const Token& bang = ts[1];
  const Token& group = ts[2];
  const Token& lit = ts[3];
  if (name.kind != Kind::ident || name.raw || ts.text(name) != "compile_error") return std::nullopt;
  if (bang.kind != Kind::punct || bang.ch != '!') return std::nullopt;
  if (group.kind != Kind::group || group.delim != Delim::brace || group.link != 4) {
    return std::nullopt;
  }
  if (lit.kind != Kind::literal) return std::nullopt;
  std::string message;
  if (!unescape_string_literal(ts.text(lit), message)) return std::nullopt;
  return CompileError{std::move(message), name.span, group.span};
}

}  // namespace quarn_repr::cli
