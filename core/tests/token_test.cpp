// The token builder's append: a finished stream's trees, unwrapped, with their
// group links and text moved to the new place.
#include <gtest/gtest.h>

#include "support.hpp"

namespace quarn_repr {
namespace {

TEST(TokenStream, AppendRebasesLinksAndText) {
  TokenStream piece;
  piece.ident("value", 7);
  piece.begin_group(Delim::paren, 8);
  piece.string_literal("a\"b");
  piece.end_group(9, 10);

  TokenStream ts;
  ts.ident("first");
  ts.begin_group(Delim::brace);
  ts.append(piece);
  ts.end_group();
  ts.append(piece);
  ASSERT_TRUE(ts.balanced());
  EXPECT_EQ(test::dump(ts, nullptr),
            "ident first call_site\n"
            "group { call_site\n"
            "  ident value #7\n"
            "  group ( #10\n"
            "    literal \"a\\\"b\" call_site\n"
            "  end )\n"
            "end }\n"
            "ident value #7\n"
            "group ( #10\n"
            "  literal \"a\\\"b\" call_site\n"
            "end )\n");
  EXPECT_EQ(ts.tree_count(), 4u);
  for (std::uint32_t i = 0; i < ts.size(); ++i) {
    if (ts[i].kind == Kind::group) {
      EXPECT_EQ(ts[ts[i].link].link, i);
    }
  }
}

}  // namespace
}  // namespace quarn_repr
