// Structure-aware: the fuzz bytes drive a generator of well-formed items,
// mostly enums, with every attribute, generics, visibility, field, discriminant
// and nesting form the parser must take, and the generator predicts the answer.
// `$( ... )` in the generated text marks an invisible group (the compiler's
// `macro_rules!` fragments) and `$crate` the identifier; both are made so after
// lexing. Running out
// of bytes picks the first choice everywhere, which is `#[repr(u8)] enum E { A }`.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "lexer/lexer.hpp"
#include "syntax/parser.hpp"

using namespace quarn_repr;

namespace {

// Turns the fuzz input into a sequence of decisions, one byte for each. Reading past the end
// yields 0 and leaves the position where it is, so generation finishes on any input. The order of
// the calls is the input format: adding or moving a draw changes what every later byte of a saved
// input means.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // n must not be zero, and values above 255 cannot come up, since one byte decides. The remainder
  // leans slightly to small results: for n = 10, each of 0 to 5 has 26 bytes that lead to it and
  // each of 6 to 9 has 25.
  std::uint32_t below(std::uint32_t n) { return byte() % n; }
  // True with a chance of `in256`/256; false once the bytes run out.
  bool chance(std::uint32_t in256) {
    const std::uint8_t b = byte();
    // Byte 0 is excluded because it is also what an exhausted input returns. chance(12) is thus
    // true for the bytes 1 to 12, which is 12 of 256.
    return b != 0 && b <= in256;
  }
  // One byte selects the entry, so an array longer than 256 would have entries that cannot be
  // reached. Repeating an entry raises its weight, as the plain spaces in `separators` do.
  template <class T, std::size_t N>
  const T& pick(const std::array<T, N>& options) {
    return options[below(N)];
  }

 private:
  // Borrowed from the caller, not copied: the input has to outlive this object.
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Mostly shallow; now and then far past the lexer's group limit and the
// syntax parser's recursion limit (two levels per `Option<`).
std::uint32_t depth(Choices& in, std::uint32_t shallow) {
  // Bytes below 248 give 0 to `shallow`. The other eight give 40 + 4 * byte + byte, from 40 up to
  // 1315, which is enough to pass the nesting limits. An exhausted input gives 0, hence no
  // nesting.
  const std::uint8_t b = in.byte();
  if (b < 248) return b % (shallow + 1);
  return 40u + 4u * in.byte() + in.byte();
}

// What parsing the item should give.
struct Prediction {
  // Filled in while the variant's text is generated: the attributes first, then the name and the
  // fields. `holds()` combines the flags, so it is meaningful only once the whole variant has been
  // written.
  struct VariantFacts {
    std::string name;  // as the identifier's text, without `r#`
    bool fields = false;
    bool bad_meta = false;  // a `quarn` attribute that does not meta-parse
    bool fallback = false;
    // A tuple variant of one field, and that field's type.
    bool one_field = false;
    // `repr` when the generator wrote the repr's own type, `other` when it wrote a type that
    // certainly differs. `unsure` remains for a field of a random type, which might happen to be
    // either.
    enum class Held { unsure, repr, other } held = Held::unsure;
    // A `quarn` attribute that may pass the parser's depth limit.
    bool deep_meta = false;
    // The fallback that holds the value it read.
    bool holds() const { return fields && one_field && fallback && !bad_meta; }
  };
  bool is_enum = true;
  std::vector<VariantFacts> variants;
  bool generic = false;
  bool repr_seen = false;
  std::string repr_error;  // of the first repr attribute; empty when it is read
  std::string repr_text;   // the identifier it holds, without `r#`
  // Tokens follow the item. They are reported only when nothing else is wrong, so `message` tests
  // this last.
  bool leftover = false;
  bool deep = false;  // some nesting may pass the limit
  std::string name;

  // The message, "" for an implementation, "?" for a syntax parser error,
  // "??" for either an implementation or an error.
  std::string message() const {
    // The tests stand in the order in which errors take precedence, and the first that applies is
    // the answer. A struct with a bad repr is still just \"input must be an enum\", and a generic
    // enum without a repr is reported as generic.
    if (!is_enum) return "input must be an enum";
    for (const VariantFacts& v : variants) {
      // Too deep an attribute on a holding fallback makes it a variant with a field.
      if (v.holds() && v.deep_meta) return "??";
      // Within one variant, fields win over an attribute that does not parse. Between variants,
      // position decides: a bad attribute on the first comes before fields on the second.
      if (v.fields && !v.holds()) return "must be a unit variant";
      if (v.bad_meta) return "?";
    }
    if (variants.empty()) return "there must be at least one variant";
    if (generic) return "generic enum is not supported";
    if (!repr_seen) return "missing #[repr(...)] attribute";
    if (!repr_error.empty()) return repr_error;
    // Counts variants, not marks, because a bool adds at most 1: a variant with two `quarn(other)`
    // attributes is still one fallback.
    int fallbacks = 0;
    for (const VariantFacts& v : variants) fallbacks += v.fallback;
    if (fallbacks > 1) return "only one variant can be #[quarn(other)]";
    for (const VariantFacts& v : variants) {
      if (!v.holds() || v.held == VariantFacts::Held::repr) continue;
      // With a random field type, or an attribute deep enough to hit the limit, the outcome cannot
      // be told from here. The caller then accepts either answer, and relies on the checks already
      // made in `check_entries`.
      if (v.held == VariantFacts::Held::unsure || v.deep_meta) return "??";
      return "the fallback's field must be of the repr type `" + repr_text + "`";
    }
    if (leftover) return "unexpected token";
    return "";
  }
};

// One attribute's content together with what the parser should make of it, so that text and
// prediction cannot drift apart.
struct Form {
  std::string_view text;
  std::string_view outcome;  // repr: the error; quarn: "other", "" or "bad"
};

// A form with an empty outcome must read `repr(` identifier `)`, because `item_attrs` cuts the
// identifier out by position. The first entry is what an exhausted input gets, and `repr(u8)`
// stands at both ends, which doubles its weight.
constexpr std::array<Form, 34> repr_forms = {{
    {"repr(u8)", ""},
    {"repr(i8)", ""},
    {"repr(u16)", ""},
    {"repr(i32)", ""},
    {"repr(u64)", ""},
    {"repr(i128)", ""},
    {"repr(usize)", ""},
    {"repr(isize)", ""},
    {"repr(C)", ""},
    {"repr(Größe)", ""},
    {"repr(r#u8)", ""},
    {"repr(dyn)", ""},
    {"repr(r#type)", ""},
    {"repr", "unexpected end of input, expected parentheses"},
    {"repr[u8]", "expected parentheses"},
    {"repr{u8}", "expected parentheses"},
    {"repr = 1", "expected parentheses"},
    {"repr = \"u8\"", "expected parentheses"},
    {"repr()", "unexpected end of input, expected identifier"},
    {"repr(1)", "expected identifier"},
    {"repr(type)", "expected identifier"},
    {"repr(_)", "expected identifier"},
    {"repr(Self)", "expected identifier"},
    {"repr(::u8)", "expected identifier"},
    {"repr((u8))", "expected identifier"},
    {"repr('a')", "expected identifier"},
    {"repr(u8, C)", "unexpected token"},
    {"repr(u8,)", "unexpected token"},
    {"repr(C, u8)", "unexpected token"},
    {"repr(align(4))", "unexpected token"},
    {"repr(u8 u16)", "unexpected token"},
    {"repr(u8::x)", "unexpected token"},
    {"repr(u8 = 1)", "unexpected token"},
    {"repr(u8)", ""},
}};

// \"other\" needs the bare word `other` as an item of its own: `quarn(other = true)`,
// `quarn(other())` and `quarn(r#other)` parse but do not mark a fallback. \"bad\" forms are no
// list of meta items, and the prediction for them is some parser error without its text.
constexpr std::array<Form, 30> quarn_forms = {{
    {"quarn(other)", "other"},
    {"quarn(other, other)", "other"},
    {"quarn(rename, other,)", "other"},
    {"quarn(-1, \"s\", b'x', 1.5, other)", "other"},
    {"quarn(true, other)", "other"},
    {"quarn($(other))", "other"},
    {"quarn(other = true)", ""},
    {"quarn(other = -1)", ""},
    {"quarn(other())", ""},
    {"quarn(other(other))", ""},
    {"quarn(1)", ""},
    {"quarn", ""},
    {"quarn()", ""},
    {"quarn = 1", ""},
    {"quarn = r\"x\"", ""},
    {"quarn(a::other)", ""},
    {"quarn(::other)", ""},
    {"quarn(r#other)", ""},
    {"quarn(x(other))", ""},
    {"quarn(rename = \"other\")", ""},
    {"quarn(=)", "bad"},
    {"quarn(other other)", "bad"},
    {"quarn(other = x)", "bad"},
    {"quarn[other]", "bad"},
    {"quarn{other}", "bad"},
    {"quarn(,)", "bad"},
    {"quarn(other,,)", "bad"},
    {"quarn = x", "bad"},
    {"quarn(other) x", "bad"},
    {"quarn(- other)", "bad"},
}};

// Attributes that are neither `repr` nor `quarn` to the parser.
constexpr std::array<std::string_view, 18> other_attrs = {
    "derive(Serialize_repr, Deserialize_repr)",
    "allow(dead_code, clippy::all)",
    "doc = \"text\"",
    "doc = r#\"raw \"text\"\"#",
    "doc(hidden)",
    "cfg_attr(test, repr(u8))",
    "wirebind(other)",
    "::repr(u8)",
    "r#repr(u8)",
    "repr::inner(u8)",
    "quarn::x(other)",
    "must_use = \"x\"",
    "a::b::c",
    "attr(+ - * [] {} () ; #)",
    "other",
    "non_exhaustive",
    "r#quarn(other)",
    "deprecated(since = \"1\", note = \"\\u{1F600}\")",
};

// The `///` forms end in a newline, since a line comment without one would swallow the word that
// follows. Some hold quotes, backslashes or a control character, which have to survive being
// turned into a doc string.
constexpr std::array<std::string_view, 12> doc_comments = {
    "/// doc\n",       "///\n",          "/// \"quoted\" \\ back\n",
    "/** block */",    "/**\n * x\n */", "/** /* in */ */",
    "/// \t tab \r\n", "///doc\n",       "/// é ünï 日本\n",
    "/** \" */",       "/// \x7f\n",     "/**/",
};

constexpr std::array<std::string_view, 12> separators = {
    " ", " ", " ", " ", "\n", "\t", "\r\n", "/* c */", "// c\n", "/**/", "/***/", "/* /* n */ */",
};

constexpr std::array<std::string_view, 18> names = {
    "E",  "A",    "B",  "Level", "Low", "High",  "Größe", "r#match", "r#type",
    "Ñu", "日本", "_x", "a1",    "dyn", "async", "try",   "union",   "r#enum",
};

// Writes the item and records the facts about it in the same pass, so that each choice updates the
// text and the prediction together. A generator makes one item: `item` moves the text out at its
// end.
class Generator {
 public:
  Generator(Choices& in, Prediction& p) : in_(in), p_(p) {}

  // The order of the steps is that of the source text, and the prediction depends on it too:
  // `fields` needs the repr identifier that `item_attrs` has stored, so the attributes must come
  // before the variants.
  std::string item() {
    const bool wrap = in_.chance(12);
    if (wrap) open_invisible();
    item_attrs();
    visibility();
    // 0 is an enum; 1 and 4 are structs with braces and without a body, 2 is a tuple struct and 3
    // a union. Anything but 0 settles the prediction, whatever is generated afterwards.
    const std::uint32_t kind = in_.chance(24) ? 1 + in_.below(4) : 0;
    p_.is_enum = kind == 0;
    word(kind == 0 ? "enum" : kind == 3 ? "union" : "struct");
    p_.name = name();
    generics();
    if (kind == 2) {  // tuple struct
      word("(");
      type(0);
      word(")");
      // In a tuple struct Rust puts the `where` clause after the fields, before the semicolon; in
      // the other forms it comes before the body.
      where_clause();
      word(";");
    } else if (kind == 4) {  // unit struct
      where_clause();
      word(";");
    } else {
      where_clause();
      word("{");
      if (kind == 0) {
        variants();
      } else {
        word("a: ");
        type(0);
      }
      word("}");
    }
    if (wrap) close_invisible();
    // Written after the invisible group has closed, so the extra tokens follow the item at the top
    // level rather than inside the group.
    if (in_.chance(10)) {
      p_.leftover = true;
      word(in_.below(3) == 0 ? ";" : in_.below(2) ? "(1, 2)" : "#[x]");
    }
    return std::move(out_);
  }

 private:
  void sep() { out_ += in_.pick(separators); }
  // Each word gets a separator before it, so spaces and comments land between words but not inside
  // one. Text that must stay together, such as `pub(in ::a::b)`, is passed as a single word.
  void word(std::string_view w) {
    sep();
    out_ += w;
  }
  // `with_invisible_groups` later turns `$(` and its matching parenthesis into a group without
  // delimiters. Calls must be paired with `close_invisible`, because `nesting_` feeds the depth
  // estimates below.
  void open_invisible() {
    word("$(");
    ++nesting_;
  }
  void close_invisible() {
    word(")");
    --nesting_;
  }
  // Groups the lexer may refuse: it reads at most 256 nested ones.
  void mark_deep_groups(std::uint32_t levels) {
    // The estimate stays well below the limit because the surrounding groups are not counted
    // exactly. `deep` only permits a nesting error and does not demand one, so setting it early is
    // harmless. With no invisible group open, 193 parentheses in a discriminant give 193 + 8 = 201
    // and set it.
    if (nesting_ + levels > 200) p_.deep = true;
  }
  // Recursion the syntax parser may refuse; the slack covers what surrounds
  // the counted levels.
  void mark_deep_recursion(std::uint32_t levels) {
    // An open invisible group counts as two levels, and 64 more are allowed for the parser's own
    // calls around the type or attribute.
    if (levels + 2 * nesting_ + 64 > syntax_detail::max_depth) p_.deep = true;
  }

  // Writes an identifier and returns it as tokens carry it, without `r#`: `r#match` is written but
  // `match` is recorded, which is the text later looked for in the answer.
  std::string name() {
    std::string n(in_.pick(names));
    // A very long identifier now and then: an `L` and up to 255 * 255 + 1 = 65026 times `o`. The
    // two bytes are multiplied, so the order in which they are read does not matter.
    if (in_.chance(4)) n = "L" + std::string(std::uint32_t{in_.byte()} * in_.byte() + 1, 'o');
    const bool wrap = in_.chance(8);
    if (wrap) open_invisible();
    word(n);
    if (wrap) close_invisible();
    return n.starts_with("r#") ? n.substr(2) : n;
  }

  // `#[content]`, the content sometimes an invisible group (a `$m:meta`).
  void attribute(std::string_view content) {
    word("#[");
    const bool wrap = in_.chance(16);
    if (wrap) open_invisible();
    word(content);
    if (wrap) close_invisible();
    word("]");
  }

  void item_attrs() {
    const std::uint32_t n = in_.below(5);
    bool repr_placed = false;
    for (std::uint32_t k = 0; k <= n; ++k) {
      const std::uint32_t c = in_.below(8);
      // The last round places a repr attribute if no earlier one did, so an enum normally has one.
      // When the skip below hits in that round, it ends with none and the missing attribute is
      // predicted.
      if ((k == n && !repr_placed) || c == 0) {
        if (in_.chance(6)) continue;  // no repr attribute at all, sometimes
        repr_placed = true;
        const Form& f = in_.pick(repr_forms);
        // Only the first repr attribute counts. Later ones are still written, to show that they
        // change nothing: `repr(u8)` followed by `repr()` is predicted to be accepted.
        if (!p_.repr_seen) {
          p_.repr_seen = true;
          p_.repr_error = f.outcome;
          if (f.outcome.empty()) {
            // Cuts off `repr(` (5 characters) and the closing parenthesis. `repr(r#u8)` has 10
            // characters, so 4 are kept from position 5, `r#u8`, and dropping the `r#` leaves
            // `u8`.
            std::string_view text = f.text.substr(5, f.text.size() - 6);  // repr(...)
            if (text.starts_with("r#")) text.remove_prefix(2);
            p_.repr_text = text;
          }
        }
        attribute(f.text);
      } else if (c < 3) {
        word(in_.pick(doc_comments));
      } else if (c == 3) {
        attribute(in_.pick(quarn_forms).text);  // on the enum, never read
      } else {
        attribute(in_.pick(other_attrs));
      }
    }
  }

  // A visibility has no influence on the prediction; the parser just has to get past it, also when
  // it comes in an invisible group as a macro's `$vis` does.
  void visibility() {
    static constexpr std::array<std::string_view, 8> forms = {
        "",           "pub",           "pub(crate)",      "pub(self)",
        "pub(super)", "pub(in crate)", "pub(in self::a)", "pub(in ::a::b)"};
    const std::string_view v = in_.pick(forms);
    if (v.empty()) return;
    const bool wrap = in_.chance(32);
    if (wrap) open_invisible();
    word(v);
    if (wrap) close_invisible();
  }

  // Leaving the switch by `break` marks the enum as generic; the cases that return do not. A new
  // form of parameter list therefore has to end in `break`.
  void generics() {
    switch (in_.below(12)) {
      case 0:
      case 1:
      case 2:
        return;
      case 3:
        // An empty parameter list declares nothing, so the enum is expected to pass as not
        // generic.
        word("<>");
        return;
      case 4:
        word("<T>");
        break;
      case 5:
        word("<'a>");
        break;
      case 6:
        word("<const N: usize>");
        break;
      case 7:
        word("<T: Clone + 'static + ?Sized>");
        break;
      case 8:
        word("<'a, 'b: 'a, T: Iterator<Item = u8>, const N: usize = 3,>");
        break;
      case 9:
        word("<T = ");
        type(0);
        word(">");
        break;
      case 10:
        word("<T: for<'x> Fn(&'x u8) -> u8 + Send, U>");
        break;
      default:
        word("<#[cfg(x)] 'a, T>");
        break;
    }
    p_.generic = true;
  }

  // Shares the `generic` flag with the parameter list: a clause alone makes the enum unsupported.
  void where_clause() {
    switch (in_.below(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
        return;
      case 5:
        // The keyword with no predicates after it is valid Rust, and is still predicted as
        // generic.
        word("where");
        break;
      case 6:
        word("where u8: Copy");
        break;
      case 7:
        word("where T: Clone,");
        break;
      case 8:
        word("where for<'a> &'a T: Into<u8>, 'b: 'a + 'c");
        break;
      default:
        word("where");
        type(0);
        word(": Copy");
        break;
    }
    p_.generic = true;
  }

  // Callers enter at level 0, which draws how many `Option<` to wrap around and marks the depth,
  // then goes on at level 1. Calls from inside the switch pass `level + 1`, so the wrapping
  // happens once for each type.
  void type(std::uint32_t level) {
    if (level == 0) {
      const std::uint32_t d = depth(in_, 2);
      mark_deep_recursion(2 * d);
      mark_deep_groups(8);
      for (std::uint32_t k = 0; k < d; ++k) word("Option<");
      type(1);
      for (std::uint32_t k = 0; k < d; ++k) word(">");
      return;
    }
    // Past level 4 only the first eight cases remain, and none of them recurses, so a type ends at
    // level 5 at the latest. A recursive case has to be placed after those eight.
    const std::uint32_t c = level > 4 ? in_.below(8) : in_.below(20);
    switch (c) {
      case 0:
        word("u8");
        break;
      case 1:
        word("String");
        break;
      case 2:
        word("&'a str");
        break;
      case 3:
        word("&mut [u8]");
        break;
      case 4:
        word("fn(u8, ...) -> !");
        break;
      case 5:
        word("<T as Iterator>::Item");
        break;
      case 6:
        word("Box<dyn Fn(u8) -> u8 + Send + 'static>");
        break;
      case 7:
        word("*const ()");
        break;
      case 8:
        word("(");
        type(level + 1);
        word(", ");
        type(level + 1);
        word(")");
        break;
      case 9:
        word("(");
        type(level + 1);
        word(",)");
        break;
      case 10:
        word("[");
        type(level + 1);
        word("; 4]");
        break;
      case 11:
        word("&'a");
        type(level + 1);
        break;
      case 12:
        word("crate::a::B<");
        type(level + 1);
        word(", 3, { 1 + 2 }, -1>");
        break;
      case 13:
        // An invisible group as a macro's `$t:ty` leaves it. It can nest, which is why `nesting_`
        // is a count and not a flag.
        open_invisible();
        type(level + 1);
        close_invisible();
        break;
      case 14:
        word("impl Iterator<Item: Clone>");
        break;
      case 15:
        word("for<'b> fn(&'b u8)");
        break;
      case 16:
        word("Vec::<u8>");
        break;
      case 17:
        word("r#type");
        break;
      case 18:
        word(in_.below(2) ? "m!(x, y)" : "$crate::a::Wrap<u8>");
        break;
      default:
        word("_");
        break;
    }
  }

  // Expects `variant_attrs` to have run for this variant, since the choice of a holding form
  // depends on its fallback mark, and the repr identifier to be known.
  void fields(Prediction::VariantFacts& v) {
    // A fallback may hold the value: of the repr type, or of another.
    if (v.fallback && !p_.repr_text.empty() && in_.below(3) != 2) {
      v.one_field = true;
      if (in_.below(2) == 0) {
        v.held = Prediction::VariantFacts::Held::repr;
        word("(");
        // `repr_text` has lost its `r#`. As a type, `type` is a keyword and `dyn` would begin a
        // trait object, so these two get the prefix back to be read as plain names.
        word(p_.repr_text == "type" || p_.repr_text == "dyn" ? "r#" + p_.repr_text : p_.repr_text);
        word(in_.below(2) == 0 ? ")" : ",)");
      } else {
        v.held = Prediction::VariantFacts::Held::other;
        word("(crate::a::B<u8>,)");
      }
      return;
    }
    // Every form here counts as having fields, the empty `()` and `{}` too, because the caller set
    // `fields` already. Without a fallback mark they are thus all predicted as \"must be a unit
    // variant\".
    switch (in_.below(8)) {
      case 0:
        word("()");
        break;
      case 1:
        word("{}");
        break;
      case 2:
      case 3:
        word("(");
        type(0);
        word(", #[a] pub(crate)");
        type(0);
        word(")");
        break;
      case 4:
        v.one_field = true;
        word("(");
        type(0);
        word(",)");
        break;
      case 5:
        word("{ x:");
        type(0);
        word(", pub y:");
        type(0);
        word("}");
        break;
      default:
        word("{ #[doc = \"f\"] r#x:");
        type(0);
        word(",}");
        break;
    }
  }

  // Discriminants leave the predicted message alone; all they can change is `deep`. They are here
  // to show that the parser finds the end of each expression. Level 0 adds the parentheses around
  // it, and the inner levels recurse as in `type`.
  void expression(std::uint32_t level) {
    if (level == 0) {
      const std::uint32_t d = depth(in_, 2);
      // Groups in a discriminant are skipped whole: only the lexer limits them.
      mark_deep_groups(d + 8);
      for (std::uint32_t k = 0; k < d; ++k) word("(");
      expression(1);
      for (std::uint32_t k = 0; k < d; ++k) word(")");
      return;
    }
    // The first ten cases do not recurse and are the only ones past level 4, which bounds the
    // recursion. Among the rest are expressions like `f::<A, B>(1, 2)` and `|a, b| 0`, whose first
    // comma lies in no token group: taking it for the end of the variant would split the enum in
    // the wrong place.
    const std::uint32_t c = level > 4 ? in_.below(10) : in_.below(26);
    switch (c) {
      case 0:
        word("1");
        break;
      case 1:
        word("0x10u8");
        break;
      case 2:
        word("-1");
        break;
      case 3:
        word("b'a'");
        break;
      case 4:
        word("('a' as u8)");
        break;
      case 5:
        word("u8::MAX");
        break;
      case 6:
        word("1_000i64");
        break;
      case 7:
        word("0b1010");
        break;
      case 8:
        word("!0");
        break;
      case 9:
        word("(1e3 as i32)");
        break;
      case 10:
        expression(level + 1);
        word(in_.below(2) ? "+" : "<<");
        expression(level + 1);
        break;
      case 11:
        word("(");
        expression(level + 1);
        word(")");
        break;
      case 12:
        word("(");
        expression(level + 1);
        word("as u8)");
        break;
      case 13:
        word("{");
        expression(level + 1);
        word("}");
        break;
      case 14:
        word("(size_of::<(u8, u16)>() as u8)");
        break;
      case 15:
        word("if true { 1 } else { 2 }");
        break;
      case 16:
        word("match 1 { 0 => 1, _ => 2 }");
        break;
      case 17:
        word("[1, 2][0]");
        break;
      case 18:
        word("f::<A, B>(1, 2)");
        break;
      case 19:
        open_invisible();
        expression(level + 1);
        close_invisible();
        break;
      case 20:
        word("|a, b| 0");
        break;
      case 21:
        word("(1 as Wrap<u8, u16>)");
        break;
      case 22:
        word("<u8 as Default>::default()");
        break;
      case 23:
        word("(E::A as u8 + 1)");
        break;
      case 24:
        word(in_.below(2) ? "x < y" : "($crate::E::A as u8)");
        break;
      default:
        word("'l: loop { break 'l 1 }");
        break;
    }
  }

  // A variant's `quarn` and other attributes and doc comments.
  void variant_attrs(Prediction::VariantFacts& v) {
    // Three quarters of the variants have no attributes, so that most enums get beyond the
    // attribute errors to the later checks.
    const std::uint32_t n = in_.below(4) == 0 ? in_.below(4) : 0;
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::uint32_t c = in_.below(6);
      if (c < 3) {
        const Form& f = in_.pick(quarn_forms);
        // The flags add up over all attributes of the variant. One that fails to parse does not
        // clear a fallback mark, but `holds()` then no longer counts the variant as holding.
        if (f.outcome == "other") v.fallback = true;
        if (f.outcome == "bad") v.bad_meta = true;
        attribute(f.text);
      } else if (c == 3) {
        const std::uint32_t d = depth(in_, 3);
        mark_deep_groups(d + 2);
        mark_deep_recursion(d + 2);
        // Whether the parser reaches its limit here depends on what surrounds
        // the attribute; on a holding fallback that decides its outcome.
        v.deep_meta = v.deep_meta || d > 200;
        // Builds `quarn(`, then d times `a(`, then `other` and the closing parentheses. For d = 2
        // that is `quarn(a(a(other)))`, where `other` belongs to an inner list and marks nothing;
        // for d = 0 it is plain `quarn(other)`, hence the test below.
        std::string meta = "quarn(";
        for (std::uint32_t i = 0; i < d; ++i) meta += "a(";
        meta += "other";
        meta.append(d, ')');
        meta += ')';
        if (d == 0) v.fallback = true;
        attribute(meta);
      } else if (c == 4) {
        word(in_.pick(doc_comments));
      } else {
        attribute(in_.pick(other_attrs));
      }
    }
  }

  void variants() {
    // Starts with 1 so that an exhausted input still gives a variant. The 0 is there for the error
    // about an enum without variants.
    static constexpr std::array<std::uint32_t, 8> counts = {1, 2, 3, 0, 4, 5, 8, 40};
    const std::uint32_t n = in_.pick(counts);
    for (std::uint32_t k = 0; k < n; ++k) {
      Prediction::VariantFacts v;
      const bool wrap = in_.chance(8);
      if (wrap) open_invisible();
      // Attributes before fields: `fields` offers the holding forms only to a variant already
      // marked as fallback.
      variant_attrs(v);
      if (in_.chance(8)) word("pub");
      v.name = name();
      if (in_.chance(24)) {
        v.fields = true;
        fields(v);
      }
      if (in_.chance(64)) {
        word("=");
        expression(0);
      }
      if (wrap) close_invisible();
      // Pushed in source order, which `message` needs to find the first offending variant. The
      // comma that follows is written outside the invisible group, as a separator between
      // variants.
      p_.variants.push_back(std::move(v));
      if (k + 1 < n || in_.chance(64)) word(",");
    }
  }

  Choices& in_;
  Prediction& p_;
  std::string out_;
  std::uint32_t nesting_ = 0;
};

// The lexed stream with every `$` followed by a parenthesized group turned
// into an invisible group with the parentheses' spans, and `$crate` into one
// identifier, as `macro_rules!` output arrives.
TokenStream with_invisible_groups(const TokenStream& ts) {
  TokenStream out;
  out.reserve(ts.size(), 0);
  for (std::uint32_t i = 0; i < ts.size(); ++i) {
    const Token& t = ts[i];
    switch (t.kind) {
      case Kind::ident:
        out.ident(ts.text(t), t.span, t.raw);
        break;
      case Kind::literal:
        out.literal(ts.text(t), t.span);
        break;
      case Kind::punct:
        if (t.ch == '$' && i + 1 < ts.size() && ts[i + 1].kind == Kind::group &&
            ts[i + 1].delim == Delim::paren) {
          // The `$` and the parenthesis after it become one group entry, so the parenthesis is
          // skipped. Its end entry arrives later through the ordinary case below and closes the
          // innermost open group.
          out.begin_group(Delim::none, ts[i + 1].open);
          ++i;
        } else if (t.ch == '$' && i + 1 < ts.size() && ts[i + 1].kind == Kind::ident &&
                   ts.text(i + 1) == "crate") {
          // The identifier takes the span of `crate`; the span of the `$` is dropped.
          out.ident("$crate", ts[++i].span);
        } else {
          out.punct(t.ch, t.spacing, t.span);
        }
        break;
      case Kind::group:
        out.begin_group(t.delim, t.open);
        break;
      case Kind::end:
        // `t.link` is a position in `ts` and must be looked up there. In `out` the positions have
        // shifted by one for each `$` that was merged.
        out.end_group(t.span, ts[t.link].span);
        break;
    }
  }
  return out;
}

// Tokens lie in one flat list with groups marked by entries, so this finds an identifier at any
// depth.
bool has_ident(const TokenStream& ts, std::string_view text) {
  for (const Token& t : ts.tokens()) {
    if (t.kind == Kind::ident && ts.text(t) == text) return true;
  }
  return false;
}

// The forms that read values and names beyond the discriminants: a variant's
// `alternatives = [..]`, the enum's `human_readable` and `rename_all` and a
// variant's `rename`, and the discriminant table of a holding fallback. The
// items are enums with unit variants (and that fallback), so that the answer
// is predicted to the message: the first error in the order the core reads.
namespace forms {

using I128 = __int128;
using U128 = unsigned __int128;

constexpr I128 i128_max = static_cast<I128>(~U128{0} >> 1);
// Written as minus the maximum, minus one, because the magnitude of the minimum, 2^127, is itself
// not representable.
constexpr I128 i128_min = -i128_max - 1;

// An integer type and its smallest and largest value, both included.
struct Repr {
  std::string_view name;
  I128 min;
  I128 max;
};

// Unsigned 128-bit is absent, as its upper half would not fit the signed bounds used for all value
// arithmetic here. `usize` is taken as 64 bits wide.
constexpr std::array<Repr, 10> reprs = {{
    {"u8", 0, 255},
    {"i8", -128, 127},
    {"u16", 0, 65535},
    {"i16", -32768, 32767},
    {"u32", 0, 4294967295},
    {"i32", -2147483648LL, 2147483647},
    {"u64", 0, static_cast<I128>(UINT64_MAX)},
    {"i64", INT64_MIN, INT64_MAX},
    {"usize", 0, static_cast<I128>(UINT64_MAX)},
    {"i128", i128_min, i128_max},
}};

// The loop body runs before the test, so 0 gives \"0\" and not an empty string. Works for bases up
// to 16: 255 in base 16 is \"FF\" or \"ff\".
std::string digits(U128 v, unsigned base, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), set[static_cast<unsigned>(v % base)]);
    v /= base;
  } while (v != 0);
  return s;
}

// A string's body as a compile_error literal writes it (only the characters
// the generator puts into names need more than themselves).
std::string escaped(std::string_view s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '\0':
        out += "\\0";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The position is the rule's number: `cased` and `predict_names` go by the index, 2 being the rule
// that keeps names as they are. Reordering this list means changing both.
constexpr std::array<std::string_view, 8> rules = {"lowercase",  "UPPERCASE",
                                                   "PascalCase", "camelCase",
                                                   "snake_case", "SCREAMING_SNAKE_CASE",
                                                   "kebab-case", "SCREAMING-KEBAB-CASE"};

// ASCII letters only; the bytes of `ö` or `Ä` pass through unchanged, as the expected names
// require.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The name a rule gives an identifier: split into words at each ASCII
// capital not right after an underscore (the first character starts the
// first word) and at each underscore, then joined as the rule writes them.
std::string cased(std::size_t rule, std::string_view id) {
  std::string out(id);
  switch (rule) {
    case 0:
      for (char& c : out) c = lower(c);
      return out;
    case 1:
      for (char& c : out) c = upper(c);
      return out;
    case 2:
      return out;
    case 3:
      // Just the first character changes: `LightBlue` becomes `lightBlue`, but `HTTPGet` becomes
      // `hTTPGet`.
      if (!out.empty()) out[0] = lower(out[0]);
      return out;
    default:
      break;
  }
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (id[i] == '_') {
      words.emplace_back();
      continue;
    }
    // Every capital starts a word, also within a run of them: `HTTPGet` is H, T, T, P, Get and in
    // snake_case `h_t_t_p_get`. The test for the underscore keeps `Not_Pascal` at two words. A
    // leading underscore yields an empty first word, so `_x` comes out as `_x` again.
    if (i > 0 && id[i] >= 'A' && id[i] <= 'Z' && id[i - 1] != '_') words.emplace_back();
    words.back() += id[i];
  }
  const bool screaming = rule == 5 || rule == 7;
  const std::string separator = rule == 6 || rule == 7 ? "-" : "_";
  out.clear();
  for (std::size_t w = 0; w < words.size(); ++w) {
    if (w > 0) out += separator;
    for (const char c : words[w]) out += screaming ? upper(c) : lower(c);
  }
  return out;
}

// A word of a `quarn` attribute as the names reader sees it.
struct NameWord {
  enum Kind { human_readable, rename_all, rename, other } kind = other;
  bool is_string = false;
  std::string value;
};

// One entry of an `alternatives` list, with `low` and `high` both included. They mean something
// only if `error` is empty, and `predict` compares them after it has ruled out errors in every
// entry.
struct Alt {
  std::size_t variant = 0;
  std::string text;  // as the core writes it back: `-1..=0x10`
  std::string error;
  std::string start_literal;
  I128 low = 0;
  I128 high = 0;
};

// What was generated for one variant. `holds` starts as the intention to write a holding fallback,
// and `predict` also sets it for a fallback that got a matching field by chance.
struct VariantFacts {
  std::string ident;  // without `r#`
  bool raw = false;
  bool fields = false;
  std::string field;  // its type
  bool holds = false;
  bool fallback = false;
  bool alternatives = false;  // a word read without error
  std::string read_error;     // the first error of its attributes
  std::vector<NameWord> renames;
};

// Unlike the outer prediction, `message` is computed once, at the end of `item`. The value
// \"overlap\" is a marker, not a text: the acceptable messages are then in `overlaps`.
struct Prediction {
  std::string message;  // empty: an implementation
  bool deep = false;
  std::string name;
  std::vector<VariantFacts> variants;
  std::vector<Alt> alts;
  std::vector<std::string> overlaps;  // the messages an overlap may have
  std::vector<std::string> names;     // names mode: each variant's, "" for none
  bool holds = false;
};

// Chosen so that names can meet: `Ab` and `AB` are both `ab` in lowercase, and `A` meets `a`. Some
// split oddly into words, and `__Discriminant` is also used by the enum names and the discriminant
// expressions.
constexpr std::array<std::string_view, 18> variant_names = {"Red",
                                                            "LightBlue",
                                                            "HTTPGet",
                                                            "V2Beta",
                                                            "Not_Pascal",
                                                            "r#type",
                                                            "GrößeÄnd",
                                                            "Ab",
                                                            "AB",
                                                            "A",
                                                            "B",
                                                            "a",
                                                            "_x",
                                                            "X_Y",
                                                            "Unknown",
                                                            "Other",
                                                            "__Discriminant",
                                                            "r#match"};

constexpr std::array<std::string_view, 7> enum_names = {
    "E", "Kind", "Color", "__Discriminant", "__Discriminant7", "r#type", "Größe"};

// `rename = ..` values: the literal and the string it stands for.
struct Rename {
  std::string_view literal;
  std::string_view value;
};
// Literal and value must denote the same string in Rust. The backslash before a line break removes
// the break and the spaces after it, giving `one two`. Several values match what a rule makes of a
// variant name, such as `light-blue` for `LightBlue` in kebab-case, so that duplicates occur.
constexpr std::array<Rename, 16> rename_values = {{
    {"\"verde\"", "verde"},
    {"\"X Y\"", "X Y"},
    {"\"r\\\"q\"", "r\"q"},
    {"r#\"r\"q\"#", "r\"q"},
    {"r\"raw\"", "raw"},
    {"\"\\u{e9}t\\u{E9}\"", "\xc3\xa9t\xc3\xa9"},
    {"\"\\x41\"", "A"},
    {"\"tab\\there\"", "tab\there"},
    {"\"one \\\n    two\"", "one two"},
    {"\"a\"", "a"},
    {"\"A\"", "A"},
    {"\"red\"", "red"},
    {"\"light-blue\"", "light-blue"},
    {"\"\"", ""},
    {"\"back\\\\slash\"", "back\\slash"},
    {"\"type\"", "type"},
}};

class Generator {
 public:
  Generator(Choices& in, Prediction& p) : in_(in), p_(p) {}

  std::string item() {
    // Chosen before anything else, because the bounds, the suffix errors and the holding field are
    // all made for this type.
    repr_ = &in_.pick(reprs);
    std::vector<std::vector<NameWord>> enum_attrs;
    const std::uint32_t words = in_.below(4);
    const bool repr_first = in_.below(2) == 0;
    if (repr_first) attribute_repr();
    for (std::uint32_t k = 0; k < words; ++k) {
      // A word either joins the open attribute after a comma or closes it and opens another.
      // `enum_attrs` keeps this grouping, since one malformed word spoils the whole attribute it
      // stands in.
      if (k == 0 || in_.below(2) == 0) {
        if (k > 0) word(")]");
        word("#[quarn(");
        enum_attrs.emplace_back();
      } else {
        word(",");
      }
      enum_word(enum_attrs.back());
    }
    if (words > 0) word(")]");
    if (in_.chance(40)) word("#[derive(Serialize_repr, Deserialize_repr)]");
    if (!repr_first) attribute_repr();
    if (in_.chance(20)) word("pub");
    word("enum");
    const std::string_view n = in_.pick(enum_names);
    word(n);
    p_.name = n.starts_with("r#") ? n.substr(2) : n;
    word("{");
    static constexpr std::array<std::uint32_t, 8> counts = {1, 2, 3, 4, 5, 2, 8, 24};
    const std::uint32_t count = in_.pick(counts);
    // The index of the variant that holds the value; `count` matches no variant and so means that
    // there is none.
    const std::uint32_t holding = in_.chance(80) ? in_.below(count) : count;
    for (std::uint32_t k = 0; k < count; ++k) variant(k == holding);
    word("}");
    // Must follow the last variant: errors are ranked over the whole enum, not as they were
    // generated.
    predict(enum_attrs);
    return std::move(out_);
  }

 private:
  void sep() { out_ += in_.pick(separators); }
  void word(std::string_view w) {
    sep();
    out_ += w;
  }
  // Without a separator before: `1..=5`, as people write it.
  void glued(std::string_view w) {
    // Half the time the operator follows directly, so that the lexer has to split `1..=5` where
    // there is no space to help it.
    if (in_.below(2) == 0) {
      out_ += w;
    } else {
      word(w);
    }
  }

  void attribute_repr() {
    word("#[repr(");
    word(repr_->name);
    word(")]");
  }

  void enum_word(std::vector<NameWord>& attr) {
    NameWord w;
    switch (in_.below(10)) {
      case 0:
      case 1:
      case 2: {
        w.kind = NameWord::human_readable;
        static constexpr std::array<std::string_view, 8> values = {
            "= \"names\"", "= \"names\"", "= \"numbers\"", "= \"name\"", "= names", "",
            "(\"names\")", "= b\"names\""};
        const std::uint32_t v = in_.below(8);
        word("human_readable");
        if (!values[v].empty()) word(values[v]);
        // Indexes 0 to 3 are string literals. The remaining ones parse but are no string, except
        // `= names`, which gets a marker beginning with a control character so that it cannot
        // equal a generated value.
        w.is_string = v < 4;
        w.value = v < 2 ? "names" : v == 2 ? "numbers" : v == 3 ? "name" : "";
        // `= names` is no meta item: the attribute does not parse.
        if (v == 4) w.value = "\x01malformed";
        break;
      }
      case 3:
      case 4:
      case 5: {
        w.kind = NameWord::rename_all;
        word("rename_all");
        const std::uint32_t v = in_.below(12);
        if (v < 8) {
          word("= \"" + std::string(rules[v]) + "\"");
          w.is_string = true;
          w.value = rules[v];
        } else if (v == 8) {
          word("= \"snake\"");
          w.is_string = true;
          w.value = "snake";
        } else if (v == 9) {
          word("= \"Title Case\"");
          w.is_string = true;
          w.value = "Title Case";
        } else if (v == 10) {
          word("= 3");
        }
        break;
      }
      default: {
        // Words the names reader has to pass over; they keep the kind `other`. `r#human_readable`
        // is among them because a raw identifier is not the keyword.
        static constexpr std::array<std::string_view, 5> noise = {
            "label = \"t\"", "other", "alternatives = [1, 2]", "default = 3", "r#human_readable"};
        word(in_.pick(noise));
        break;
      }
    }
    attr.push_back(std::move(w));
  }

  // A bound of an alternative; its value or its error.
  struct Bound {
    std::string text;  // `-` and the literal
    std::string literal;
    std::string error;
    I128 value = 0;
  };

  // Writes one bound to the source and returns the same thing as data. The value is of no use when
  // `error` is set, as it then stays 0 or belongs to a literal with a wrong suffix.
  Bound bound() {
    Bound b;
    const std::uint32_t kind = in_.below(16);
    bool negated = false;
    if (kind == 11) {
      negated = in_.below(4) == 0;
      // Both spellings are 2^128, one more than the largest unsigned 128-bit number, so they are
      // too large for any repr.
      b.literal = in_.below(2) ? "340282366920938463463374607431768211456"
                               : "0x1_0000_0000_0000_0000_0000_0000_0000_0000";
      b.error = "integer literal is too large";
    } else if (kind == 12) {
      negated = in_.below(4) == 0;
      static constexpr std::array<std::string_view, 7> others = {"1.5",  "1e3",  "'a'", "\"1\"",
                                                                 "b'a'", "2f32", "1.0"};
      b.literal = in_.pick(others);
      b.error = "expected integer literal";
    } else {
      const I128 min = repr_->min;
      const I128 max = repr_->max;
      // Small numbers that often collide, and the edges of the repr with one step beyond. The
      // added comparison is 1 or 0, which keeps the step from overflowing for `i128`: for `u8` the
      // entry after the maximum is 256, for `i128` it is the maximum again. A value outside the
      // repr is no error by itself.
      const std::array<I128, 22> pool = {0,
                                         1,
                                         2,
                                         3,
                                         5,
                                         7,
                                         9,
                                         10,
                                         16,
                                         20,
                                         31,
                                         100,
                                         min,
                                         max,
                                         max + (max < i128_max),
                                         min - (min > i128_min),
                                         -1,
                                         -5,
                                         255,
                                         256,
                                         300,
                                         65536};
      const I128 v = in_.pick(pool);
      negated = v < 0;
      // Takes the magnitude without negating the minimum, which would overflow. For -5: -(-5 + 1)
      // is 4, plus 1 is 5. For the `i128` minimum the same steps give 2^127.
      const U128 mag = v < 0 ? static_cast<U128>(-(v + 1)) + 1 : static_cast<U128>(v);
      switch (in_.below(7)) {
        case 1:
          b.literal = "0x" + digits(mag, 16, in_.below(2) == 0);
          break;
        case 2:
          b.literal = "0o" + digits(mag, 8, false);
          break;
        case 3:
          b.literal = "0b" + digits(mag, 2, false);
          break;
        case 4:
          // Leading zeros do not mean octal in Rust: `0016` is 16.
          b.literal = "00" + digits(mag, 10, false);
          break;
        case 5: {
          std::string d = digits(mag, 10, false);
          // Underscores after the first digit and at the end: 255 is written `2_55_` and 7 is
          // `7__`, both valid literals.
          b.literal = d.substr(0, 1) + "_" + d.substr(1) + "_";
          break;
        }
        default:
          b.literal = digits(mag, 10, false);
          break;
      }
      b.value = v;
      if (in_.chance(48)) {
        const std::string_view suffix = in_.below(2) ? repr_->name : in_.pick(reprs).name;
        b.literal += suffix;
        // The random pick may land on the repr's own name, so the names are compared instead of
        // trusting which branch was taken.
        if (suffix != repr_->name) {
          b.error = "the suffix `" + std::string(suffix) + "` is not the repr type `" +
                    std::string(repr_->name) + "`";
        }
      }
    }
    if (negated) {
      word("-");
      // The text is kept without the separators that the source may have between sign and literal,
      // as messages quote the alternative in that form.
      b.text = "-";
    }
    if (in_.chance(10)) {  // a macro's `$lit:literal`: read as the literal
      word("$(");
      word(b.literal);
      word(")");
    } else if (negated && in_.below(2) == 0) {
      out_ += b.literal;
    } else {
      word(b.literal);
    }
    b.text += b.literal;
    return b;
  }

  // The list after `alternatives =`; returns the first error reading it.
  std::string alternative_list(std::size_t variant) {
    const bool wrap = in_.chance(12);
    if (wrap) word("$(");
    word("[");
    const std::uint32_t n = in_.chance(16) ? in_.below(24) : in_.below(4);
    std::string error;
    // Stops after the first reading error, since only that one is reported. Errors about values do
    // not stop the list: they go into the entry and are judged later.
    for (std::uint32_t k = 0; k < n && error.empty(); ++k) {
      const std::uint32_t kind = in_.below(24);
      if (kind == 0) {
        static constexpr std::array<std::string_view, 5> bad = {"x", "true", "- x", "..3", "1...3"};
        word(in_.pick(bad));
        error = "expected integer literal";
        break;
      }
      if (kind == 1) {
        word("1..=");
        error = "unexpected end of input, expected integer literal";
        break;
      }
      if (kind == 2) {
        word("1 2");
        error = "expected `,`";
        break;
      }
      Alt a;
      a.variant = variant;
      const bool wrap = in_.chance(10);
      if (wrap) word("$(");
      const Bound start = bound();
      a.text = start.text;
      a.start_literal = start.literal;
      a.error = start.error;
      // Without a range operator the alternative is a single value, so both ends are the start.
      a.low = a.high = start.value;
      if (kind < 12) {
        const bool half_open = in_.below(2) == 0;
        glued(half_open ? ".." : "..=");
        a.text += half_open ? ".." : "..=";
        const Bound end = bound();
        a.text += end.text;
        // The start is read first, so its error wins over one in the end.
        if (a.error.empty()) a.error = end.error;
        // `a..b` ends at b - 1: empty when b is at most a (b - 1 may not exist).
        const bool empty = half_open ? end.value <= a.low : end.value < a.low;
        // `1..5` covers 1 to 4, so its `high` is 4. For an empty range the subtraction is skipped:
        // with an end at the smallest `i128` there is no value below it.
        a.high = half_open && !empty ? end.value - 1 : end.value;
        // The end of a half-open range must itself fit the type, even though it is not covered:
        // for `u8`, `0..256` is an error while `0..=255` is not. This comes before the test for
        // emptiness, so `300..256` is reported for its literal.
        if (a.error.empty() && half_open && (end.value < repr_->min || end.value > repr_->max)) {
          a.error = "literal out of range for `" + std::string(repr_->name) + "`";
        }
        if (a.error.empty() && empty) a.error = "the range `" + a.text + "` holds no value";
      }
      if (wrap) word(")");
      p_.alts.push_back(std::move(a));
      if (k + 1 < n || in_.chance(64)) word(",");
    }
    word("]");
    if (wrap) word(")");
    return error;
  }

  void variant(bool holds) {
    VariantFacts v;
    v.holds = holds;
    const std::size_t index = p_.variants.size();
    const std::uint32_t attrs = in_.below(4) == 0 ? in_.below(5) : in_.below(3);
    // The holding fallback is marked in its first attribute; a word for
    // another type of variant now and then: a unit fallback.
    bool open = false;
    // Set when a word is no meta item at all. The whole attribute then fails to parse, so its
    // error replaces that of an earlier word and no later word may replace it.
    bool attr_failed = false;
    std::string attr_error;
    // Ends the open attribute and hands its error to the variant, which keeps the first. The
    // per-attribute state is cleared so that the next attribute starts afresh.
    const auto close = [&]() {
      if (!open) return;
      word(")]");
      open = false;
      if (v.read_error.empty()) v.read_error = attr_error;
      attr_error.clear();
      attr_failed = false;
    };
    const auto start = [&]() {
      close();
      word("#[quarn(");
      open = true;
    };
    if (holds) {
      start();
      word("other");
      v.fallback = true;
    }
    for (std::uint32_t k = 0; k < attrs; ++k) {
      if (!open || in_.below(2) == 0) {
        start();
      } else {
        word(",");
      }
      const std::uint32_t c = in_.below(12);
      if (c < 5) {
        word("alternatives");
        const std::uint32_t shape = in_.below(16);
        if (shape == 0) {
          word("= (1)");  // no meta item: the whole attribute fails
          // Assigned without looking at an earlier error: in `alternatives = 5, alternatives =
          // (1)` the parse fails before the first word is examined, so \"expected literal\" is
          // what is reported.
          attr_error = "expected literal";
          attr_failed = true;
        } else if (shape < 3) {
          word(shape == 1 ? "= 5" : "(1, 2)");
          if (!attr_failed && attr_error.empty()) {
            attr_error = "expected `alternatives = [..]`, a list of integer literals and ranges";
          }
        } else {
          word("=");
          const std::string e = alternative_list(index);
          if (!attr_failed && attr_error.empty()) {
            // A second list is an error even in another attribute, because `alternatives` is kept
            // for the variant. It is set only by a list that was read without error.
            if (v.alternatives) {
              attr_error = "`alternatives` given twice for this variant";
            } else {
              attr_error = e;
              v.alternatives = e.empty();
            }
          }
        }
      } else if (c < 8) {
        word("rename");
        NameWord w;
        w.kind = NameWord::rename;
        const std::uint32_t form = in_.below(20);
        if (form < 16) {
          word("=");
          const bool wrap = in_.chance(12);
          if (wrap) word("$(");
          word(rename_values[form].literal);
          if (wrap) word(")");
          w.is_string = true;
          w.value = rename_values[form].value;
        } else if (form == 16) {
          word("= 1");
        } else if (form == 17) {
          word("= b\"x\"");
        } else if (form == 18) {
          word("= - \"x\"");
        } else {
          word("(\"x\")");
        }
        v.renames.push_back(std::move(w));
      } else if (c < 9) {
        word("other");
        v.fallback = true;
      } else {
        static constexpr std::array<std::string_view, 4> noise = {
            "default = 3", "skip", "human_readable = \"names\"", "rename_all = 1"};
        word(in_.pick(noise));
      }
    }
    close();
    if (in_.chance(12)) word("/// doc\n");
    const std::string_view n = in_.pick(variant_names);
    word(n);
    v.raw = n.starts_with("r#");
    v.ident = v.raw ? n.substr(2) : n;
    if (holds) {
      v.fields = true;
      v.field = repr_->name;
      word("(");
      word(repr_->name);
      word(in_.below(2) ? ")" : ",)");
    } else if (in_.chance(3)) {
      v.fields = true;  // alternatives on a variant with data, or a stray one
      v.field = "u8";
      word("(u8)");
    }
    // Discriminants are twice as likely from the holding fallback on, to exercise the table of
    // constants that such an enum gets.
    if (in_.chance(holds || holding_ ? 96 : 48)) {
      word("=");
      discriminant();
    }
    word(",");
    holding_ = holding_ || holds;
    p_.variants.push_back(std::move(v));
  }

  void discriminant() {
    static constexpr std::array<std::string_view, 12> forms = {
        "3",
        "0x10",
        "-1",
        "(1 + 2)",
        "Self::BASE",
        "<Self>::BASE + 1",
        "__Discriminant::A",
        "__Discriminant1 + __Discriminant22",
        "{ const __Discriminant: u8 = 3; __Discriminant }",
        "u8::MAX - 1",
        "[Self::BASE; 2][0]",
        "match Self::BASE { _ => 1 }",
    };
    const std::uint32_t c = in_.below(14);
    // Two of the fourteen choices build nested parentheses, up to 63 levels or 150 to 405. Above
    // 200 the item is marked deep, a margin for the groups around the expression.
    if (c >= forms.size()) {
      // Deep: past the lexer's 256 nested groups now and then.
      const std::uint32_t d = c == 12 ? in_.below(64) : 150 + in_.byte();
      if (d > 200) p_.deep = true;
      std::string e(d, '(');
      e += in_.below(2) ? "Self::BASE" : "1";
      e.append(d, ')');
      word(e);
      return;
    }
    word(forms[c]);
  }

  // The first error, in the order the core reads the enum.
  void predict(const std::vector<std::vector<NameWord>>& enum_attrs) {
    std::string& m = p_.message;
    for (const VariantFacts& v : p_.variants) {
      // A field is accepted only on a fallback whose attributes were read without error. If they
      // were not, the message is about the unit variant and hides the attribute's own error.
      if (v.fields && !(v.read_error.empty() && v.fallback)) {
        m = "must be a unit variant";
        return;
      }
      if (!v.read_error.empty()) {
        m = v.read_error;
        return;
      }
      if (v.alternatives && v.fallback) {
        m = "the fallback variant cannot have alternatives";
        return;
      }
    }
    int fallbacks = 0;
    for (const VariantFacts& v : p_.variants) fallbacks += v.fallback;
    if (fallbacks > 1) {
      m = "only one variant can be #[quarn(other)]";
      return;
    }
    // A variant with a field is the fallback here: it holds the value.
    for (VariantFacts& v : p_.variants) {
      if (!v.fields) continue;
      if (v.field != repr_->name) {
        m = "the fallback's field must be of the repr type `" + std::string(repr_->name) + "`";
        return;
      }
      v.holds = true;
      p_.holds = true;
    }
    for (const Alt& a : p_.alts) {
      if (!a.error.empty()) {
        m = a.error;
        return;
      }
    }
    // Within the repr, any two that share a value.
    const auto inside = [&](const Alt& a) { return !(a.high < repr_->min || a.low > repr_->max); };
    for (std::size_t j = 0; j < p_.alts.size(); ++j) {
      for (std::size_t i = 0; i < j; ++i) {
        const Alt& a = p_.alts[i];
        const Alt& b = p_.alts[j];
        // Testing the pair and each one against the repr is enough: if three intervals meet
        // pairwise, they share a point, so the common value lies within the repr. For `u8`,
        // `0..=300` and `200..=256` share 200.
        if (!inside(a) || !inside(b) || a.high < b.low || b.high < a.low) continue;
        const auto name = [&](const Alt& x) {
          const VariantFacts& v = p_.variants[x.variant];
          return "`" + std::string(v.raw ? "r#" : "") + v.ident + "`";
        };
        // All pairs are collected, because with several overlaps the prediction does not say which
        // is found first. The later alternative is named before the earlier one.
        p_.overlaps.push_back("alternative `" + b.text + "` of " + name(b) +
                              " overlaps alternative `" + a.text + "` of " + name(a));
      }
    }
    if (!p_.overlaps.empty()) {
      m = "overlap";
      return;
    }
    predict_names(enum_attrs);
  }

  void predict_names(const std::vector<std::vector<NameWord>>& enum_attrs) {
    std::string& m = p_.message;
    const NameWord* hr = nullptr;
    const NameWord* ra = nullptr;
    for (const auto& attr : enum_attrs) {
      // An attribute with a word of the mode that does not read as meta
      // items is the meta parser's error (`= names`: no literal).
      for (const NameWord& w : attr) {
        if (w.value != "\x01malformed") continue;
        m = "expected literal";
        return;
      }
      for (const NameWord& w : attr) {
        // Points at the variable for the word's kind, so that one piece of code detects a second
        // use of either. The pointers stored there refer into `enum_attrs`, which the caller keeps
        // alive.
        const NameWord** slot = w.kind == NameWord::human_readable ? &hr
                                : w.kind == NameWord::rename_all   ? &ra
                                                                   : nullptr;
        if (slot == nullptr) continue;
        if (*slot != nullptr) {
          m = w.kind == NameWord::human_readable ? "duplicate `human_readable`"
                                                 : "duplicate `rename_all`";
          return;
        }
        *slot = &w;
      }
    }
    // Without `human_readable` neither the rule nor the renames are judged. Duplicates of
    // `rename_all` and malformed attributes have been reported above all the same.
    if (hr == nullptr) return;
    if (!hr->is_string || (hr->value != "names" && hr->value != "numbers")) {
      m = "expected `human_readable = \"names\"` or `human_readable = \"numbers\"`";
      return;
    }
    if (hr->value != "names") return;
    // PascalCase, the rule that leaves identifiers as they are, applies when there is no
    // `rename_all`.
    std::size_t rule = 2;
    if (ra != nullptr) {
      const auto r = std::find(rules.begin(), rules.end(), ra->value);
      if (!ra->is_string || r == rules.end()) {
        m = "rename_all takes one of \"lowercase\", \"UPPERCASE\", \"PascalCase\", "
            "\"camelCase\", \"snake_case\", \"SCREAMING_SNAKE_CASE\", \"kebab-case\", "
            "\"SCREAMING-KEBAB-CASE\"";
        return;
      }
      rule = static_cast<std::size_t>(r - rules.begin());
    }
    for (const VariantFacts& v : p_.variants) {
      if (v.renames.size() > 1) {
        m = "duplicate `rename`";
        return;
      }
      const NameWord* r = v.renames.empty() ? nullptr : &v.renames[0];
      if (r != nullptr && !r->is_string) {
        m = "expected `rename = \"name\"`";
        return;
      }
      if (r != nullptr && v.holds) {
        m = "the fallback that holds the value is written as its number: it has no name";
        return;
      }
      // One entry for each variant, so that `names` and `variants` share their indexes in the
      // comparison below. The holding fallback gets an empty placeholder.
      p_.names.push_back(r != nullptr ? r->value : v.holds ? "" : cased(rule, v.ident));
    }
    for (std::size_t j = 0; j < p_.variants.size(); ++j) {
      // Holding fallbacks are skipped by their flag and not by an empty name, since `rename =
      // \"\"` is a real name and two of them do clash.
      if (p_.variants[j].holds) continue;
      for (std::size_t i = 0; i < j; ++i) {
        if (p_.variants[i].holds || p_.names[i] != p_.names[j]) continue;
        m = "\"" + escaped(p_.names[j]) + "\" is already the name of `" + p_.variants[i].ident +
            "`";
        return;
      }
    }
  }

  Choices& in_;
  Prediction& p_;
  const Repr* repr_ = nullptr;
  bool holding_ = false;  // a holding fallback came before
  std::string out_;
};

// Compares the literal's source text, quotes, prefix and suffix included: `0x10` does not match
// `16`.
bool has_literal(const TokenStream& ts, std::string_view text) {
  for (const Token& t : ts.tokens()) {
    if (t.kind == Kind::literal && ts.text(t) == text) return true;
  }
  return false;
}

// Generates an enum, lexes it, turns the markers into invisible groups, runs both entries and
// compares the answer with the predicted message. What follows an implementation is a search of
// its tokens for the names, literals and constants that it must contain.
void run(Choices& in) {
  Prediction p;
  const std::string source = Generator(in, p).item();
  static const bool print = std::getenv("QUARN_FUZZ_PRINT") != nullptr;
  if (print) std::fprintf(stderr, "%s\n-- expected: %s\n", source.c_str(), p.message.c_str());
  SourceMap map;
  auto lexed = lex(source, map);
  if (!lexed) {
    if (!p.deep) {
      std::fprintf(stderr, "%s\n%s\n", source.c_str(), std::string(lexed.error().message).c_str());
    }
    // A lexing failure is acceptable only as the nesting limit on an item marked deep. Anything
    // else means the generator wrote text that does not lex, which is why the source is printed
    // before the trap.
    FUZZ_CHECK(p.deep && lexed.error().message.starts_with("too deeply nested"));
    return;
  }
  const TokenStream input = with_invisible_groups(*lexed);
  TokenStream out;
  const fuzz::Answer answer = fuzz::check_entries(input, map.size(), &out);
  const std::string got(answer == fuzz::Answer::compile_error ? fuzz::message_literal(out) : "");
  bool right = false;
  if (p.message.empty()) {
    right = answer == fuzz::Answer::implementation;
  } else if (p.message == "overlap") {
    // Any one of the possible overlap messages will do. The answer holds the message as a string
    // literal, so the expected text is escaped and quoted before comparing.
    for (const std::string& m : p.overlaps) right |= got == "\"" + escaped(m) + "\"";
  } else {
    right = got == "\"" + escaped(p.message) + "\"";
  }
  if (!right) {
    std::fprintf(stderr, "%s\nexpected: %s\ngot: %s\n", source.c_str(), p.message.c_str(),
                 got.c_str());
  }
  FUZZ_CHECK(right);
  // The conversions read the same words: the same error, or an impl of theirs.
  for (const Derive derive : {Derive::into, Derive::try_from}) {
    // The answer must be of the same kind as the serialize one, and an error must agree in message
    // and in all spans.
    const TokenStream conversion = expand(derive, input);
    FUZZ_CHECK(fuzz::check_answer(conversion, map.size()) == answer);
    if (answer == fuzz::Answer::compile_error) fuzz::check_same_error(out, conversion);
  }
  if (answer == fuzz::Answer::compile_error) {
    // At the words, but for the second fallback, which is the enum's error.
    FUZZ_CHECK((out[0].span == call_site) ==
               (p.message == "only one variant can be #[quarn(other)]"));
    return;
  }
  FUZZ_CHECK(has_ident(out, p.name));
  for (const VariantFacts& v : p.variants) FUZZ_CHECK(has_ident(out, v.ident));
  // Names written: each variant's as a string literal.
  for (const std::string& n : p.names) {
    // Skips the placeholder of a holding fallback, and with it a variant renamed to the empty
    // string.
    if (!n.empty()) FUZZ_CHECK(has_literal(out, "\"" + escaped(n) + "\""));
  }
  // Values read: each alternative's first literal, as written.
  if (!p.alts.empty()) {
    // Expanded once more because `check_entries` hands back the serialize answer, and the
    // alternatives are looked up in the deserialize one.
    const TokenStream de = expand(Derive::deserialize, input);
    for (const Alt& a : p.alts) FUZZ_CHECK(has_literal(de, a.start_literal));
  }
  if (!p.holds) return;
  // The table: the enum's own associated constants, one per variant, named
  // for the derive, in an impl that declares nothing an expression could see.
  FUZZ_CHECK(out.text(0) == "const");
  for (const VariantFacts& v : p.variants) {
    const std::string_view ident = v.ident;
    const std::string constant =
        "__serialize_" + std::string(ident.starts_with("r#") ? ident.substr(2) : ident);
    bool found = false;
    // Looks for three tokens in a row: `const`, the constant's name and a colon. The bound is
    // written as `i + 2 < size` because subtracting from an unsigned size could wrap around.
    for (std::uint32_t i = 0; i + 2 < out.size() && !found; ++i) {
      found = out[i].kind == Kind::ident && out.text(i) == "const" &&
              out[i + 1].kind == Kind::ident && out.text(i + 1) == constant &&
              out[i + 2].kind == Kind::punct && out[i + 2].ch == ':';
    }
    FUZZ_CHECK(found);
  }
}

}  // namespace forms

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A first byte of 0xf0 or more: the forms of alternatives and names.
  if (size > 0 && data[0] >= 0xf0) {
    // The first byte selected this branch and is not used again as a choice. In the other branch
    // it is, as the generator's first draw.
    Choices in(data + 1, size - 1);
    forms::run(in);
    return 0;
  }
  Choices in(data, size);
  Prediction p;
  // `item` fills in the prediction as it goes, so `message()` may be called only after this line.
  const std::string source = Generator(in, p).item();
  // QUARN_FUZZ_PRINT=1 shows what an input stands for, to read a crash.
  static const bool print = std::getenv("QUARN_FUZZ_PRINT") != nullptr;
  if (print) std::fprintf(stderr, "%s\n-- expected: %s\n", source.c_str(), p.message().c_str());

  SourceMap map;
  auto lexed = lex(source, map);
  if (!lexed) {
    if (!p.deep)
      std::fprintf(stderr, "%s\n%s\n", source.c_str(), std::string(lexed.error().message).c_str());
    FUZZ_CHECK(p.deep && lexed.error().message.starts_with("too deeply nested"));
    return 0;
  }
  const TokenStream input = with_invisible_groups(*lexed);
  TokenStream out;
  const fuzz::Answer answer = fuzz::check_entries(input, map.size(), &out);

  const std::string expected = p.message();
  // Nothing more can be said about the answer itself, but `check_entries` has by now checked its
  // shape, the agreement of the two entries and the C interface.
  if (expected == "??") return 0;
  // On a deep item the parser may reach its limit before it meets the predicted error, so that
  // message is accepted instead. The comparison begins with a quote because it is made with the
  // literal's text.
  if (answer == fuzz::Answer::compile_error && p.deep &&
      fuzz::message_literal(out).starts_with("\"too deeply nested")) {
    return 0;
  }
  const std::string got(answer == fuzz::Answer::compile_error ? fuzz::message_literal(out) : "");
  // Only prints, so that the item and both messages are on the output when one of the checks below
  // traps. For \"?\" there is no text to compare.
  if (expected != "?" && got != (expected.empty() ? "" : "\"" + expected + "\"")) {
    std::fprintf(stderr, "%s\nexpected: %s\ngot: %s\n", source.c_str(), expected.c_str(),
                 got.c_str());
  }
  if (expected.empty()) {
    FUZZ_CHECK(answer == fuzz::Answer::implementation);
    FUZZ_CHECK(has_ident(out, p.name));
    for (const auto& v : p.variants) FUZZ_CHECK(has_ident(out, v.name));
    return 0;
  }
  FUZZ_CHECK(answer == fuzz::Answer::compile_error);
  if (expected == "?") return 0;
  FUZZ_CHECK(got == "\"" + expected + "\"");
  const Token& first = out[0];
  if (expected == "must be a unit variant") {
    // At the name of the first variant with fields.
    const auto v = std::find_if(p.variants.begin(), p.variants.end(),
                                [](const auto& f) { return f.fields && !f.holds(); });
    bool found = false;
    for (const Token& t : input.tokens()) {
      // An error's tokens carry the span where it is reported. The input must hold an identifier
      // with exactly that span and the variant's name, which shows that the error points at the
      // right variant and not just at some token.
      found |= t.kind == Kind::ident && t.span == first.span && input.text(t) == v->name;
    }
    FUZZ_CHECK(found);
  } else if (expected.starts_with("the fallback's field")) {
    FUZZ_CHECK(first.span != call_site);  // at the field's type
  } else if (expected.find(' ') != std::string::npos && !expected.starts_with("expected") &&
             !expected.starts_with("unexpected")) {
    // The messages that reach this branch concern the enum as a whole, such as a missing repr or
    // no variants, and so have no token of their own to point at.
    FUZZ_CHECK(first.span == call_site && out[3].span == call_site);
  } else if (expected != "unexpected end of input, expected parentheses") {
    // An \"expected\" or \"unexpected\" message belongs to a token that was read. The one for a
    // bare `repr` is left out of this check.
    FUZZ_CHECK(first.span != call_site);
  }
  return 0;
}
