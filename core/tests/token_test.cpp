// The token builder's group links (out of memory too) and the text it takes
// from itself, and the literal unit: escaping a string body, reading a
// literal back, and the printable test both share.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lexer/literal.hpp"
#include "support.hpp"

namespace quarn_repr {
namespace {

using OutOfMemory = test::OutOfMemory;

// Every group links to an end entry inside the stream that links back.
void expect_links_in_range(const TokenStream& ts) {
  for (std::uint32_t i = 0; i < ts.size(); ++i) {
    if (ts[i].kind != Kind::group) continue;
    ASSERT_LT(ts[i].link, ts.size()) << "group " << i;
    EXPECT_EQ(ts[ts[i].link].kind, Kind::end) << "group " << i;
    EXPECT_EQ(ts[ts[i].link].link, i) << "group " << i;
  }
}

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
  expect_links_in_range(ts);
  EXPECT_EQ(ts[1].open, 3u);
  EXPECT_EQ(ts.close_span(ts[1]), 6u);
}

// An end entry that could not be stored takes its group with it: the
// group's link would point past the end, where a cursor entering it reads.
TEST_F(OutOfMemory, AGroupWhoseEndFailedIsDropped) {
  TokenStream ts;
  ts.reserve(4, 16);
  ts.begin_group(Delim::brace);
  ts.ident("a");
  ts.begin_group(Delim::paren);
  ts.ident("b");
  limit = 0;
  ts.end_group();
  EXPECT_TRUE(memory::exhausted());
  EXPECT_EQ(ts.size(), 2u);
  limit = static_cast<std::size_t>(-1);
  ts.end_group();
  ASSERT_TRUE(ts.balanced());
  expect_links_in_range(ts);
  EXPECT_EQ(test::dump(ts, nullptr),
            "group { call_site\n"
            "  ident a call_site\n"
            "end }\n");

  memory::clear();
  TokenStream full;
  full.reserve(1, 0);
  full.begin_group(Delim::paren);
  limit = 0;
  full.end_group();
  EXPECT_TRUE(memory::exhausted());
  EXPECT_TRUE(full.empty() && full.balanced());
}

// Text read from the stream itself, written back into it: the pool grows
// under the argument again and again.
TEST(TokenStream, StoresItsOwnText) {
  TokenStream ts;
  ts.ident("name_of_some_length");
  ts.literal("\"lit\"");
  for (std::uint32_t from = 0; ts.size() < 40;) {
    const auto n = static_cast<std::uint32_t>(ts.size());
    ts.ident(ts.text(from));
    ts.literal(ts.text(from + 1));
    ts.string_literal(ts.text(from));
    ts.string_literal(ts.text(from + 1));
    ASSERT_EQ(ts.size(), n + 4u);
    EXPECT_EQ(ts.text(n), "name_of_some_length");
    EXPECT_EQ(ts.text(n + 1), "\"lit\"");
    EXPECT_EQ(ts.text(n + 2), "\"name_of_some_length\"");
    EXPECT_EQ(ts.text(n + 3), R"("\"lit\"")");
    from = n;
  }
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
