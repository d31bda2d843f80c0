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

class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t below(std::uint32_t n) { return byte() % n; }
  // True with a chance of `in256`/256; false once the bytes run out.
  bool chance(std::uint32_t in256) {
    const std::uint8_t b = byte();
    return b != 0 && b <= in256;
  }
  template <class T, std::size_t N>
  const T& pick(const std::array<T, N>& options) {
    return options[below(N)];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Mostly shallow; now and then far past the lexer's group limit and the
// syntax parser's recursion limit (two levels per `Option<`).
std::uint32_t depth(Choices& in, std::uint32_t shallow) {
  const std::uint8_t b = in.byte();
  if (b < 248) return b % (shallow + 1);
  return 40u + 4u * in.byte() + in.byte();
}

// What parsing the item should give.
struct Prediction {
  struct VariantFacts {
    std::string name;  // as the identifier's text, without `r#`
    bool fields = false;
    bool bad_meta = false;  // a `quarn` attribute that does not meta-parse
    bool fallback = false;
    // A tuple variant of one field, and that field's type.
    bool one_field = false;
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
  bool leftover = false;
  bool deep = false;  // some nesting may pass the limit
  std::string name;

  // The message, "" for an implementation, "?" for a syntax parser error,
  // "??" for either an implementation or an error.
  std::string message() const {
    if (!is_enum) return "input must be an enum";
    for (const VariantFacts& v : variants) {
      // Too deep an attribute on a holding fallback makes it a variant with a field.
      if (v.holds() && v.deep_meta) return "??";
      if (v.fields && !v.holds()) return "must be a unit variant";
      if (v.bad_meta) return "?";
    }
    if (variants.empty()) return "there must be at least one variant";
    if (generic) return "generic enum is not supported";
    if (!repr_seen) return "missing #[repr(...)] attribute";
    if (!repr_error.empty()) return repr_error;
    int fallbacks = 0;
    for (const VariantFacts& v : variants) fallbacks += v.fallback;
    if (fallbacks > 1) return "only one variant can be #[quarn(other)]";
    for (const VariantFacts& v : variants) {
      if (!v.holds() || v.held == VariantFacts::Held::repr) continue;
      if (v.held == VariantFacts::Held::unsure || v.deep_meta) return "??";
      return "the fallback's field must be of the repr type `" + repr_text + "`";
    }
    if (leftover) return "unexpected token";
    return "";
  }
};

struct Form {
  std::string_view text;
  std::string_view outcome;  // repr: the error; quarn: "other", "" or "bad"
};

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

class Generator {
 public:
  Generator(Choices& in, Prediction& p) : in_(in), p_(p) {}

  std::string item() {
    const bool wrap = in_.chance(12);
    if (wrap) open_invisible();
    item_attrs();
    visibility();
    const std::uint32_t kind = in_.chance(24) ? 1 + in_.below(4) : 0;
    p_.is_enum = kind == 0;
    word(kind == 0 ? "enum" : kind == 3 ? "union" : "struct");
    p_.name = name();
    generics();
    if (kind == 2) {  // tuple struct
      word("(");
      type(0);
      word(")");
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
    if (in_.chance(10)) {
      p_.leftover = true;
      word(in_.below(3) == 0 ? ";" : in_.below(2) ? "(1, 2)" : "#[x]");
    }
    return std::move(out_);
  }

 private:
  void sep() { out_ += in_.pick(separators); }
  void word(std::string_view w) {
    sep();
    out_ += w;
  }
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
    if (nesting_ + levels > 200) p_.deep = true;
  }
  // Recursion the syntax parser may refuse; the slack covers what surrounds
  // the counted levels.
  void mark_deep_recursion(std::uint32_t levels) {
    if (levels + 2 * nesting_ + 64 > syntax_detail::max_depth) p_.deep = true;
  }

  std::string name() {
    std::string n(in_.pick(names));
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
      if ((k == n && !repr_placed) || c == 0) {
        if (in_.chance(6)) continue;  // no repr attribute at all, sometimes
        repr_placed = true;
        const Form& f = in_.pick(repr_forms);
        if (!p_.repr_seen) {
          p_.repr_seen = true;
          p_.repr_error = f.outcome;
          if (f.outcome.empty()) {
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

  void generics() {
    switch (in_.below(12)) {
      case 0:
      case 1:
      case 2:
        return;
      case 3:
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

  void where_clause() {
    switch (in_.below(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
        return;
      case 5:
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

  void fields(Prediction::VariantFacts& v) {
    // A fallback may hold the value: of the repr type, or of another.
    if (v.fallback && !p_.repr_text.empty() && in_.below(3) != 2) {
      v.one_field = true;
      if (in_.below(2) == 0) {
        v.held = Prediction::VariantFacts::Held::repr;
        word("(");
        word(p_.repr_text == "type" || p_.repr_text == "dyn" ? "r#" + p_.repr_text : p_.repr_text);
        word(in_.below(2) == 0 ? ")" : ",)");
      } else {
        v.held = Prediction::VariantFacts::Held::other;
        word("(crate::a::B<u8>,)");
      }
      return;
    }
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
    const std::uint32_t n = in_.below(4) == 0 ? in_.below(4) : 0;
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::uint32_t c = in_.below(6);
      if (c < 3) {
        const Form& f = in_.pick(quarn_forms);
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
    static constexpr std::array<std::uint32_t, 8> counts = {1, 2, 3, 0, 4, 5, 8, 40};
    const std::uint32_t n = in_.pick(counts);
    for (std::uint32_t k = 0; k < n; ++k) {
      Prediction::VariantFacts v;
      const bool wrap = in_.chance(8);
      if (wrap) open_invisible();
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
          out.begin_group(Delim::none, ts[i + 1].open);
          ++i;
        } else if (t.ch == '$' && i + 1 < ts.size() && ts[i + 1].kind == Kind::ident &&
                   ts.text(i + 1) == "crate") {
          out.ident("$crate", ts[++i].span);
        } else {
          out.punct(t.ch, t.spacing, t.span);
        }
        break;
      case Kind::group:
        out.begin_group(t.delim, t.open);
        break;
      case Kind::end:
        out.end_group(t.span, ts[t.link].span);
        break;
    }
  }
  return out;
}

bool has_ident(const TokenStream& ts, std::string_view text) {
  for (const Token& t : ts.tokens()) {
    if (t.kind == Kind::ident && ts.text(t) == text) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Choices in(data, size);
  Prediction p;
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
  if (expected == "??") return 0;
  if (answer == fuzz::Answer::compile_error && p.deep &&
      fuzz::message_literal(out).starts_with("\"too deeply nested")) {
    return 0;
  }
  const std::string got(answer == fuzz::Answer::compile_error ? fuzz::message_literal(out) : "");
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
      found |= t.kind == Kind::ident && t.span == first.span && input.text(t) == v->name;
    }
    FUZZ_CHECK(found);
  } else if (expected.starts_with("the fallback's field")) {
    FUZZ_CHECK(first.span != call_site);  // at the field's type
  } else if (expected.find(' ') != std::string::npos && !expected.starts_with("expected") &&
             !expected.starts_with("unexpected")) {
    FUZZ_CHECK(first.span == call_site && out[3].span == call_site);
  } else if (expected != "unexpected end of input, expected parentheses") {
    FUZZ_CHECK(first.span != call_site);
  }
  return 0;
}
