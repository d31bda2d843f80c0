// The token builder's group links and the literal unit: escaping a string
// body, reading a literal back, and the printable test both share.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support.hpp"
#include "tokens/literal.hpp"

namespace quarn_repr {
namespace {

TEST(TokenStream, GroupsLinkBothWays) {
  TokenStream ts;
  ts.ident("first");
  ts.begin_group(Delim::brace, 3);
  ts.begin_group(Delim::paren);
  ts.string_literal("a\"b");
  ts.end_group(4, 5);
  ts.end_group(6, 7);
  ASSERT_TRUE(ts.balanced());
  EXPECT_EQ(test::dump(ts, nullptr),
            "ident first call_site\n"
            "group { #7\n"
            "  group ( #5\n"
            "    literal \"a\\\"b\" call_site\n"
            "  end )\n"
            "end }\n");
  for (std::uint32_t i = 0; i < ts.size(); ++i) {
    if (ts[i].kind == Kind::group) {
      EXPECT_EQ(ts[ts[i].link].link, i);
    }
  }
  EXPECT_EQ(ts[1].open, 3u);
  EXPECT_EQ(ts.close_span(ts[1]), 6u);
}

std::string escaped(std::string_view value) {
  std::string out;
  escape_string_body(value, out);
  return out;
}

TEST(Literal, EscapesAsRustSource) {
  struct Case {
    std::string_view value;
    std::string_view body;
  };
  const Case cases[] = {
      {"plain 'quoted' text", "plain 'quoted' text"},
      {std::string_view("\0\t\n\r\"\\", 6), "\\0\\t\\n\\r\\\"\\\\"},
      {"\x1b[31m\x7f", "\\u{1b}[31m\\u{7f}"},
      // Letters, marks and symbols stay; a soft hyphen (Cf) and a no-break
      // space (Zs) are escaped, as rustc's escape_debug does.
      {"Ünïcödé e\xcc\x81 \xe2\x82\xac", "Ünïcödé e\xcc\x81 \xe2\x82\xac"},
      {"a\xc2\xad"
       "b\xc2\xa0"
       "c",
       "a\\u{ad}b\\u{a0}c"},
      {"\xe2\x80\x8b\xe2\x80\xa8\xef\xbb\xbf\xee\x80\x80", "\\u{200b}\\u{2028}\\u{feff}\\u{e000}"},
      {"\xcd\xb8 \xf3\xa0\x80\x81", "\\u{378} \\u{e0001}"},  // unassigned, a tag
      {"bad \xff byte", "bad \\u{fffd} byte"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escaped(c.value), c.body) << c.value;
    std::string back;
    if (c.value.find('\xff') == std::string_view::npos) {
      ASSERT_TRUE(unescape_string_literal("\"" + std::string(c.body) + "\"", back)) << c.body;
      EXPECT_EQ(back, c.value);
    }
  }
  TokenStream ts;
  ts.string_literal("x\xc2\xa0y");
  EXPECT_EQ(ts.text(0), "\"x\\u{a0}y\"");
}

TEST(Literal, PrintableFollowsTheGeneratedTable) {
  for (const char32_t c : {U' ', U'~', U'\u00e9', U'\u0301', U'\u4e00', U'\U0001f600'}) {
    EXPECT_TRUE(printable(c)) << static_cast<unsigned>(c);
  }
  for (const char32_t c : {U'\x1f', U'\x7f', U'\u0085', U'\u00a0', U'\u00ad', U'\u3000', U'\ufffe',
                           U'\U0010ffff', char32_t{0x110000}}) {
    EXPECT_FALSE(printable(c)) << static_cast<unsigned>(c);
  }
}

TEST(Literal, DocBodyEscapesApostropheAndExtenders) {
  const auto extend = [](char32_t c) { return c == 0x301; };
  std::string out;
  escape_debug_body("it's e\xcc\x81\xc2\xad", out, +extend);
  EXPECT_EQ(out, "it\\'s e\\u{301}\\u{ad}");
}

TEST(Literal, ReadsPlainAndRawLiterals) {
  struct Case {
    std::string_view literal;
    std::string_view value;
  };
  const Case cases[] = {
      {R"("a\x41\u{1_F6_00}\'")", "aA\xf0\x9f\x98\x80'"},
      {"\"one \\\n    two\"", "one two"},
      {R"(r"no \n escape")", R"(no \n escape)"},
      {R"(r##"a "# b"##)", R"(a "# b)"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(unescape_string_literal(c.literal, out)) << c.literal;
    EXPECT_EQ(out, c.value);
  }
  for (const std::string_view bad : {"\"open", "'c'", "\"\\q\"", "\"\\x80\"", "\"\\u{d800}\"",
                                     "\"\\u{1234567}\"", "\"a\"b\"", "r#\"x\"", "x"}) {
    std::string out;
    EXPECT_FALSE(unescape_string_literal(bad, out)) << bad;
  }
}

}  // namespace
}  // namespace quarn_repr
