/*
 * Checks the derive-input parser and the attribute-argument parser by comparing results with short
 * strings. Source text is lexed, rewritten so that marked parentheses become invisible groups, and
 * parsed through a cursor that is left where parsing stopped. Parsed items and attribute trees
 * hold token indices, so the helpers that print them need the token stream they came from.
 * Failures are compared by message and by source location, looked up in the span map kept next to
 * the stream. Apart from the tables of cases there are checks at the recursion bound and a run
 * over generated token sequences.
 */
#include "syntax/syntax.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support.hpp"
#include "syntax/parser.hpp"

namespace quarn_repr {
namespace {

// Lexes `source`, then turns every `@(...)` into an invisible group holding
// the parenthesised tokens, and `$crate` into one identifier, the way
// `macro_rules!` output arrives.
test::Lexed lexed_with_fragments(std::string_view source) {
  // The tokens are copied one by one into a second stream. They keep their span ids, so the map is
  // copied along and locations still refer to the text as written, `@` and `$` included.
  test::Lexed in = test::lexed(source);
  test::Lexed out;
  out.map = in.map;
  const TokenStream& ts = in.ts;
  // Whole-group spans of the groups still open, innermost last. Closing a group needs the span of
  // its closing delimiter, found on the end token, and the span of the whole group, found only on
  // the group token, so the latter waits here.
  std::vector<SpanId> wholes;
  for (std::uint32_t i = 0; i < ts.size(); ++i) {
    const Token& t = ts[i];
    switch (t.kind) {
      case Kind::ident:
        out.ts.ident(ts.text(t), t.span, t.raw);
        break;
      case Kind::literal:
        out.ts.literal(ts.text(t), t.span);
        break;
      case Kind::punct:
        // Two tokens become one: `++i` steps onto `crate`, whose span the merged identifier takes,
        // and the loop then moves past it. The bound is tested before `i + 1` is read, so a `$` at
        // the very end stays plain punctuation.
        if (t.ch == '$' && i + 1 < ts.size() && ts[i + 1].kind == Kind::ident &&
            ts.text(i + 1) == "crate") {
          out.ts.ident("$crate", ts[++i].span);
        } else if (t.ch == '@' && i + 1 < ts.size() && ts[i + 1].kind == Kind::group &&
                   ts[i + 1].delim == Delim::paren) {
          // Stepping onto the group token drops the `@` and opens the group without a delimiter.
          // Its contents go through the same loop, so `@(@(-1))` yields two nested invisible
          // groups. An `@` with no parenthesis after it stays punctuation, which the end marker of
          // Parsed relies on.
          ++i;
          out.ts.begin_group(Delim::none, ts[i].open);
          wholes.push_back(ts[i].span);
        } else {
          out.ts.punct(t.ch, t.spacing, t.span);
        }
        break;
      case Kind::group:
        out.ts.begin_group(t.delim, t.open);
        wholes.push_back(t.span);
        break;
      // Closes parenthesised and invisible groups alike, since the stream knows which group is
      // open. Pushes and pops pair up because a lexed stream is balanced.
      case Kind::end:
        out.ts.end_group(t.span, wholes.back());
        wholes.pop_back();
        break;
    }
  }
  return out;
}

// Rebuilds a path from its first identifier and its segment count. It is meant for paths without
// generic arguments, whose tokens would break the fixed step between segments. A raw identifier
// prints without its `r#`.
std::string path_text(const TokenStream& ts, const Path& p) {
  std::string out = p.leading_colon ? "::" : "";
  for (std::uint32_t i = 0, at = p.first; i < p.segments; ++i) {
    if (i > 0) out += "::";
    out += ts.text(at);
    // With `a::b` starting at token 7, `a` is 7, the two colons are 8 and 9, and `b` is 10.
    at += 3;  // the identifier, then `::`
  }
  return out;
}

// One line for a parsed item: kind, name, parameter count, where, the item's
// attribute paths and its variants, e.g.
//   enum E<1> where #repr { #doc A, B(), C{}=, D= }
std::string summary(const TokenStream& ts, const DeriveInput& in) {
  // Indexed by the value of the item kind, so the order here must match the order of the
  // enumerators.
  static constexpr const char* kinds[] = {"struct", "enum", "union"};
  std::string out = kinds[static_cast<int>(in.kind)];
  out += ' ';
  out += ts.text(in.ident);
  if (in.generic_params) out += "<" + std::to_string(in.generic_params) + ">";
  if (in.has_where) out += " where";
  // One array holds the attributes of the item and of its variants. The item's own are the first
  // `item_attrs` entries, and each variant names its part as a range.
  for (std::uint32_t i = 0; i < in.item_attrs; ++i) out += " #" + path_text(ts, in.attrs[i].path);
  if (in.kind != ItemKind::enum_item) return out;
  out += " {";
  for (std::size_t v = 0; v < in.variants.size(); ++v) {
    const VariantSyntax& var = in.variants[v];
    // The first variant gets just the space after the brace, so an enum without variants comes out
    // as `{ }` with a single space.
    out += v ? ", " : " ";
    // A half-open range into the shared array; a variant without attributes has equal ends and
    // prints none.
    for (std::uint32_t a = var.attrs_begin; a < var.attrs_end; ++a) {
      out += "#" + path_text(ts, in.attrs[a].path) + " ";
    }
    out += ts.text(var.ident);
    // A unit variant adds nothing. Field names, types and attributes are not shown, so a wrong
    // reading of a field is noticed only when it upsets what follows or makes the parse fail.
    if (var.fields == FieldsKind::named) out += "{}";
    if (var.fields == FieldsKind::unnamed) out += "()";
    if (var.has_discriminant) out += "=";
  }
  out += " }";
  return out;
}

// Parses `source` followed by a `@` marker, so that the test sees where the
// parse stopped. Not movable: the results point into the stream.
struct Parsed {
  // The marker is set off by a space and has no parenthesis after it, so it survives as a lone
  // `@`. Tests about running out of input pass false, since the marker would be found there
  // instead of the end.
  explicit Parsed(std::string_view source, bool marker = true)
      : lx(lexed_with_fragments(std::string(source) + (marker ? " @" : ""))), after(lx.ts) {
    // The parser moves `after` forward as it reads, which leaves it just behind the item on
    // success.
    result = parse_derive_input(after);
  }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;

  // Must stay declared before `after`: members are initialised in declaration order, and the
  // cursor is built from this stream.
  test::Lexed lx;
  Cursor after;
  // Holds a placeholder error until the constructor body assigns the real result.
  Result<DeriveInput> result = Error{};
};

// Both fields are borrowed pointers, so a case made from a temporary string must be used within
// the same full expression.
struct ValidCase {
  const char* source;
  const char* summary;
};

// Accepts a source only if it parses, prints as the expected summary and leaves nothing but the
// marker unread.
void check_valid(const ValidCase& tc) {
  SCOPED_TRACE(tc.source);
  Parsed p(tc.source);
  // The result holds no item after an error, so the function reports and returns before anything
  // reads it.
  if (!p.result) {
    ADD_FAILURE() << p.result.error().message << " at "
                  << test::loc(p.lx.map, p.result.error().start);
    return;
  }
  EXPECT_EQ(summary(p.lx.ts, *p.result), tc.summary);
  // The parse stops right after the item, at the marker.
  EXPECT_TRUE(p.after.is_punct('@'));
  // The marker was the last token added, so the end of input must follow it directly.
  EXPECT_TRUE(p.after.next().eof());
}

// Struct and union bodies do not appear in the summary, so `struct S;` and `struct S {}` share one
// expected string. For them the check is that the parse succeeds and stops after the closing `;`
// or brace.
TEST(DeriveInput, ItemsAndVariants) {
  const ValidCase cases[] = {
      {"struct S;", "struct S"},
      {"struct S {}", "struct S"},
      {"struct S();", "struct S"},
      {"pub struct S { pub a: u8, pub(crate) b: u16, }", "struct S"},
      {"union U { a: u8, b: f32 }", "union U"},
      {"pub(crate) enum E { A, B }", "enum E { A, B }"},
      {"enum E {}", "enum E { }"},
      {"enum E { A, }", "enum E { A }"},
      {"enum E { A {}, B(), C { x: u8 }, D(u8, u16,) }", "enum E { A{}, B(), C{}, D() }"},
      {"enum E { A = 1, B(u8) = 2, C }", "enum E { A=, B()=, C }"},
      {"enum E { pub A, pub(crate) B, pub(in crate::m) C }", "enum E { A, B, C }"},
      {"enum E { r#A, r#type }", "enum E { A, type }"},
      {"enum union { A }", "enum union { A }"},
      {"#[repr(u8)] #[derive(Debug)] /// doc\nenum E { #[quarn(other)] #[doc = \"x\"] A, B }",
       "enum E #repr #derive #doc { #quarn #doc A, B }"},
      {"#[::a::b] #[unsafe(no_mangle)] #[r#type] enum E { #[x::y(z)] A }",
       "enum E #::a::b #unsafe #type { #x::y A }"},
  };
  for (const ValidCase& tc : cases) check_valid(tc);
}

// The number counts lifetimes, types and constants together: `'a`, `'b`, `T` and `const N` give
// `<4>`, while an empty `<>` counts zero and prints nothing. A `where` with no predicates is still
// recorded. In `U = Vec<Vec<u8>>>` the three closing brackets end two types and the parameter
// list, so each must be taken singly.
TEST(DeriveInput, GenericsAndWhere) {
  const ValidCase cases[] = {
      {"enum E<> { A }", "enum E { A }"},
      {"enum E where { A }", "enum E where { A }"},
      {"struct S<'a, 'b: 'a + 'c + , T, const N: usize>(&'a T);", "struct S<4>"},
      {"struct S<#[cfg(x)] T: ?Sized + Clone + 'static = u8, U = Vec<Vec<u8>>>;", "struct S<2>"},
      {"struct S<F: for<'a> Fn(&'a u8) -> u8, G: (Fn(A) -> B) + ~const C + ?Sized>;",
       "struct S<2>"},
      {"struct S<T: [const] Tr + async Fn() + use<'a, T>, U: Iterator<Item: Clone + 'a>>;",
       "struct S<2>"},
      {"struct S<const A: u8 = 3, const B: i8 = -1, const C: usize = { 1 + 2 }, const D: bool = "
       "true, const E: u8 = m::X>;",
       "struct S<5>"},
      {"struct S<T>(T) where T: A + B, 'a: 'b, for<'x> &'x T: Tr<'x>, Vec<T>: Clone,;",
       "struct S<1> where"},
      {"struct S<T> where T: Fn(u8) -> u8 { t: T }", "struct S<1> where"},
      {"struct S<T> where T: Iterator<Item = u8>;", "struct S<1> where"},
      {"struct S<T> where [T; 2]: Copy, <T as Tr>::X: Sized, (): Tr {}", "struct S<1> where"},
      {"union U<T: Copy> where T: Clone { t: T }", "union U<1> where"},
      // A bounded type may carry `+` bounds of its own.
      {"struct S where dyn A + Send: C, impl A + Send: C, A + Send: C;", "struct S where"},
      {"struct S(u8) where dyn A + 'static: C, for<'a> dyn A<'a> + Send: C + D;", "struct S where"},
      {"union U where for<'a> A<'a> + 'a: C, (A) + Send: C, dyn A + B + 'c + ?Sized: C { a: u8 }",
       "union U where"},
      {"enum E where dyn A + Send: C, impl A + Send:, A + Send: C { X }", "enum E where { X }"},
      {"enum E<'a, T: 'a> where T: ::core::fmt::Debug { A(&'a T) }", "enum E<2> where { A() }"},
  };
  for (const ValidCase& tc : cases) check_valid(tc);
}

// The types are not printed, so a type that ends too early or too late shows up as a parse error
// in the field list around it.
TEST(DeriveInput, FieldTypes) {
  const char* types[] = {
      "Vec<Vec<u8>>",
      "HashMap<K, Vec<(u8, u16)>>",
      "Box<dyn Iterator<Item = u8> + Send + 'static>",
      "Box<dyn Fn(u8, u16) -> u8 + Send>",
      "Box<dyn for<'a> Fn(&'a u8)>",
      "Box<Tr + Send>",
      "Foo<'a, 3, -1, {N}, true, 'static>",
      "Foo<A: B, C = u8, D<'a> = E>",
      "&'a mut T",
      "&&T",
      "*const u8",
      "*mut *const T",
      "[u8]",
      "[u8; 4]",
      "[[u8; N * 2]; { 3 }]",
      "()",
      "(u8,)",
      "(u8, u16)",
      "((u8))",
      "!",
      "_",
      "fn()",
      "unsafe extern \"C\" fn(u8, ...) -> u8",
      "extern fn(a: u8, _: u16)",
      "for<'a> fn(&'a u8) -> &'a u8",
      "impl Iterator<Item = u8> + Clone",
      "dyn Tr",
      "<T as Tr<A, B>>::X",
      "<T>::X::Y<u8>",
      "crate::a::B",
      "self::B",
      "super::super::B",
      "Self",
      "$crate::B",
      "::std::vec::Vec::<u8>",
      "m!(u8)",
      "a::m![u8, u16]",
      "m! { x }",
      "dyn::Path",
      "r#type",
  };
  // Each type is tried in a tuple struct and in a named one, once before a comma and once before
  // the closing delimiter, which are the two places where a field type has to stop.
  for (const char* ty : types) {
    // The temporary string lives until the end of the full expression, so the pointer from
    // `c_str()` stays valid throughout the call.
    check_valid({(std::string("struct S(") + ty + ", pub " + ty + ");").c_str(), "struct S"});
    check_valid({(std::string("struct S { a: ") + ty + ", pub(crate) b: " + ty + " }").c_str(),
                 "struct S"});
  }
  // After `pub` a parenthesised tuple type is not a visibility restriction.
  check_valid(
      {"struct S(pub (u8, u16), pub (crate::A), pub(crate) (u8), pub (self::A));", "struct S"});
}

// A discriminant ends at the first `,` that belongs to the enum body, so the
// variant list shows whether each end was found.
TEST(DeriveInput, Discriminants) {
  // A comma inside `f::<u8, u16>()` or between closure parameters must not end the expression,
  // whereas in `F = a < b, G = c > d` the `<` is a comparison and the comma does end it. Reading
  // that `<` as an opening bracket would swallow `G`.
  const ValidCase cases[] = {
      {"enum E { A = size_of::<(u8, u16)>() as u8, B = <T as Tr<u8, u16>>::X, C = f::<u8, u16>(), "
       "D }",
       "enum E { A=, B=, C=, D }"},
      {"enum E { A = |a, b| 0, B = move |x: Foo<u8, u16>, y| -> Bar<u8, u16> { 0 }, C = || 1, D "
       "= for<'a> |a: &'a u8, b| 0, F }",
       "enum E { A=, B=, C=, D=, F }"},
      {"enum E { A = x as Foo<u8, u16>, B = 1 < 2, C = (1 << 3) >> 1, D = a << b, E = a || |x, "
       "y| 0, F = a < b, G = c > d, H = a | |x, y| 0 }",
       "enum E { A=, B=, C=, D=, E=, F=, G=, H= }"},
      {"enum E { A = -1, B = !0, C = 1..=2, D = 0.., E = x?, F = m!(a, b), G = S { a: 1, b: 2 "
       "}.a, H = if a < b { 1 } else { 2 }, I = 'a: loop { break 'a 1 }, J = i32::MAX as u8 - "
       "1, K = x.f::<u8, u16>(), L = <u8>::MAX, M = 1 as _ }",
       "enum E { A=, B=, C=, D=, E=, F=, G=, H=, I=, J=, K=, L=, M= }"},
      {"enum E { A = 1 << 2 }", "enum E { A= }"},
  };
  for (const ValidCase& tc : cases) check_valid(tc);
}

// `@(...)` stands for an invisible group, as `$x:ty`, `$e:expr`, `$m:meta`
// and `$v:vis` fragments arrive; such input parses like the plain tokens.
TEST(DeriveInput, MacroFragments) {
  // An empty `@()` is a visibility fragment that matched nothing, and it must be skipped before a
  // variant, a field or the item itself. Fragments may also sit inside one another or wrap just
  // part of a type.
  const ValidCase cases[] = {
      {"#[@(repr(u8))] @(pub) enum E { @() A = @(1 + 2), @(pub(crate)) B = @(x as Foo<u8, u16>), "
       "#[@(quarn(other))] C = @(@(-1)), D = @(|a, b| 0) }",
       "enum E #repr { A=, B=, #quarn C=, D= }"},
      {"@() enum E { A(@(Vec<u8>), @(u8)), B { @() x: @(Vec<@(Vec<u8>)>) } }",
       "enum E { A(), B{} }"},
      {"struct S<T: @(Tr<u8>), U = @(u8)>(@(T), @(&'a @(dyn Tr + Send))) where @(T): @(Clone);",
       "struct S<2> where"},
      {"enum E { A = $crate::f::<u8, u16>(), B = @($crate::X) }", "enum E { A=, B= }"},
      // A cast to a type fragment ends with the fragment: `<` is a comparison.
      {"enum E { A = x as @(u8) < y, B }", "enum E { A=, B }"},
  };
  for (const ValidCase& tc : cases) check_valid(tc);
}

struct ErrorCase {
  const char* source;
  const char* message;
  const char* location;
};

// Expects the parse to fail with exactly this message, and with the error starting at exactly this
// token.
void check_error(const ErrorCase& tc, bool marker) {
  SCOPED_TRACE(tc.source);
  Parsed p(tc.source, marker);
  // The streamed text is evaluated only when the assertion fails, that is, when there is an item
  // to print.
  ASSERT_FALSE(p.result) << summary(p.lx.ts, *p.result);
  EXPECT_EQ(p.result.error().message, tc.message);
  EXPECT_EQ(test::loc(p.lx.map, p.result.error().start), tc.location);
}

// Running out of tokens inside a group is located at its closing delimiter: in `enum E { A = }`
// column 14 is the `}`. With the marker present, input that stops too early at the top level fails
// on the `@` instead, as `pub(crate)` does at column 12.
TEST(DeriveInput, Errors) {
  const ErrorCase cases[] = {
      {"fn f() {}", "expected one of: `struct`, `enum`, `union`", "1:1-1:3"},
      {"pub(crate)", "expected one of: `struct`, `enum`, `union`", "1:12-1:13"},
      {"enum {}", "expected identifier", "1:6-1:8"},
      {"enum E { A B }", "expected `,`", "1:12-1:13"},
      {"enum E { A(u8) B }", "expected `,`", "1:16-1:17"},
      {"enum E { 1 }", "expected identifier", "1:10-1:11"},
      {"enum E { A = , B }", "expected expression", "1:14-1:15"},
      {"enum E { A = }", "unexpected end of input, expected expression", "1:14-1:15"},
      {"enum E { A = |a }", "unexpected end of input, expected `|`", "1:17-1:18"},
      {"enum E { A = f::<u8 }", "unexpected end of input, expected `,` or `>`", "1:21-1:22"},
      {"enum E ( A )", "expected curly braces", "1:8-1:9"},
      {"struct S { a u8 }", "expected `:`", "1:14-1:16"},
      {"struct S { a: }", "unexpected end of input, expected type", "1:15-1:16"},
      {"struct S { a: u8 b: u8 }", "expected `,`", "1:18-1:19"},
      {"struct S { a: u8 = }", "unexpected end of input, expected expression", "1:20-1:21"},
      {"struct S { a: Vec<u8 }", "unexpected end of input, expected `,` or `>`", "1:22-1:23"},
      {"struct S { a: [u8; ] }", "unexpected end of input, expected expression", "1:20-1:21"},
      {"struct S { a: [u8 u16] }", "expected `;`", "1:19-1:22"},
      {"struct S(*u8);", "expected `const` or `mut`", "1:11-1:13"},
      {"struct S((u8 u16));", "expected `,`", "1:14-1:17"},
      {"struct S(dyn);", "unexpected end of input, expected trait bound", "1:13-1:14"},
      {"struct S(<T as Tr>);", "unexpected end of input, expected `::`", "1:19-1:20"},
      {"struct S(extern \"C\" f());", "expected `fn`", "1:21-1:22"},
      {"struct S(u8) x", "expected `;`", "1:14-1:15"},
      {"struct S x", "expected one of: `where`, parentheses, curly braces, `;`", "1:10-1:11"},
      {"struct S where T: Tr x", "expected one of: curly braces, `;`", "1:22-1:23"},
      {"struct S where T {}", "expected `:`", "1:18-1:19"},
      {"struct S where &A + Send: C {}", "expected `:`", "1:19-1:20"},
      {"struct S where dyn A + Send {}", "expected `:`", "1:29-1:30"},
      {"struct S<T U>;", "expected `,` or `>`", "1:12-1:13"},
      {"struct S<1>;", "expected one of: lifetime, identifier, `const`", "1:10-1:11"},
      {"struct S<const N>;", "expected `:`", "1:17-1:18"},
      {"struct S<const N: u8 = ->;", "expected literal", "1:25-1:26"},
      {"struct S<T: for<'a>>;", "expected trait bound", "1:20-1:21"},
      {"#enum E {}", "expected square brackets", "1:2-1:6"},
      {"#[] enum E {}", "unexpected end of input, expected identifier", "1:3-1:4"},
      {"#[a::] enum E {}", "unexpected end of input, expected identifier", "1:6-1:7"},
      {"pub(in) struct S;", "unexpected end of input, expected identifier", "1:7-1:8"},
      {"pub(in a b) struct S;", "expected `)`", "1:10-1:11"},
      // Errors inside fragments point into them.
      {"struct S { a: @(u8 u16) }", "expected `,`", "1:20-1:23"},
      {"struct S { a: @(&) }", "unexpected end of input, expected type", "1:18-1:19"},
  };
  for (const ErrorCase& tc : cases) check_error(tc, true);
  // At the end of the whole input the location is the call site.
  const ErrorCase at_end[] = {
      {"", "unexpected end of input, expected one of: `struct`, `enum`, `union`", "call_site"},
      {"enum", "unexpected end of input, expected identifier", "call_site"},
      {"enum E", "unexpected end of input, expected curly braces", "call_site"},
      {"struct S(u8)", "unexpected end of input, expected `;`", "call_site"},
      {"struct S<T", "unexpected end of input, expected `,` or `>`", "call_site"},
  };
  // Without the marker the stream really ends after the source, so there is no token to point at.
  for (const ErrorCase& tc : at_end) check_error(tc, false);
}

// The parser's recursion is bounded; groups are not needed to reach the
// bound (the lexer limits those).
TEST(DeriveInput, TooDeeplyNested) {
  using syntax_detail::max_depth;
  auto repeat = [](std::string_view s, std::uint32_t n) {
    std::string out;
    for (std::uint32_t i = 0; i < n; ++i) out += s;
    return out;
  };
  // The makers are plain function pointers, which lambdas convert to only if they capture nothing,
  // so `repeat` is handed in as an argument.
  struct Shape {
    const char* name;
    std::string (*make)(std::uint32_t levels, decltype(repeat)&);
    std::uint32_t per_level;  // recursion levels each one costs
  };
  const Shape shapes[] = {
      {"references", [](std::uint32_t n, auto& r) { return "struct S(" + r("&", n) + "u8);"; }, 1},
      {"pointers", [](std::uint32_t n, auto& r) { return "struct S(" + r("*const ", n) + "u8);"; },
       1},
      {"generic arguments",
       [](std::uint32_t n, auto& r) {
         return "struct S { a: " + r("Option<", n) + "u8" + r(">", n) + " }";
       },
       2},
      {"bounds",
       [](std::uint32_t n, auto& r) {
         return "struct S<T: " + r("Tr<", n) + "u8" + r(">", n) + ">;";
       },
       2},
      {"turbofish in a discriminant",
       [](std::uint32_t n, auto& r) { return "enum E { A = f" + r("::<f", n) + r(">", n) + " }"; },
       2},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    // Just within the bound (the innermost type is a level of its own), at
    // rustc's usual depths, and past the bound.
    const std::uint32_t most = (max_depth - 1) / s.per_level;
    // If the bound were 101, a shape costing 2 per level would give (101 - 1) / 2 = 50 levels,
    // using 100 for the nesting and 1 for the innermost type.
    for (const std::uint32_t levels : {300u / s.per_level, most}) {
      Parsed p(s.make(levels, repeat));
      EXPECT_TRUE(p.result) << levels << ": " << p.result.error().message;
    }
    // The first count is the smallest that is surely over: with a bound of 101 and a cost of 2 it
    // is 51 levels, or 102. The second is far beyond, where recursion that went on without a check
    // would risk exhausting the stack.
    for (const std::uint32_t levels : {max_depth / s.per_level + 1, 50 * max_depth}) {
      Parsed p(s.make(levels, repeat));
      ASSERT_FALSE(p.result) << levels;
      EXPECT_EQ(p.result.error().message, "too deeply nested");
    }
  }
  // A 300-level generic type, as rustc parses it.
  check_valid({("struct S { a: " + repeat("Option<", 300) + "u8" + repeat(">", 300) + " }").c_str(),
               "struct S"});
}

// Renders a meta tree from its pre-order array, so a wrong `subtree_end`
// shows up as a wrong nesting.
std::string render(const TokenStream& ts, const Meta& m, std::uint32_t i) {
  // Items lie in pre-order: an item's children start right behind it and end before its
  // `subtree_end`, which is also the index of its next sibling if it has one.
  const MetaItem& item = m.items[i];
  std::string out;
  // A minus sign is a separate token in front of the literal that `value` points at, so it has to
  // be looked up. Reading `at - 1` is in range because an attribute's tokens come after `#` and
  // `[`.
  auto literal = [&](std::uint32_t at) {
    const Token& prev = ts[at - 1];
    return std::string(prev.kind == Kind::punct && prev.ch == '-' ? "-" : "") +
           std::string(ts.text(at));
  };
  switch (item.shape) {
    case MetaShape::literal:
      return literal(item.value);
    case MetaShape::path:
      return path_text(ts, item.path);
    case MetaShape::name_value:
      // The group token's `link` is the index of its end token, so the difference less one counts
      // the tokens between. Nested delimiters count too: `[1, (x)]` holds `1`, `,`, `(`, `x` and
      // `)`, which makes 5.
      if (ts[item.value].kind == Kind::group) {
        return path_text(ts, item.path) + " = [" +
               std::to_string(ts[item.value].link - item.value - 1) + " tokens]";
      }
      return path_text(ts, item.path) + " = " + literal(item.value);
    case MetaShape::list:
      out = path_text(ts, item.path) + "(";
      // For `quarn(a, c(d), e)` the items are quarn 0, a 1, c 2, d 3, e 4. The loop visits 1 and
      // 2, then jumps to 4 because c ends its subtree there, and d is printed by the call for c.
      for (std::uint32_t j = i + 1; j < item.subtree_end; j = m.items[j].subtree_end) {
        if (j > i + 1) out += ", ";
        out += render(ts, m, j);
      }
      return out + ")";
  }
  return out;
}

struct MetaCase {
  const char* attr;    // the source inside `#[...]`
  const char* expect;  // the rendered meta, or the error as "message @ location"
};

// Input that ends at the attribute's own level, as in `quarn = `, is reported at the call site,
// while inside a nested list it is reported at the closing parenthesis. Columns are shifted by the
// two characters of `#[`.
TEST(Meta, Shapes) {
  const MetaCase cases[] = {
      {"quarn", "quarn"},
      {"quarn()", "quarn()"},
      {"quarn(other)", "quarn(other)"},
      {"quarn(other,)", "quarn(other)"},
      {"quarn = \"x\"", "quarn = \"x\""},
      {"quarn = true", "quarn = true"},
      {"a::b(c::d = 1)", "a::b(c::d = 1)"},
      {"quarn(a, b = \"x\", 1, false, c(d, e(f), g), ::h::i, -1, j = -2, k)",
       "quarn(a, b = \"x\", 1, false, c(d, e(f), g), ::h::i, -1, j = -2, k)"},
      {"quarn(type, self::crate(r#in))", "quarn(type, self::crate(in))"},
      {"@(quarn(other))", "quarn(other)"},
      {"quarn(@(other), a = @(1), @(b(c)))", "quarn(other, a = 1, b(c))"},
      // A bracket group after `=` is the value, left unread.
      {"quarn(a = [1, (x)], b = [])", "quarn(a = [5 tokens], b = [0 tokens])"},
      {"quarn = [,]", "quarn = [1 tokens]"},
      // Errors: `@` locations are in `#[...] struct S;`.
      {"quarn(other x)", "expected `,` @ 1:15-1:16"},
      {"quarn(a(b c))", "expected `,` @ 1:13-1:14"},
      {"quarn[other]", "expected parentheses or `=` @ 1:8-1:9"},
      {"quarn{other}", "expected parentheses or `=` @ 1:8-1:9"},
      {"quarn x", "expected parentheses or `=` @ 1:9-1:10"},
      {"quarn = ", "unexpected end of input, expected literal @ call_site"},
      {"quarn = x", "expected literal @ 1:11-1:12"},
      {"quarn(a = b)", "expected literal @ 1:13-1:14"},
      {"quarn(a = )", "unexpected end of input, expected literal @ 1:13-1:14"},
      {"quarn(a = (1))", "expected literal @ 1:13-1:14"},
      {"quarn(a = [1] [2])", "expected `,` @ 1:17-1:18"},
      {"quarn(a) b", "unexpected token @ 1:12-1:13"},
      {"quarn = 1 2", "unexpected token @ 1:13-1:14"},
      {"quarn(=)", "expected identifier or literal @ 1:9-1:10"},
      {"quarn(a::)", "unexpected end of input, expected identifier @ 1:12-1:13"},
  };
  for (const MetaCase& tc : cases) {
    SCOPED_TRACE(tc.attr);
    Parsed p(std::string("#[") + tc.attr + "] struct S;");
    ASSERT_TRUE(p.result) << p.result.error().message;
    auto meta = parse_meta(p.result->attrs[0]);
    if (meta) {
      // The root is item 0 and its subtree must span the whole array, so no item may be left
      // outside it.
      EXPECT_EQ(meta->items[0].subtree_end, meta->items.size());
      EXPECT_EQ(render(p.lx.ts, *meta, 0), tc.expect);
    } else {
      EXPECT_EQ(std::string(meta.error().message) + " @ " + test::loc(p.lx.map, meta.error().start),
                tc.expect);
    }
  }
}

// The stream is built token by token because source text this deeply nested would meet the lexer's
// own limit on groups first.
TEST(Meta, DeepListsAreAnError) {
  // `quarn(a(a(...)))` with `levels` lists inside the attribute's own.
  auto meta_of = [](std::uint32_t levels) {
    TokenStream ts;
    ts.punct('#');
    ts.begin_group(Delim::bracket);
    ts.ident("quarn");
    for (std::uint32_t i = 0; i < levels; ++i) {
      ts.begin_group(Delim::paren);
      ts.ident("a");
    }
    // One more end than there are lists, for the square brackets around the attribute.
    for (std::uint32_t i = 0; i <= levels; ++i) ts.end_group();
    ts.ident("struct");
    ts.ident("S");
    ts.punct(';');
    Cursor c(ts);
    auto item = parse_derive_input(c);
    // The item must parse even with 100,000 nested lists: the depth error is expected from reading
    // the attribute's arguments, not from passing over them.
    EXPECT_TRUE(item);
    // The stream dies with this call, so callers look at success and at the message, not at
    // tokens. The empty error stands in when the item itself failed, which the line above has
    // already recorded.
    return item ? parse_meta(item->attrs[0]) : Result<Meta>(Error{});
  };
  // Exactly one level below the bound still passes, and the loop after it starts at the first
  // depth that must not.
  EXPECT_TRUE(meta_of(syntax_detail::max_depth - 1));
  for (const std::uint32_t levels : {syntax_detail::max_depth, 100'000u}) {
    auto meta = meta_of(levels);
    ASSERT_FALSE(meta);
    EXPECT_EQ(meta.error().message, "too deeply nested");
  }
}

// `rest` is a cursor placed just behind the attribute's path, and stepping over a group token
// passes the whole group.
TEST(Attribute, PoundPathAndRest) {
  Parsed p("#[repr(u8)] #[a::b = 1] #[c] struct S;");
  ASSERT_TRUE(p.result);
  const auto& attrs = p.result->attrs;
  ASSERT_EQ(attrs.size(), 3u);
  EXPECT_EQ(test::loc(p.lx.map, attrs[0].pound), "1:1-1:2");
  EXPECT_EQ(test::loc(p.lx.map, attrs[1].pound), "1:13-1:14");
  EXPECT_TRUE(attrs[0].rest.is_group(Delim::paren));
  EXPECT_TRUE(attrs[0].rest.next().eof());
  EXPECT_TRUE(attrs[1].rest.is_punct('='));
  EXPECT_EQ(attrs[1].path.segments, 2u);
  // A bare path leaves nothing to read, and the end of an attribute's contents has the call site
  // as its span rather than the closing bracket.
  EXPECT_TRUE(attrs[2].rest.eof());
  EXPECT_EQ(attrs[2].rest.eof_span(), call_site);
}

// Beyond a single segment, the match needs no leading `::`, the same case, the full word and an
// identifier not written as raw.
TEST(PathIs, OneWordOnly) {
  struct Case {
    const char* attr;
    bool is_repr;
  } cases[] = {
      {"repr", true},     {"repr(u8)", true}, {"::repr", false}, {"a::repr", false},
      {"repr::a", false}, {"r#repr", false},  {"Repr", false},   {"reprs", false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.attr);
    Parsed p(std::string("#[") + tc.attr + "] struct S;");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(path_is(p.lx.ts, p.result->attrs[0].path, "repr"), tc.is_repr);
  }
  Parsed p("#[repr] struct S;");
  // The flag is set by hand on a copy of a path that otherwise matches, so it alone must turn the
  // answer to false.
  Path with_args = p.result->attrs[0].path;
  with_args.has_generic_args = true;
  EXPECT_FALSE(path_is(p.lx.ts, with_args, "repr"));
}

// Random balanced token soup from item-like words: every input must end in a
// value or an error at a known span, never a crash or a hang.
TEST(DeriveInput, ArbitraryTokensNeverCrash) {
  static constexpr const char* words[] = {
      "enum", "struct", "union", "E",     "A",   "pub",    "crate",  "in", "where", "for", "fn",
      "dyn",  "impl",   "as",    "const", "mut", "unsafe", "extern", "_",  "'a",    "1",   "\"s\"",
      ",",    ";",      ":",     "::",    "=",   "#",      "<",      ">",  "->",    "-",   "+",
      "|",    "||",     "&",     "*",     "!",   "?",      "..",     ".",  "~"};
  // Parallel to `closes`: entry 3 opens an invisible group, which is written with an ordinary
  // closing parenthesis.
  static constexpr const char* opens[] = {"(", "[", "{", "@("};
  static constexpr const char* closes[] = {")", "]", "}", ")"};
  std::uint32_t seed = 12345;
  // A linear congruential generator with a fixed start, so each run sees the same inputs. Unsigned
  // overflow wraps by definition, and the upper bits are used because the low bits of such a
  // generator repeat after short periods.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string source;
    // Indices into `opens` for the groups still open, so that each is closed by its own delimiter.
    std::vector<int> open;
    // About half the rounds start inside an enum body, since purely random tokens would seldom get
    // past the item's keyword. Index 2 is the brace just written.
    if (next(2)) {
      source = "enum E { ";
      open.push_back(2);
    }
    const std::uint32_t length = 1 + next(40);
    for (std::uint32_t i = 0; i < length; ++i) {
      const std::uint32_t pick = next(12);
      // At most eight groups are open at once. A pick that cannot be carried out, such as closing
      // with nothing open, falls through to adding a word.
      if (pick == 0 && open.size() < 8) {
        const int d = static_cast<int>(next(4));
        source += opens[d];
        open.push_back(d);
      } else if (pick == 1 && !open.empty()) {
        source += closes[open.back()];
        open.pop_back();
      } else {
        source += words[next(std::size(words))];
      }
      // The space keeps neighbours apart, so that `for` and `in` do not become one identifier.
      source += ' ';
    }
    // Closes what is left, innermost first, because the lexer must accept the input before the
    // parser can be tried on it.
    while (!open.empty()) {
      source += closes[open.back()];
      open.pop_back();
    }
    SCOPED_TRACE(source);
    Parsed p(source, false);
    // A successful item also has its attributes' arguments parsed. Those may fail, but a tree that
    // is returned must cover its whole array.
    if (p.result) {
      for (const Attribute& attr : p.result->attrs) {
        auto meta = parse_meta(attr);
        if (meta) {
          EXPECT_EQ(meta->items[0].subtree_end, meta->items.size());
        }
      }
    } else {
      EXPECT_FALSE(p.result.error().message.empty());
      // A span id is an index into the map, so a start below its size belongs to a recorded span.
      EXPECT_LT(p.result.error().start, p.lx.map.size());
    }
  }
}

}  // namespace
}  // namespace quarn_repr
