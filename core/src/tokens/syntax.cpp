#include "tokens/syntax.hpp"

#include <array>
#include <utility>

#include "tokens/expect.hpp"

// Propagates the error of a Status or Result expression.
#define QUARN_TRY(expr)                            \
  do {                                             \
    auto quarn_try_result_ = (expr);               \
    if (!quarn_try_result_) {                      \
      return std::move(quarn_try_result_).error(); \
    }                                              \
  } while (false)

namespace quarn_repr {

namespace {

// --- token tests ------------------------------------------------------------

bool is_path_sep(const Cursor& c) { return c.is_joint_punct(':') && c.next().is_punct(':'); }
bool is_lone_colon(const Cursor& c) { return c.is_punct(':') && !is_path_sep(c); }
bool is_arrow(const Cursor& c) { return c.is_joint_punct('-') && c.next().is_punct('>'); }
bool is_lifetime(const Cursor& c) { return c.is_punct('\'') && c.next().is_ident(); }
bool is_literal(const Cursor& c) {
  const Token* t = c.get();
  return t && t->kind == Kind::literal;
}
bool is_bool(const Cursor& c) { return c.is_keyword("true") || c.is_keyword("false"); }
bool is_turbofish(const Cursor& c) { return is_path_sep(c) && c.next().next().is_punct('<'); }

void bump(Cursor& c, int n) {
  for (int i = 0; i < n; ++i) c.bump();
}

// An identifier that may name a path segment: any non-keyword, and the
// keywords that start paths.
bool is_segment_ident(const Cursor& c) {
  const Token* t = c.get();
  if (!t || t->kind != Kind::ident) return false;
  if (t->raw) return true;
  const std::string_view w = c.stream().text(*t);
  return w == "crate" || w == "self" || w == "super" || w == "Self" || !is_refused_word(w);
}

bool is_path_start(const Cursor& c) { return is_segment_ident(c) || is_path_sep(c); }

// Keywords after which an expression still expects an operand.
bool keeps_operand(std::string_view w) {
  static constexpr std::array<std::string_view, 21> words = {
      "async", "become", "box",    "break",  "const",  "do",    "else",
      "for",   "if",     "in",     "let",    "loop",   "match", "move",
      "mut",   "ref",    "return", "static", "unsafe", "while", "yield"};
  for (std::string_view k : words) {
    if (k == w) return true;
  }
  return false;
}

// Length in tokens of the operator at `c` when it follows an operand: the
// longest compound operator its joint punctuation spells, else one.
int operator_length(const Cursor& c) {
  static constexpr std::array<std::string_view, 24> compound = {
      "<<=", ">>=", "...", "..=", "==", "!=", "<=", ">=", "&&", "||", "<<", ">>",
      "+=",  "-=",  "*=",  "/=",  "%=", "^=", "&=", "|=", "..", "::", "->", "=>"};
  char text[3] = {};
  int n = 0;
  for (Cursor k = c; n < 3; k.bump()) {
    const Token* t = k.get();
    if (!t || t->kind != Kind::punct || t->ch == ',') break;
    text[n++] = t->ch;
    if (t->spacing != Spacing::joint) break;
  }
  for (int len = n; len >= 2; --len) {
    for (std::string_view op : compound) {
      if (op == std::string_view(text, static_cast<std::size_t>(len))) return len;
    }
  }
  return 1;
}

// Counts one level of nesting for as long as it lives.
class Nest {
 public:
  explicit Nest(std::uint32_t& depth) : depth_(depth) { ++depth_; }
  ~Nest() { --depth_; }
  Nest(const Nest&) = delete;
  Nest& operator=(const Nest&) = delete;
  bool too_deep() const { return depth_ > max_nesting; }

 private:
  std::uint32_t& depth_;
};

Error too_deep(const Cursor& c) { return Error::at(c.span(), "too deeply nested"); }

// A path whose segments may be any identifier, keywords included, with no
// generic arguments: attribute and meta paths, `pub(in path)`.
Status any_path(Cursor& c, Path& path) {
  path = Path{};
  if (is_path_sep(c)) {
    path.leading_colon = true;
    bump(c, 2);
  }
  for (;;) {
    if (!c.is_ident()) return expected(c, "identifier");
    if (path.segments == 0) path.first = c.index();
    ++path.segments;
    c.bump();
    if (!is_path_sep(c)) return Ok{};
    bump(c, 2);
  }
}

// What a caller needs to know about a type it parsed.
struct TypeInfo {
  // A path of one identifier segment, possibly with `<...>`: in generic
  // arguments it may name an associated type binding or constraint.
  bool single_segment = false;
};

class Parser {
 public:
  Result<DeriveInput> item(Cursor& c);

 private:
  Status attributes(Cursor& c, std::vector<Attribute>* out);
  Status visibility(Cursor& c);
  Result<std::uint32_t> generic_params(Cursor& c);
  Status const_arg(Cursor& c);
  Status where_clause(Cursor& c);
  void lifetime_bounds(Cursor& c);
  Status bounds(Cursor& c, bool allow_plus, bool required);
  Status bound(Cursor& c);
  Result<TypeInfo> type(Cursor& c, bool allow_plus);
  Result<TypeInfo> unwrapped_type(Cursor& c, bool allow_plus);
  Status fn_pointer(Cursor& c);
  Status qself(Cursor& c);
  Status type_path(Cursor& c, TypeInfo& info);
  Status path_segments(Cursor& c, TypeInfo& info);
  Status generic_args(Cursor& c);
  Status generic_arg(Cursor& c);
  Status named_fields(Cursor c);
  Status unnamed_fields(Cursor c);
  Status variants(Cursor c, DeriveInput& out);
  Status expression(Cursor& c);
  Status closure_params(Cursor& c);

  std::uint32_t depth_ = 0;
};

Status Parser::attributes(Cursor& c, std::vector<Attribute>* out) {
  while (c.is_punct('#')) {
    Attribute attr;
    attr.pound = c.get()->span;
    c.bump();
    if (!c.is_group(Delim::bracket)) return expected(c, "square brackets");
    Cursor inner = c.enter();
    c.bump();
    QUARN_TRY(any_path(inner, attr.path));
    attr.rest = Cursor(c.stream(), inner.index(), inner.scope(), call_site);
    if (out) out->push_back(attr);
  }
  return Ok{};
}

// `pub (T, U)` in a tuple field is `pub` and a tuple type: only a group of
// exactly `crate`, `self` or `super`, or one starting with `in`, restricts.
Status Parser::visibility(Cursor& c) {
  if (!c.is_keyword("pub")) return Ok{};
  c.bump();
  if (!c.is_group(Delim::paren)) return Ok{};
  Cursor inner = c.enter();
  if (inner.is_keyword("crate") || inner.is_keyword("self") || inner.is_keyword("super")) {
    if (inner.next().eof()) c.bump();
    return Ok{};
  }
  if (!inner.is_keyword("in")) return Ok{};
  inner.bump();
  Path path;
  QUARN_TRY(any_path(inner, path));
  if (!inner.eof()) return expected(inner, "`)`");
  c.bump();
  return Ok{};
}

// At `<`; returns the number of parameters.
Result<std::uint32_t> Parser::generic_params(Cursor& c) {
  Nest nest(depth_);
  if (nest.too_deep()) return too_deep(c);
  c.bump();
  std::uint32_t count = 0;
  for (;;) {
    if (c.is_punct('>')) {
      c.bump();
      return count;
    }
    QUARN_TRY(attributes(c, nullptr));
    if (is_lifetime(c)) {
      bump(c, 2);
      if (is_lone_colon(c)) {
        c.bump();
        lifetime_bounds(c);
      }
    } else if (c.is_keyword("const")) {
      c.bump();
      QUARN_TRY(parse_ident(c));
      if (!is_lone_colon(c)) return expected(c, "`:`");
      c.bump();
      QUARN_TRY(type(c, false));
      if (c.is_punct('=')) {
        c.bump();
        QUARN_TRY(const_arg(c));
      }
    } else if (c.is_ident()) {
      QUARN_TRY(parse_ident(c));
      if (is_lone_colon(c)) {
        c.bump();
        QUARN_TRY(bounds(c, true, false));
      }
      if (c.is_punct('=')) {
        c.bump();
        QUARN_TRY(type(c, true));
      }
    } else {
      return expected(c, "one of: lifetime, identifier, `const`");
    }
    ++count;
    if (c.is_punct('>')) continue;
    if (!c.is_punct(',')) return expected(c, "`,` or `>`");
    c.bump();
  }
}

// A const generic argument or default: a literal, a negated literal, a block
// or a path.
Status Parser::const_arg(Cursor& c) {
  if (is_literal(c) || is_bool(c) || c.is_group(Delim::brace)) {
    c.bump();
    return Ok{};
  }
  if (c.is_punct('-')) {
    c.bump();
    if (!is_literal(c)) return expected(c, "literal");
    c.bump();
    return Ok{};
  }
  QUARN_TRY(type(c, false));
  return Ok{};
}

// At `where`; predicates run up to the body or the `;`.
Status Parser::where_clause(Cursor& c) {
  c.bump();
  while (!c.eof() && !c.is_group(Delim::brace) && !c.is_punct(';')) {
    if (is_lifetime(c)) {
      bump(c, 2);
      if (!is_lone_colon(c)) return expected(c, "`:`");
      c.bump();
      lifetime_bounds(c);
    } else {
      if (c.is_keyword("for") && c.next().is_punct('<')) {
        c.bump();
        QUARN_TRY(generic_params(c));
      }
      QUARN_TRY(type(c, false));
      if (!is_lone_colon(c)) return expected(c, "`:`");
      c.bump();
      QUARN_TRY(bounds(c, true, false));
    }
    if (!c.is_punct(',')) break;
    c.bump();
  }
  return Ok{};
}

void Parser::lifetime_bounds(Cursor& c) {
  while (is_lifetime(c)) {
    bump(c, 2);
    if (!c.is_punct('+')) return;
    c.bump();
  }
}

bool starts_bound(const Cursor& c) {
  if (is_lifetime(c) || is_path_start(c) || c.is_group(Delim::paren) ||
      c.is_group(Delim::bracket)) {
    return true;
  }
  if (c.is_punct('?') || c.is_punct('~')) return true;
  return c.is_keyword("for") || c.is_keyword("const") || c.is_keyword("use");
}

// `A + 'b + ?Sized`, a trailing `+` allowed; without `allow_plus` only one.
Status Parser::bounds(Cursor& c, bool allow_plus, bool required) {
  if (required && !starts_bound(c)) return expected(c, "trait bound");
  while (starts_bound(c)) {
    QUARN_TRY(bound(c));
    if (!allow_plus || !c.is_punct('+')) break;
    c.bump();
  }
  return Ok{};
}

Status Parser::bound(Cursor& c) {
  Nest nest(depth_);
  if (nest.too_deep()) return too_deep(c);
  if (is_lifetime(c)) {
    bump(c, 2);
    return Ok{};
  }
  if (c.is_group(Delim::paren)) {
    Cursor inner = c.enter();
    c.bump();
    QUARN_TRY(bound(inner));
    if (!inner.eof()) return expected(inner, "`)`");
    return Ok{};
  }
  if (c.is_keyword("use") && c.next().is_punct('<')) {  // precise capturing
    c.bump();
    return generic_args(c);
  }
  for (;;) {  // modifiers and a binder, in any order
    // One-token modifiers: `?`, `const`, `[const]`, and `async` before a path.
    const bool modifier =
        c.is_punct('?') || c.is_keyword("const") ||
        (c.is_group(Delim::bracket) && c.enter().is_keyword("const") && c.enter().next().eof()) ||
        (c.is_keyword("async") && (is_path_start(c.next()) || c.next().is_keyword("for")));
    if (c.is_punct('~') && c.next().is_keyword("const")) {
      bump(c, 2);
    } else if (modifier) {
      c.bump();
    } else if (c.is_keyword("for") && c.next().is_punct('<')) {
      c.bump();
      QUARN_TRY(generic_params(c));
    } else {
      break;
    }
  }
  if (!is_path_start(c)) return expected(c, "trait bound");
  TypeInfo info;
  return type_path(c, info);
}

// The end of the outermost invisible group that starts at the current token,
// or no_index.
std::uint32_t fragment_end(const Cursor& c) {
  const TokenStream& ts = c.stream();
  std::uint32_t end = no_index;
  for (std::uint32_t k = c.index(); !c.eof() && k > 0; --k) {
    const Token& t = ts[k - 1];
    if (t.kind != Kind::group || t.delim != Delim::none || t.link >= c.scope()) break;
    end = t.link;
  }
  return end;
}

// A type that starts an invisible group (a `$t:ty` fragment) ends with it, as
// in the compiler: `&$t` with `$t` = `dyn A + B` is one reference type.
Result<TypeInfo> Parser::type(Cursor& c, bool allow_plus) {
  const std::uint32_t end = fragment_end(c);
  if (end == no_index) return unwrapped_type(c, allow_plus);
  Cursor inner(c.stream(), c.index(), end, c.stream()[end].span);
  auto info = unwrapped_type(inner, true);
  // Whatever the group holds beyond one type is read as if unwrapped.
  c = Cursor(c.stream(), inner.index(), c.scope(), c.eof_span());
  return info;
}

Result<TypeInfo> Parser::unwrapped_type(Cursor& c, bool allow_plus) {
  Nest nest(depth_);
  if (nest.too_deep()) return too_deep(c);
  TypeInfo info;
  if (c.is_group(Delim::paren)) {  // `()`, `(T)`, `(T,)`, `(T, U)`
    Cursor inner = c.enter();
    c.bump();
    if (inner.eof()) return info;
    QUARN_TRY(type(inner, true));
    if (inner.eof()) {
      if (allow_plus && c.is_punct('+')) {  // `(Tr) + Send`
        c.bump();
        QUARN_TRY(bounds(c, true, false));
      }
      return info;
    }
    while (!inner.eof()) {
      if (!inner.is_punct(',')) return expected(inner, "`,`");
      inner.bump();
      if (inner.eof()) break;
      QUARN_TRY(type(inner, true));
    }
    return info;
  }
  if (c.is_group(Delim::bracket)) {  // `[T]`, `[T; N]`
    Cursor inner = c.enter();
    c.bump();
    QUARN_TRY(type(inner, true));
    if (inner.eof()) return info;
    if (!inner.is_punct(';')) return expected(inner, "`;`");
    inner.bump();
    if (inner.eof()) return expected(inner, "expression");
    return info;  // the length is the rest of the group
  }
  if (c.is_punct('&')) {
    c.bump();
    if (is_lifetime(c)) bump(c, 2);
    if (c.is_keyword("mut")) c.bump();
    QUARN_TRY(type(c, false));
    return info;
  }
  if (c.is_punct('*')) {
    c.bump();
    if (!c.is_keyword("const") && !c.is_keyword("mut")) return expected(c, "`const` or `mut`");
    c.bump();
    QUARN_TRY(type(c, false));
    return info;
  }
  if (c.is_punct('!')) {
    c.bump();
    return info;
  }
  if (c.is_punct('<')) {  // `<T as Tr>::X`
    QUARN_TRY(qself(c));
    if (!is_path_sep(c)) return expected(c, "`::`");
    bump(c, 2);
    QUARN_TRY(path_segments(c, info));
    info.single_segment = false;
    return info;
  }
  if (c.is_keyword("_")) {
    c.bump();
    return info;
  }
  if (c.is_keyword("fn") || c.is_keyword("unsafe") || c.is_keyword("extern")) {
    QUARN_TRY(fn_pointer(c));
    return info;
  }
  if (c.is_keyword("for") && c.next().is_punct('<')) {
    c.bump();
    QUARN_TRY(generic_params(c));
    if (c.is_keyword("fn") || c.is_keyword("unsafe") || c.is_keyword("extern")) {
      QUARN_TRY(fn_pointer(c));
      return info;
    }
    // A bare trait object: `for<'a> Tr<'a> + Send`.
    if (!is_path_start(c)) return expected(c, "type");
    QUARN_TRY(type_path(c, info));
    info.single_segment = false;
    if (allow_plus && c.is_punct('+')) {
      c.bump();
      QUARN_TRY(bounds(c, true, false));
    }
    return info;
  }
  if (c.is_keyword("impl") || (c.is_keyword("dyn") && !is_path_sep(c.next()))) {
    c.bump();
    QUARN_TRY(bounds(c, allow_plus, true));
    return info;
  }
  if (!is_path_start(c)) return expected(c, "type");
  QUARN_TRY(type_path(c, info));
  if (c.is_punct('!') && c.next().get() && c.next().get()->kind == Kind::group) {  // `m!(..)`
    bump(c, 2);
    info.single_segment = false;
    return info;
  }
  if (allow_plus && c.is_punct('+')) {  // a bare trait object: `Tr + Send`
    c.bump();
    QUARN_TRY(bounds(c, true, false));
    info.single_segment = false;
  }
  return info;
}

// `unsafe extern "C" fn(A, b: B, ...) -> R`, a binder already read.
Status Parser::fn_pointer(Cursor& c) {
  if (c.is_keyword("unsafe")) c.bump();
  if (c.is_keyword("extern")) {
    c.bump();
    if (is_literal(c)) c.bump();
  }
  if (!c.is_keyword("fn")) return expected(c, "`fn`");
  c.bump();
  auto params = parse_parenthesized(c);
  if (!params) return std::move(params).error();
  Cursor p = *params;
  while (!p.eof()) {
    QUARN_TRY(attributes(p, nullptr));
    if (p.is_ident() && is_lone_colon(p.next())) bump(p, 2);  // `name:` or `_:`
    if (p.is_punct('.')) {                                    // variadic `...`
      for (int i = 0; i < 3; ++i) {
        if (!p.is_punct('.')) return expected(p, "`...`");
        p.bump();
      }
    } else {
      QUARN_TRY(type(p, true));
    }
    if (p.eof()) break;
    if (!p.is_punct(',')) return expected(p, "`,`");
    p.bump();
  }
  if (is_arrow(c)) {
    bump(c, 2);
    QUARN_TRY(type(c, false));
  }
  return Ok{};
}

// `<T>` or `<T as Tr>`, at `<`.
Status Parser::qself(Cursor& c) {
  c.bump();
  QUARN_TRY(type(c, true));
  if (c.is_keyword("as")) {
    c.bump();
    if (!is_path_start(c)) return expected(c, "trait");
    TypeInfo info;
    QUARN_TRY(type_path(c, info));
  }
  if (!c.is_punct('>')) return expected(c, "`>`");
  c.bump();
  return Ok{};
}

Status Parser::type_path(Cursor& c, TypeInfo& info) {
  bool leading = false;
  if (is_path_sep(c)) {
    leading = true;
    bump(c, 2);
  }
  QUARN_TRY(path_segments(c, info));
  if (leading) info.single_segment = false;
  return Ok{};
}

// `a::b<T>::C(A) -> R`: segments with generic arguments, `::<` or `<`, and
// the parenthesised `Fn` sugar.
Status Parser::path_segments(Cursor& c, TypeInfo& info) {
  std::uint32_t segments = 0;
  bool sugar = false;
  for (;;) {
    if (!is_segment_ident(c)) return expected(c, "identifier");
    c.bump();
    ++segments;
    if (c.is_punct('<')) {
      QUARN_TRY(generic_args(c));
    } else if (is_turbofish(c)) {
      bump(c, 2);
      QUARN_TRY(generic_args(c));
    } else if (c.is_group(Delim::paren)) {
      sugar = true;
      QUARN_TRY(unnamed_fields(c.enter()));
      c.bump();
      if (is_arrow(c)) {
        bump(c, 2);
        QUARN_TRY(type(c, false));
      }
    }
    if (!is_path_sep(c)) break;
    bump(c, 2);
  }
  info.single_segment = segments == 1 && !sugar;
  return Ok{};
}

// At `<`.
Status Parser::generic_args(Cursor& c) {
  Nest nest(depth_);
  if (nest.too_deep()) return too_deep(c);
  c.bump();
  for (;;) {
    if (c.is_punct('>')) {
      c.bump();
      return Ok{};
    }
    QUARN_TRY(generic_arg(c));
    if (c.is_punct('>')) continue;
    if (!c.is_punct(',')) return expected(c, "`,` or `>`");
    c.bump();
  }
}

Status Parser::generic_arg(Cursor& c) {
  if (is_lifetime(c)) {
    bump(c, 2);
    return Ok{};
  }
  if (is_literal(c) || is_bool(c) || c.is_punct('-') || c.is_group(Delim::brace)) {
    return const_arg(c);
  }
  auto info = type(c, true);
  if (!info) return std::move(info).error();
  if (!info->single_segment) return Ok{};
  if (c.is_punct('=')) {  // `Item = u8`, `N = 3`
    c.bump();
    if (is_literal(c) || is_bool(c) || c.is_punct('-') || c.is_group(Delim::brace)) {
      return const_arg(c);
    }
    QUARN_TRY(type(c, true));
  } else if (is_lone_colon(c)) {  // `Item: Clone`
    c.bump();
    QUARN_TRY(bounds(c, true, false));
  }
  return Ok{};
}

// The contents of `{...}`: `attrs vis name: Type`, comma separated.
Status Parser::named_fields(Cursor c) {
  while (!c.eof()) {
    QUARN_TRY(attributes(c, nullptr));
    QUARN_TRY(visibility(c));
    QUARN_TRY(parse_ident(c));
    if (!is_lone_colon(c)) return expected(c, "`:`");
    c.bump();
    QUARN_TRY(type(c, true));
    if (c.is_punct('=')) {  // a default field value
      c.bump();
      QUARN_TRY(expression(c));
    }
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

// The contents of `(...)`: `attrs vis Type`, comma separated; also the
// parameters of `Fn(A, B)` sugar.
Status Parser::unnamed_fields(Cursor c) {
  while (!c.eof()) {
    QUARN_TRY(attributes(c, nullptr));
    QUARN_TRY(visibility(c));
    QUARN_TRY(type(c, true));
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

Status Parser::variants(Cursor c, DeriveInput& out) {
  while (!c.eof()) {
    VariantSyntax v;
    v.attrs_begin = static_cast<std::uint32_t>(out.attrs.size());
    QUARN_TRY(attributes(c, &out.attrs));
    v.attrs_end = static_cast<std::uint32_t>(out.attrs.size());
    QUARN_TRY(visibility(c));
    auto ident = parse_ident(c);
    if (!ident) return std::move(ident).error();
    v.ident = *ident;
    if (c.is_group(Delim::brace)) {
      v.fields = FieldsKind::named;
      QUARN_TRY(named_fields(c.enter()));
      c.bump();
    } else if (c.is_group(Delim::paren)) {
      v.fields = FieldsKind::unnamed;
      QUARN_TRY(unnamed_fields(c.enter()));
      c.bump();
    }
    if (c.is_punct('=')) {
      v.has_discriminant = true;
      c.bump();
      QUARN_TRY(expression(c));
    }
    out.variants.push_back(v);
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

// Finds the end of an expression: the next `,` outside any group, or the end.
// Group contents are opaque; what needs care is the commas that stand outside
// groups in generic arguments (`f::<A, B>()`, `<T as Tr<A, B>>::X`, `x as
// S<A, B>`) and closure parameters (`|a, b| 0`), while `<` and `|` after an
// operand are operators.
Status Parser::expression(Cursor& c) {
  if (c.eof() || c.is_punct(',')) return expected(c, "expression");
  bool operand = true;  // whether an operand comes next
  while (!c.eof() && !c.is_punct(',')) {
    const Token& t = *c.get();
    if (is_turbofish(c)) {
      bump(c, 2);
      QUARN_TRY(generic_args(c));
      operand = false;
      continue;
    }
    switch (t.kind) {
      case Kind::ident:
        if (c.is_keyword("as")) {
          c.bump();
          QUARN_TRY(type(c, false));
          operand = false;
        } else if (c.is_keyword("for") && c.next().is_punct('<')) {  // a closure binder
          c.bump();
          QUARN_TRY(generic_params(c));
          operand = true;
        } else {
          operand = !t.raw && keeps_operand(c.stream().text(t));
          c.bump();
        }
        break;
      case Kind::punct:
        if (!operand) {
          if (t.ch == '?') {
            c.bump();
          } else {
            bump(c, operator_length(c));
            operand = true;
          }
        } else if (t.ch == '<') {
          QUARN_TRY(qself(c));
          operand = false;
        } else if (t.ch == '|') {
          c.bump();
          QUARN_TRY(closure_params(c));
        } else if (is_lifetime(c)) {  // a label
          bump(c, 2);
          operand = false;
        } else {
          c.bump();  // a prefix operator
        }
        break;
      default:  // literals and groups
        c.bump();
        operand = false;
        break;
    }
  }
  return Ok{};
}

// After the opening `|`: patterns with optional types, up to the closing `|`,
// then an optional return type.
Status Parser::closure_params(Cursor& c) {
  while (!c.eof()) {
    if (c.is_punct('|')) {
      c.bump();
      if (is_arrow(c)) {
        bump(c, 2);
        QUARN_TRY(type(c, false));
      }
      return Ok{};
    }
    if (is_lone_colon(c)) {
      c.bump();
      QUARN_TRY(type(c, false));
    } else if (is_turbofish(c)) {
      bump(c, 2);
      QUARN_TRY(generic_args(c));
    } else {
      c.bump();
    }
  }
  return expected(c, "`|`");
}

Result<DeriveInput> Parser::item(Cursor& c) {
  DeriveInput out;
  QUARN_TRY(attributes(c, &out.attrs));
  out.item_attrs = static_cast<std::uint32_t>(out.attrs.size());
  QUARN_TRY(visibility(c));
  if (c.is_keyword("struct")) {
    out.kind = ItemKind::struct_item;
  } else if (c.is_keyword("enum")) {
    out.kind = ItemKind::enum_item;
  } else if (c.is_keyword("union")) {
    out.kind = ItemKind::union_item;
  } else {
    return expected(c, "one of: `struct`, `enum`, `union`");
  }
  c.bump();
  auto ident = parse_ident(c);
  if (!ident) return std::move(ident).error();
  out.ident = *ident;
  if (c.is_punct('<')) {
    auto count = generic_params(c);
    if (!count) return std::move(count).error();
    out.generic_params = *count;
  }
  if (out.kind == ItemKind::struct_item && c.is_group(Delim::paren)) {
    QUARN_TRY(unnamed_fields(c.enter()));
    c.bump();
    if (c.is_keyword("where")) {
      out.has_where = true;
      QUARN_TRY(where_clause(c));
    }
    if (!c.is_punct(';')) return expected(c, "`;`");
    c.bump();
    return out;
  }
  const bool had_where = c.is_keyword("where");
  if (had_where) {
    out.has_where = true;
    QUARN_TRY(where_clause(c));
  }
  if (out.kind == ItemKind::struct_item && c.is_punct(';')) {
    c.bump();
    return out;
  }
  if (!c.is_group(Delim::brace)) {
    if (out.kind != ItemKind::struct_item) return expected(c, "curly braces");
    return expected(c, had_where ? "one of: curly braces, `;`"
                                 : "one of: `where`, parentheses, curly braces, `;`");
  }
  Cursor body = c.enter();
  c.bump();
  if (out.kind == ItemKind::enum_item) {
    QUARN_TRY(variants(body, out));
  } else {
    QUARN_TRY(named_fields(body));
  }
  return out;
}

// --- meta items -------------------------------------------------------------

bool is_meta_literal(const Cursor& c) {
  return is_literal(c) || is_bool(c) || (c.is_punct('-') && is_literal(c.next()));
}

// Consumes a literal (a negated one included); returns the literal token.
std::uint32_t take_literal(Cursor& c) {
  if (c.is_punct('-')) c.bump();
  const std::uint32_t index = c.index();
  c.bump();
  return index;
}

Status meta_after_path(Cursor& c, Meta& meta, std::size_t at, std::uint32_t depth);

// The contents of a meta list: nested items, comma separated.
Status meta_list(Cursor c, Meta& meta, std::uint32_t depth) {
  if (depth > max_nesting) return too_deep(c);
  while (!c.eof()) {
    const std::size_t at = meta.items.size();
    meta.items.emplace_back();
    if (is_meta_literal(c)) {
      meta.items[at].shape = MetaShape::literal;
      meta.items[at].value = take_literal(c);
    } else {
      if (!c.is_ident() && !is_path_sep(c)) return expected(c, "identifier or literal");
      QUARN_TRY(any_path(c, meta.items[at].path));
      QUARN_TRY(meta_after_path(c, meta, at, depth));
    }
    meta.items[at].subtree_end = static_cast<std::uint32_t>(meta.items.size());
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

// What follows a meta path: nothing, `(list)` or `= literal`. Anything else
// is left for the caller.
Status meta_after_path(Cursor& c, Meta& meta, std::size_t at, std::uint32_t depth) {
  if (c.is_group(Delim::paren)) {
    meta.items[at].shape = MetaShape::list;
    Cursor inner = c.enter();
    c.bump();
    return meta_list(inner, meta, depth + 1);
  }
  if (c.is_punct('=')) {
    meta.items[at].shape = MetaShape::name_value;
    c.bump();
    if (!is_meta_literal(c)) return expected(c, "literal");
    meta.items[at].value = take_literal(c);
    return Ok{};
  }
  meta.items[at].shape = MetaShape::path;
  return Ok{};
}

}  // namespace

bool path_is(const TokenStream& ts, const Path& path, std::string_view word) {
  if (path.leading_colon || path.segments != 1 || path.has_generic_args) return false;
  if (path.first == no_index || path.first >= ts.size()) return false;
  const Token& t = ts[path.first];
  return t.kind == Kind::ident && !t.raw && ts.text(t) == word;
}

Result<DeriveInput> parse_derive_input(Cursor& c) {
  Parser parser;
  return parser.item(c);
}

Result<Meta> parse_meta(const Attribute& attr) {
  Meta meta;
  meta.items.emplace_back();
  meta.items[0].path = attr.path;
  Cursor c = attr.rest;
  if (!c.eof() && !c.is_group(Delim::paren) && !c.is_punct('=')) {
    return expected(c, "parentheses or `=`");
  }
  QUARN_TRY(meta_after_path(c, meta, 0, 1));
  if (!c.eof()) return Error::at(c.span(), "unexpected token");
  meta.items[0].subtree_end = static_cast<std::uint32_t>(meta.items.size());
  return meta;
}

}  // namespace quarn_repr
