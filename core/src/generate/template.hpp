// Templates: generated code written as the Rust source it produces, with
// holes for the input's parts. A template is read into a list of steps and
// the text of its words the first time a generator binds it, and kept for the
// rest of the process; a generator keeps the words in the output's pool once
// per call (`Bound`) and replays the steps as often as it needs, filling each
// hole from a table indexed by slot.
//
// The text reads as Rust with these rules: a word is one identifier with the
// call-site span; an operator of more than one character (`::`, `->`, `=>`,
// `==`, `&&`, `..=`, ...) is its characters, all joint but the last; `'` is
// joint (a lifetime's first half); every other punctuation, `<` and `>`
// among them, is alone; `(..)`, `{..}` and `[..]` are groups; `"..."` is a
// literal written as it stands; `#name` is a hole, and `#` before anything
// else is itself. A name that is not one of the template's slots, an
// unbalanced group or a character that makes no token stops the compile of a
// build with checks (`make` reads each template at compile time there). The
// plug-in's build reads them at run time instead: evaluating them at compile
// time cost its clean build a third of a second.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/assert.hpp"
#include "base/str.hpp"
#include "base/view.hpp"
#include "generate/emit.hpp"
#include "tokens/token.hpp"

namespace quarn_repr::tpl {

// Words and punctuation first: `interpret` makes their tokens without a
// branch on which of the three a step is.
enum class Op : std::uint8_t { word, punct, joint, literal, open, close, hole };

struct Step {
  Op op = Op::word;
  char ch = 0;            // punct, joint: the character; open, close: the Delim
  std::uint16_t at = 0;   // word, literal: offset in the words; hole: its slot
  std::uint16_t len = 0;  // word, literal: length
};

// The longest text a template may have: the offsets and lengths of its
// words, which no more than its text holds, fit a Step's 16 bits. `make`
// refuses a longer one in every build.
inline constexpr std::size_t max_text = 0xffff;

// What a hole is filled with: an identifier (its token made once, its text
// kept in the pool), a string literal made from a text, or the tokens a
// function appends.
struct Fill {
  enum class Kind : std::uint8_t { empty, name, string, splice };
  using Append = void (*)(const void* context, TokenStream& ts);

  Kind kind = Kind::empty;
  Token token;
  Str text;
  Append append = nullptr;
  const void* context = nullptr;

  void set(const emit::Name& name) {
    kind = Kind::name;
    token.kind = quarn_repr::Kind::ident;
    token.raw = name.raw;
    token.span = name.span;
    token.text = name.text.offset;
    token.len = name.text.len;
  }
  static Fill of(const emit::Name& name) {
    Fill f;
    f.set(name);
    return f;
  }
  static Fill string(Str text) {
    Fill f;
    f.kind = Kind::string;
    f.text = text;
    return f;
  }
  // `fn(ts)` appends the hole's tokens; it must outlive the replay.
  template <class F>
  static Fill splice(const F& fn) {
    Fill f;
    f.kind = Kind::splice;
    f.context = &fn;
    f.append = &call<F>;
    return f;
  }

 private:
  // A function, not a lambda converted to one: a lambda would add a type
  // and its conversion to compile for every splice.
  template <class F>
  static void call(const void* context, TokenStream& ts) {
    (*static_cast<const F*>(context))(ts);
  }
};

// A fixed name of the generated code with the call-site span, kept once.
inline Fill word(TokenStream& ts, Str text) { return Fill::of(emit::Name{ts.keep(text)}); }
// An identifier of the input, kept once, keeping its span.
inline Fill copy(TokenStream& ts, const Ident& id) { return Fill::of(emit::keep(ts, id)); }

// A hole that is not an identifier: out of line, as it is the rare one.
void fill_other(TokenStream& ts, const Fill& f);

// Every step of a template, one at a time.
void interpret(TokenStream& ts, View<const Step> steps, const char* words, std::uint32_t base,
               const Fill* fills);

namespace detail {

// Not constexpr: reaching it while a template is checked stops the compile,
// and the compiler's note names the call's argument. At run time it reports
// the fault as false.
inline bool template_error(const char*) { return false; }

constexpr bool word_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool word_char(char c) { return word_start(c) || (c >= '0' && c <= '9'); }
// A switch, not a search of a list: the compile evaluates this at every
// punctuation character of every template.
constexpr bool punct_char(char c) {
  switch (c) {
    case '=':
    case '<':
    case '>':
    case '!':
    case '~':
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '^':
    case '&':
    case '|':
    case '@':
    case '.':
    case ',':
    case ';':
    case ':':
    case '#':
    case '$':
    case '?':
    case '\'':
      return true;
    default:
      return false;
  }
}
// How many characters of `p` (`n` of them, the first a punctuation) make
// one operator as rustc reads them: `==`, `&&`, `..=`, `::`, `->` and the
// rest, whose characters but the last are joint. `<` and `>` begin none
// (`<=` and `>=` aside), so that generics stay single punctuation: `>>`,
// `<<` and `<-` are two.
constexpr std::size_t operator_length(const char* p, std::size_t n) {
  if (n < 2) return 1;
  const char a = p[0];
  const char b = p[1];
  if (a == '.' && b == '.') return n > 2 && (p[2] == '.' || p[2] == '=') ? 3 : 2;
  if (b == '>') return a == '-' || a == '=' ? 2 : 1;
  if (b == '=') {
    switch (a) {
      case '=':
      case '!':
      case '<':
      case '>':
      case '+':
      case '-':
      case '*':
      case '/':
      case '%':
      case '^':
      case '&':
      case '|':
        return 2;
      default:
        return 1;
    }
  }
  return a == b && (a == ':' || a == '&' || a == '|') ? 2 : 1;
}
constexpr bool space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
// Str's comparison calls memcmp, which not every compiler evaluates on the
// arrays a template is compiled into.
constexpr bool same(const char* a, Str b) {
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The slot that a hole's name names; `slots.size()` for none.
constexpr std::size_t slot_of(View<const Str> slots, Str name) {
  std::size_t slot = 0;
  while (slot < slots.size() &&
         !(slots[slot].size() == name.size() && same(slots[slot].data(), name))) {
    ++slot;
  }
  return slot;
}

// Reads `text` step by step, handing each step and its text (a word, a
// literal, a hole's name) to `out`; false, having stopped, at a fault.
template <class Out>
constexpr bool scan(Str text, Out& out) {
  // Raw characters: every call the evaluator makes per character costs.
  const char* const p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  char open[32] = {};
  std::size_t depth = 0;
  while (i < n) {
    const char c = p[i];
    Step s;
    if (space(c)) {
      ++i;
      continue;
    }
    if (word_start(c) || (c == '#' && i + 1 < n && word_start(p[i + 1]))) {
      const bool hole = c == '#';
      const std::size_t start = hole ? i + 1 : i;
      std::size_t end = start;
      while (end < n && word_char(p[end])) ++end;
      s.op = hole ? Op::hole : Op::word;
      if (!out(s, Str(p + start, end - start))) return false;
      i = end;
      continue;
    }
    if (c == '"') {
      std::size_t end = i + 1;
      while (end < n && p[end] != '"') end += p[end] == '\\' ? 2 : 1;
      if (end >= n) return template_error("unterminated string");
      s.op = Op::literal;
      out(s, Str(p + i, end + 1 - i));
      i = end + 1;
      continue;
    }
    const Delim delim = c == '(' || c == ')'   ? Delim::paren
                        : c == '{' || c == '}' ? Delim::brace
                        : c == '[' || c == ']' ? Delim::bracket
                                               : Delim::none;
    if (delim != Delim::none) {
      const bool opens = c == '(' || c == '{' || c == '[';
      if (opens) {
        if (depth == sizeof open) return template_error("groups nested too deeply");
        open[depth++] = static_cast<char>(delim);
      } else if (depth == 0 || open[--depth] != static_cast<char>(delim)) {
        return template_error("unbalanced group");
      }
      s.op = opens ? Op::open : Op::close;
      s.ch = static_cast<char>(delim);
      out(s, Str());
      ++i;
      continue;
    }
    if (!punct_char(c)) return template_error("not a token");
    const std::size_t end = i + operator_length(p + i, n - i);
    for (; i < end; ++i) {
      s.op = i + 1 < end || p[i] == '\'' ? Op::joint : Op::punct;
      s.ch = p[i];
      out(s, Str());
    }
  }
  if (depth != 0) return template_error("unclosed group");
  return true;
}

// Checks what only a template's text tells: that each hole names a slot.
struct Check {
  View<const Str> slots;
  constexpr bool operator()(const Step& s, Str text) const {
    if (s.op != Op::hole) return true;
    if (slot_of(slots, text) == slots.size()) return template_error("a hole that names no slot");
    return true;
  }
};

constexpr bool valid(Str text, View<const Str> slots) {
  Check check{slots};
  return scan(text, check);
}

}  // namespace detail

// The steps and words of a template, in one block: room for `room` steps,
// then the words and literals one after another.
struct Compiled {
  std::uint32_t step_count = 0;
  std::uint32_t word_bytes = 0;
  std::uint32_t slots_used = 0;  // one past the highest slot a hole names
  std::uint32_t room = 0;

  const Step* steps() const { return reinterpret_cast<const Step*>(this + 1); }
  const char* words() const { return reinterpret_cast<const char*>(steps() + room); }
};

// A template: its text, the names of its slots in slot order, and the steps
// once read. Declared at namespace scope and initialized as a constant, so
// there is no start-up code; made by `make`.
class Template {
 public:
  // The steps, read on first use and published for every thread; null when
  // memory ran out (the out-of-memory flag is then raised).
  const Compiled* compiled();

 private:
  // Only through `make`, which checks the text's length.
  template <const Str& Text, const auto& Slots>
  friend constexpr Template make();
  constexpr Template(Str text, View<const Str> slots) : text_(text), slots_(slots) {}

  Str text_;
  View<const Str> slots_;
  const Compiled* compiled_ = nullptr;
};

// `Text` against the slot names `Slots` (an array of Str). Where checks are
// on, a fault in the text stops the compile.
template <const Str& Text, const auto& Slots>
constexpr Template make() {
  static_assert(Text.size() <= max_text, "a template longer than a Step can index");
#if QUARN_REPR_ASSERTS_ON
  static_assert(detail::valid(Text, Slots), "a template with a fault");
#endif
  return Template(Text, Slots);
}

// A template with its words in one output's pool: replayed as often as
// needed into that output (checked where checks are on), each time with
// the fills of that occurrence (indexed by slot).
class Bound {
 public:
  Bound(TokenStream& ts, Template& t);

  template <std::size_t N>
  void emit(TokenStream& ts, const Fill (&fills)[N]) const {
    QUARN_REPR_ASSERT(slots_used_ <= N);  // every hole has its fill
    replay(ts, fills);
  }
  // The same with fills whose count the caller has checked.
  void replay(TokenStream& ts, const Fill* fills) const {
    // The words' offsets are into the pool of the stream bound to.
    QUARN_REPR_ASSERT(&ts == pool_);
    interpret(ts, View<const Step>(steps_, step_count_), words_, base_, fills);
  }

 private:
  const Step* steps_ = nullptr;
  std::size_t step_count_ = 0;
  const char* words_ = nullptr;
  std::size_t slots_used_ = 0;
  std::uint32_t base_ = 0;
  const TokenStream* pool_;
};

// The holes a loop over the variants fills for each variant: `variant` with
// its name, `constant` with the name of its discriminant's constant, that
// name after `prefix` (emit::constant), the name itself for none.
struct Naming {
  std::size_t variant = 0;
  std::size_t constant = 0;
  Str prefix;

  // Both holes for variant `v`.
  void fill(TokenStream& ts, const Ident& v, Fill* fills) const;
};

// `each` once per variant, in declaration order, with the holes of `names`
// filled (each name kept once per call of this).
void per_variant(TokenStream& ts, const Input& input, const Bound& each, Fill* fills,
                 const Naming& names);

// The same, with `held` in place of `each` for the fallback that holds the
// value; `held` may be null to leave the fallback out.
void per_variant(TokenStream& ts, const Input& input, const Bound& each, const Bound* held,
                 Fill* fills, const Naming& names);

}  // namespace quarn_repr::tpl
