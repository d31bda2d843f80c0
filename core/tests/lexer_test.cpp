/*
 * Feeds short pieces of Rust source to the lexer and checks the tokens, their spans and the error
 * reports that come back. Most tests lex a source, print the token stream as text with one line
 * per token, and compare that text whole, so kind, spelling, spacing, nesting and position are
 * checked together. Positions are line:column pairs counted from 1 with the end exclusive, and
 * they are resolved through the source map filled by the same lexing run. Sources that must fail
 * call lex directly and look at the message and location in its result.
 */
#include "lexer/lexer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lexer/literal.hpp"
#include "support.hpp"

namespace quarn_repr {
namespace {

using test::dump;
using test::lexed;
using test::loc;

// Both members only point at text. The tables are built from string literals, which live for the
// whole program, so a case must not be given a temporary string. The view is made from a plain
// literal and its length stops at the first NUL, so a source with a raw NUL byte would be cut
// short here.
struct Case {
  std::string_view source;
  const char* want;
};

// Uses EXPECT rather than ASSERT, so one wrong dump does not stop the later cases. The trace adds
// the source text to a failure, which otherwise would show only the two dumps.
void expect_dumps(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    const test::Lexed l = lexed(c.source);
    EXPECT_EQ(dump(l.ts, &l.map), c.want);
  }
}

// Columns count characters: `été` is five bytes but spans 1:10-1:13. The last case shows how a
// quote is resolved: `'outer` has no closing quote after it and becomes a lifetime, while `'x'` is
// one literal.
TEST(LexerTest, IdentifiersAndLifetimes) {
  expect_dumps({
      {"_ r#type été x_1", R"(ident _ 1:1-1:2
ident r#type 1:3-1:9
ident été 1:10-1:13
ident x_1 1:14-1:17
)"},
      // A lifetime is a joint `'` and an identifier, both with the whole
      // lifetime's span as rustc gives them; `&` before it stays alone.
      {"&'a 'static '_ 'r#a", R"(punct & alone 1:1-1:2
punct ' joint 1:2-1:4
ident a 1:2-1:4
punct ' joint 1:5-1:12
ident static 1:5-1:12
punct ' joint 1:13-1:15
ident _ 1:13-1:15
punct ' joint 1:16-1:20
ident r#a 1:16-1:20
)"},
      {R"('a' '\'' '\u{1F600}' '"' 'é')", R"(literal 'a' 1:1-1:4
literal '\'' 1:5-1:9
literal '\u{1F600}' 1:10-1:21
literal '"' 1:22-1:25
literal 'é' 1:26-1:29
)"},
      // A label and a char literal side by side.
      {"'outer: loop {'x'}", R"(punct ' joint 1:1-1:7
ident outer 1:1-1:7
punct : alone 1:7-1:8
ident loop 1:9-1:13
group { 1:14-1:19
  literal 'x' 1:15-1:18
end }
)"},
  });
}

TEST(LexerTest, PunctuationSpacing) {
  expect_dumps({
      {"a::b->c >>= $x", R"(ident a 1:1-1:2
punct : joint 1:2-1:3
punct : alone 1:3-1:4
ident b 1:4-1:5
punct - joint 1:5-1:6
punct > alone 1:6-1:7
ident c 1:7-1:8
punct > joint 1:9-1:10
punct > joint 1:10-1:11
punct = alone 1:11-1:12
punct $ alone 1:13-1:14
ident x 1:14-1:15
)"},
      // Joint only before another punctuation character: not before `'`, a
      // delimiter, whitespace or a comment.
      {"#![x] +'a ,( ~ ?/**/!//c\n@)", R"(punct # joint 1:1-1:2
punct ! alone 1:2-1:3
group [ 1:3-1:6
  ident x 1:4-1:5
end ]
punct + alone 1:7-1:8
punct ' joint 1:8-1:10
ident a 1:8-1:10
punct , alone 1:11-1:12
group ( 1:12-2:3
  punct ~ alone 1:14-1:15
  punct ? alone 1:16-1:17
  punct ! alone 1:21-1:22
  punct @ alone 2:1-2:2
end )
)"},
  });
}

// Suffixes and underscores stay in the literal's text. In `1.0.0` the first literal takes `1.0`,
// and the second dot is then a punctuation token followed by `0`. After `x.` the text `0.1` is
// read as one float, so a nested tuple index arrives as a single literal. A minus sign is a
// separate token, not part of the number.
TEST(LexerTest, Numbers) {
  expect_dumps({
      {"0x_ff_u8 0o7 0b1010 1_000i64 1e10 2.5E-3f64 1.0f32 0xABCDEF 7usize",
       R"(literal 0x_ff_u8 1:1-1:9
literal 0o7 1:10-1:13
literal 0b1010 1:14-1:20
literal 1_000i64 1:21-1:29
literal 1e10 1:30-1:34
literal 2.5E-3f64 1:35-1:44
literal 1.0f32 1:45-1:51
literal 0xABCDEF 1:52-1:60
literal 7usize 1:61-1:67
)"},
      // `1.` is a float unless a `.` or an identifier follows the dot.
      {"1. 1..2 1.max(2) 1.0.0 1.e3", R"(literal 1. 1:1-1:3
literal 1 1:4-1:5
punct . joint 1:5-1:6
punct . alone 1:6-1:7
literal 2 1:7-1:8
literal 1 1:9-1:10
punct . alone 1:10-1:11
ident max 1:11-1:14
group ( 1:14-1:17
  literal 2 1:15-1:16
end )
literal 1.0 1:18-1:21
punct . alone 1:21-1:22
literal 0 1:22-1:23
literal 1 1:24-1:25
punct . alone 1:25-1:26
ident e3 1:26-1:28
)"},
      {"x.0.1 -5", R"(ident x 1:1-1:2
punct . alone 1:2-1:3
literal 0.1 1:3-1:6
punct - alone 1:7-1:8
literal 5 1:8-1:9
)"},
  });
}

// The token keeps the source spelling: prefix, quotes, escapes and any suffix are left as written,
// so a line continuation still holds its backslash and newline. A raw string ends only at a quote
// followed by as many `#` as opened it, which is why `r##"a"#b"##` runs past the inner `"#`.
TEST(LexerTest, StringsAndChars) {
  expect_dumps({
      {R"("a\"b\\" b"x\xff" c"y\u{e9}" b'\n' b'a' "s"suffix 'c'x)", R"(literal "a\"b\\" 1:1-1:9
literal b"x\xff" 1:10-1:18
literal c"y\u{e9}" 1:19-1:29
literal b'\n' 1:30-1:35
literal b'a' 1:36-1:40
literal "s"suffix 1:41-1:50
literal 'c'x 1:51-1:55
)"},
      // Line continuation, and a literal spanning lines.
      {"\"one\\\n   two\" x", R"(literal "one\
   two" 1:1-2:8
ident x 2:9-2:10
)"},
      {R"##(r"a\b" r#"q"x"# br#"x"# cr"z" r##"a"#b"##)##", R"###(literal r"a\b" 1:1-1:7
literal r#"q"x"# 1:8-1:16
literal br#"x"# 1:17-1:24
literal cr"z" 1:25-1:30
literal r##"a"#b"## 1:31-1:42
)###"},
      // `r`, `b` and `c` are identifiers unless a quote follows.
      {"r b c br cr", R"(ident r 1:1-1:2
ident b 1:3-1:4
ident c 1:5-1:6
ident br 1:7-1:9
ident cr 1:10-1:12
)"},
  });
}

// Checks both sides of the limit: 255 hashes on each side give one literal whose text is the whole
// source, and one more on each side makes 256 and fails.
TEST(LexerTest, RawStringDelimiterLimit) {
  const std::string hashes(255, '#');
  const std::string source = "r" + hashes + "\"x\"" + hashes;
  const test::Lexed l = lexed(source);
  // Must hold before text(0) is read, so a failure here ends the test.
  ASSERT_EQ(l.ts.size(), 1u);
  EXPECT_EQ(l.ts.text(0), source);

  SourceMap map;
  auto r = lex("r#" + hashes + "\"x\"#" + hashes, map);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "raw string delimited by more than 255 `#`");
}

TEST(LexerTest, CommentsAreDropped) {
  expect_dumps({
      {"a // c ( \n b /* x /* ( */ \" */ c ////x\n/***/ /**/ d", R"(ident a 1:1-1:2
ident b 2:2-2:3
ident c 2:22-2:23
ident d 3:12-3:13
)"},
  });
}

// A doc comment turns into the tokens of a doc attribute, six for an outer one and seven for an
// inner one with its `!`. They all carry the span of the whole comment, which leaves out the line
// ending: `//!inner` followed by CRLF ends at 1:9.
TEST(LexerTest, DocComments) {
  expect_dumps({
      {"/// outer\nx", R"(punct # alone 1:1-1:10
group [ 1:1-1:10
  ident doc 1:1-1:10
  punct = alone 1:1-1:10
  literal " outer" 1:1-1:10
end ]
ident x 2:1-2:2
)"},
      // An inner doc comment's `#` is alone too, unlike a written `#!`.
      {"//!inner\r\n", R"(punct # alone 1:1-1:9
punct ! alone 1:1-1:9
group [ 1:1-1:9
  ident doc 1:1-1:9
  punct = alone 1:1-1:9
  literal "inner" 1:1-1:9
end ]
)"},
      {"/** a\n b */ /*!x*/", R"(punct # alone 1:1-2:6
group [ 1:1-2:6
  ident doc 1:1-2:6
  punct = alone 1:1-2:6
  literal " a\n b " 1:1-2:6
end ]
punct # alone 2:7-2:13
punct ! alone 2:7-2:13
group [ 2:7-2:13
  ident doc 2:7-2:13
  punct = alone 2:7-2:13
  literal "x" 2:7-2:13
end ]
)"},
  });
}

TEST(LexerTest, DocTextIsEscapedAsAValidLiteral) {
  const struct {
    std::string_view source;
    std::string_view literal;
  } cases[] = {
      {R"(/// "q" \ 'a')", R"(" \"q\" \\ \'a\'")"},
      {"///\ta\x01", R"("\ta\u{1}")"},
      {"/// \xe2\x80\x8b\xc3\xa9", R"(" \u{200b}é")"},  // zero-width space, é
      // Each character goes through char::escape_debug: combining marks
      // (grapheme extenders) are escaped wherever they stand, a soft hyphen
      // (Cf) and a no-break space (Zs) as non-printable; other marks stay.
      {"///e\xcc\x81 \xcc\x81", R"("e\u{301} \u{301}")"},
      {"///\xc2\xad\xc2\xa0|\xe0\xa6\xbe\xe0\xa6\xbf", R"("\u{ad}\u{a0}|\u{9be}ি")"},
      {"/**\\\"\r\n\t*/", R"("\\\"\n\t")"},
      {"/**\r\n*/", R"("\n")"},
      {"///", R"("")"},
      {"/** /* nested */ */", R"(" /* nested */ ")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    const test::Lexed l = lexed(c.source);
    // An outer doc comment gives `#`, `[`, `doc`, `=`, the literal and the closing bracket, so the
    // literal is at index 4. Inner doc comments have an extra `!` and would not fit this table.
    ASSERT_EQ(l.ts.size(), 6u);
    EXPECT_EQ(l.ts.text(4), c.literal);
    // The literal reads back as the comment's text, CRLF as LF.
    std::string text;
    ASSERT_TRUE(unescape_string_literal(l.ts.text(4), text));
    std::string want(c.source.substr(3));
    if (c.source.starts_with("/*")) want.resize(want.size() - 2);
    // Erasing each CR is right only because every CR in the table belongs to a CRLF; a bare one is
    // a lexing error, as the Errors test shows.
    std::erase(want, '\r');
    EXPECT_EQ(text, want);
  }
}

// `e` plus a combining acute becomes the single character é, yet its span is 1:1-1:3 because the
// source has two characters. The two marks after `q` are swapped into canonical order, and `x`
// with an acute stays as two characters since no composed form exists. Lifetimes and raw
// identifiers are normalized too.
TEST(LexerTest, IdentifiersInNfc) {
  // The compiler's NFC: compose, order marks by class, singletons, Hangul;
  // spans stay those of the source text.
  expect_dumps({
      {"e\xcc\x81 \xe2\x84\xab A\xcc\x8a q\xcc\x87\xcc\xa3 x\xcc\x81",
       "ident \xc3\xa9 1:1-1:3\n"
       "ident \xc3\x85 1:4-1:5\n"
       "ident \xc3\x85 1:6-1:8\n"
       "ident q\xcc\xa3\xcc\x87 1:9-1:12\n"
       "ident x\xcc\x81 1:13-1:15\n"},
      {"\xea\xb0\x80\xe1\x86\xa8 \xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8 'e\xcc\x81 r#e\xcc\x81",
       "ident \xea\xb0\x81 1:1-1:3\n"
       "ident \xea\xb0\x81 1:4-1:7\n"
       "punct ' joint 1:8-1:11\n"
       "ident \xc3\xa9 1:8-1:11\n"
       "ident r#\xc3\xa9 1:12-1:16\n"},
  });
}

TEST(LexerTest, GroupsAndTheirSpans) {
  const test::Lexed l = lexed("f(a, [b]{\n})");
  EXPECT_EQ(dump(l.ts, &l.map), R"(ident f 1:1-1:2
group ( 1:2-2:3
  ident a 1:3-1:4
  punct , alone 1:4-1:5
  group [ 1:6-1:9
    ident b 1:7-1:8
  end ]
  group { 1:9-2:2
  end }
end )
)");
  // The token's own span covers the group from opener to closer, while open covers just the
  // opening delimiter.
  const Token& paren = l.ts[1];
  EXPECT_EQ(loc(l.map, paren.open), "1:2-1:3");
  EXPECT_EQ(loc(l.map, l.ts.close_span(paren)), "2:2-2:3");
  // A group's two ends point at each other by index. Here the stream has ten tokens, `(` is at 1
  // and its closer at 9, so link + 1 is the index just past the group, which equals the stream
  // size.
  EXPECT_EQ(paren.link + 1, l.ts.size());
  EXPECT_EQ(l.ts[paren.link].link, 1u);
}

TEST(LexerTest, WhitespaceAndColumns) {
  expect_dumps({
      // A byte order mark is not a column; CRLF, NEL, LRM, RLM, LS and PS
      // separate tokens; columns count scalar values, not bytes.
      {"\xef\xbb\xbf"
       "a\r\nb\xc2\x85"
       "c\xe2\x80\x8e"
       "d\xe2\x80\x8f"
       "e\xe2\x80\xa8"
       "f\xe2\x80\xa9"
       "g",
       R"(ident a 1:1-1:2
ident b 2:1-2:2
ident c 2:3-2:4
ident d 2:5-2:6
ident e 2:7-2:8
ident f 2:9-2:10
ident g 2:11-2:12
)"},
      {"\"日本\" 𝕏y z\v\fw", R"(literal "日本" 1:1-1:5
ident 𝕏y 1:6-1:8
ident z 1:9-1:10
ident w 1:12-1:13
)"},
  });
}

// Each round adds three columns but four bytes, and two tokens. So `end` is token 400000 and
// starts at column 600001, where a count of bytes would give 800001.
TEST(LexerTest, LongLineColumns) {
  std::string source;
  for (int i = 0; i < 200000; ++i) source += "é, ";
  source += "end";
  const test::Lexed l = lexed(source);
  ASSERT_EQ(l.ts.size(), 400001u);
  EXPECT_EQ(loc(l.map, l.ts[400000].span), "1:600001-1:600004");
}

// The last member is the expected location in the form that loc prints, a start and an exclusive
// end.
struct ErrorCase {
  std::string_view source;
  const char* message;
  const char* at;
};

// The location depends on the kind of error. An unterminated literal or comment is reported at its
// first character, not at the end of input. A bad escape covers the escape alone, so `'\x80'`
// gives 1:2-1:6. A bad digit covers that digit, as in `0b102` at 1:5-1:6. With several groups
// open, the innermost is named: `( [ ] {` reports the `{`.
TEST(LexerTest, Errors) {
  const ErrorCase cases[] = {
      {"a \\ b", "unknown character `\\`", "1:3-1:4"},
      {"x \xe2\x88\x91", "unknown character `\xe2\x88\x91`", "1:3-1:4"},
      {"a\x01", "unknown character U+0001", "1:2-1:3"},
      {"`", "unknown character ```", "1:1-1:2"},
      {"é \xff", "invalid UTF-8", "1:3-1:4"},
      {"\"ab\xc3\"", "invalid UTF-8", "1:4-1:5"},
      {"(\xed\xa0\x80)", "invalid UTF-8", "1:2-1:3"},  // a surrogate
      {"x \"abc", "unterminated string literal", "1:3-1:4"},
      {"b\"a\\\"", "unterminated string literal", "1:1-1:2"},
      {"\n  r#\"a\"", "unterminated raw string literal", "2:3-2:4"},
      {"'\\n", "unterminated character literal", "1:1-1:2"},
      {"b'a", "unterminated byte literal", "1:1-1:2"},
      {"a /* /* */", "unterminated block comment", "1:3-1:4"},
      {"a)", "unexpected closing delimiter `)`", "1:2-1:3"},
      {"{(]}", "mismatched closing delimiter `]`", "1:3-1:4"},
      {"( [ ] {\n", "unclosed delimiter `{`", "1:7-1:8"},
      {"r#crate", "`crate` cannot be a raw identifier", "1:1-1:8"},
      {"r#_", "`_` cannot be a raw identifier", "1:1-1:4"},
      {"x r#self", "`self` cannot be a raw identifier", "1:3-1:9"},
      {"r#super", "`super` cannot be a raw identifier", "1:1-1:8"},
      {"r#Self", "`Self` cannot be a raw identifier", "1:1-1:7"},
      {"'r#_", "`_` cannot be a raw lifetime", "1:1-1:5"},
      {"r#1", "invalid raw string delimiter: expected `\"` after `#`", "1:3-1:4"},
      {"'1a", "lifetimes cannot start with a number", "1:1-1:4"},
      {"'ab'", "character literal may only contain one character", "1:1-1:5"},
      {"' b'", "character literal may only contain one character", "1:1-1:5"},
      {"''", "empty character literal", "1:1-1:3"},
      {"'''", "character must be escaped in this literal", "1:2-1:3"},
      {"'\t'", "character must be escaped in this literal", "1:2-1:3"},
      {"\"\\q\"", "unknown character escape", "1:2-1:4"},
      {"'\\\n'", "unknown character escape", "1:2-2:1"},
      {"\"\\x7\"", "invalid hex escape: needs two hex digits", "1:2-1:4"},
      {"'\\x80'", "out of range hex escape", "1:2-1:6"},
      {"\"\\u{d800}\"", "out of range unicode escape", "1:2-1:10"},
      {"\"\\u{1234567}\"", "invalid unicode escape: at most 6 hex digits", "1:2-1:12"},
      {"\"\\u{}\"", "invalid unicode escape: no hex digits", "1:2-1:6"},
      {"\"\\u12\"", "invalid unicode escape: expected `{`", "1:2-1:4"},
      {"b\"\\u{41}\"", "unicode escape in byte literal", "1:3-1:5"},
      {"b\"é\"", "non-ASCII character in byte literal", "1:3-1:4"},
      {"br\"é\"", "non-ASCII character in byte literal", "1:4-1:5"},
      {"c\"a\\0\"", "null character in C string literal", "1:4-1:6"},
      {"c\"\\x00\"", "null character in C string literal", "1:3-1:7"},
      {"\"a\rb\"", "bare carriage return in string literal", "1:3-1:4"},
      {"/// a\rb", "bare carriage return in doc comment", "1:6-1:7"},
      {"0x", "no valid digits found for number", "1:1-1:3"},
      {"0b_u8", "no valid digits found for number", "1:1-1:6"},
      {"0b102", "invalid digit for a base 2 literal", "1:5-1:6"},
      {"0o8", "invalid digit for a base 8 literal", "1:3-1:4"},
      {"1e+", "expected at least one digit in exponent", "1:1-1:4"},
      {"2.5ex", "expected at least one digit in exponent", "1:1-1:6"},
      {"0x1.5", "hexadecimal float literal is not supported", "1:1-1:6"},
      {"0b1e3", "binary float literal is not supported", "1:1-1:6"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    SourceMap map;
    // The map is used below to resolve the error's location, so lex has to register the source in
    // it even when it fails.
    auto r = lex(c.source, map);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, c.message);
    EXPECT_EQ(loc(map, r.error().start), c.at);
    // The error holds two spans, start and end. Each is a full range by itself, and a lexer error
    // sets both to the same one.
    EXPECT_EQ(r.error().end, r.error().start);
  }
}

TEST(LexerTest, DeepNestingHasNoLimit) {
  // Groups are kept on a stack, so depth costs memory, not recursion.
  const std::size_t depth = 100000;
  // The newline after the doc comment is needed: without it the closing brackets would be part of
  // the comment.
  const std::string deep = std::string(depth, '[') + "/// x\n" + std::string(depth, ']');
  const test::Lexed l = lexed(deep);
  // One token for each bracket plus six for the doc comment, 200006 in all.
  EXPECT_EQ(l.ts.size(), 2 * depth + 6);

  SourceMap map;
  auto r = lex(std::string(depth, '('), map);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "unclosed delimiter `(`");
  // The last of the 100000 openers is the innermost, so its column is the one reported.
  EXPECT_EQ(loc(map, r.error().start), "1:100000-1:100001");
}

}  // namespace
}  // namespace quarn_repr
