// Alternatives: the literal values the core computes, what the enum parse
// accepts and refuses and where, and what the readers generate, token for
// token.
#include "analysis/alternatives.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/derive.hpp"
#include "support.hpp"

namespace quarn_repr {
namespace {

using test::lexed;
using test::loc;
using test::shape;
using test::template_shape;

// Renders an IntValue as a std::string: append_decimal writes into the core's own String, and the
// copy gives gtest a type it can compare with a C string and print when a check fails.
std::string decimal(const IntValue& v) {
  String out;
  append_decimal(v, out);
  return std::string(out);
}

// Runs read_integer over a table of texts and compares the outcome, the suffix it hands back and,
// for a successful read, the value. The rows come in groups: bases and underscores, signs, the
// 128-bit limit, suffixes that don't match the repr, then texts that are no integer at all.
TEST(Alternatives, IntegerLiterals) {
  struct Case {
    const char* text;
    // The type a suffix must match. It does not bound the value at this stage: `1_000__0` under
    // `u8` reads as 10000 with outcome ok.
    const char* repr;
    LiteralRead outcome;
    const char* value;  // decimal, when read
    // Compared for refused texts too, so a refused suffix still has to come back: `7foo` under
    // `u8` gives wrong_suffix and `foo`.
    const char* suffix;
  };
  // The base decides what a letter means. In `0x1e3` the `e` is a digit, giving 1*256 + 14*16 + 3
  // = 483, while decimal `1e3` is a float and not_integer, and `0b1e3` is the number 1 with the
  // suffix `e3`. The suffix outranks the size: the 45 nines ending in `u16` exceed 128 bits, yet
  // under `u8` the answer is wrong_suffix, not too_large.
  const Case cases[] = {
      {"0", "u8", LiteralRead::ok, "0", ""},
      {"255", "u8", LiteralRead::ok, "255", ""},
      {"1_000__0", "u8", LiteralRead::ok, "10000", ""},
      {"0xff", "u8", LiteralRead::ok, "255", ""},
      {"0xFF_u8", "u8", LiteralRead::ok, "255", "u8"},
      {"0x1e3", "u16", LiteralRead::ok, "483", ""},
      {"0x1f32", "u16", LiteralRead::ok, "7986", ""},
      {"0x_ab_i32", "i32", LiteralRead::ok, "171", "i32"},
      {"0o17", "u8", LiteralRead::ok, "15", ""},
      {"0b1010_1010", "u8", LiteralRead::ok, "170", ""},
      {"0b1u8", "u8", LiteralRead::ok, "1", "u8"},
      {"5usize", "usize", LiteralRead::ok, "5", "usize"},
      {"007", "u8", LiteralRead::ok, "7", ""},
      // A macro's literal may carry its sign.
      {"-5", "i8", LiteralRead::ok, "-5", ""},
      {"-0", "i8", LiteralRead::ok, "0", ""},
      // 128 bits and one past them.
      {"340282366920938463463374607431768211455", "u128", LiteralRead::ok,
       "340282366920938463463374607431768211455", ""},
      {"0xffff_ffff_ffff_ffff_ffff_ffff_ffff_ffff", "u128", LiteralRead::ok,
       "340282366920938463463374607431768211455", ""},
      {"340282366920938463463374607431768211456", "u128", LiteralRead::too_large, "", ""},
      {"0x1_0000_0000_0000_0000_0000_0000_0000_0000", "u128", LiteralRead::too_large, "", ""},
      {"999999999999999999999999999999999999999999999u16", "u8", LiteralRead::wrong_suffix, "",
       "u16"},
      {"5u16", "u8", LiteralRead::wrong_suffix, "", "u16"},
      {"7foo", "u8", LiteralRead::wrong_suffix, "", "foo"},
      {"0b1e3", "u8", LiteralRead::wrong_suffix, "", "e3"},
      {"1.5", "u8", LiteralRead::not_integer, "", ""},
      {"1.", "u8", LiteralRead::not_integer, "", ""},
      {"1e3", "u8", LiteralRead::not_integer, "", ""},
      {"2f32", "u8", LiteralRead::not_integer, "", ""},
      {"0x1p3", "u8", LiteralRead::wrong_suffix, "", "p3"},
      {"\"1\"", "u8", LiteralRead::not_integer, "", ""},
      {"'a'", "u8", LiteralRead::not_integer, "", ""},
      {"b'a'", "u8", LiteralRead::not_integer, "", ""},
      {"0b2", "u8", LiteralRead::not_integer, "", ""},
      {"0o8", "u8", LiteralRead::not_integer, "", ""},
      {"0x", "u8", LiteralRead::not_integer, "", ""},
      {"0x_", "u8", LiteralRead::not_integer, "", ""},
      {"-", "u8", LiteralRead::not_integer, "", ""},
      {"", "u8", LiteralRead::not_integer, "", ""},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so a row that fails to write its value or suffix can't pass on
    // what an earlier row left behind.
    IntValue value;
    Str suffix;
    EXPECT_EQ(read_integer(c.text, c.repr, value, suffix), c.outcome) << c.text;
    EXPECT_EQ(std::string(suffix), c.suffix) << c.text;
    // Refused rows have no expected number; their value column is just a filler, so the comparison
    // is limited to ok.
    if (c.outcome == LiteralRead::ok) {
      EXPECT_EQ(decimal(value), c.value) << c.text;
    }
  }
}

// Turns a decimal text, with an optional leading minus, into an IntValue for the arithmetic tests.
// The check is EXPECT_EQ because gtest's ASSERT macros need a function that returns void; after a
// failed read the test therefore goes on with whatever v holds.
IntValue value_of(const char* text) {
  IntValue v;
  Str suffix;
  EXPECT_EQ(read_integer(text, "", v, suffix), LiteralRead::ok) << text;
  return v;
}

// Checks compare, append_decimal and minus_one at values where a carry or borrow has to cross a
// 32-bit or 64-bit boundary, or where the sign changes. The extremes are -2^127 and 2^128 - 1, the
// lowest `i128` and the highest `u128`.
TEST(Alternatives, ArithmeticAcrossLimbsAndSigns) {
  // Must stay strictly ascending and free of duplicates: the expected result of each comparison is
  // worked out from the positions in this array, not from the numbers.
  const char* ordered[] = {"-170141183460469231731687303715884105728",
                           "-18446744073709551616",
                           "-4294967296",
                           "-1",
                           "0",
                           "1",
                           "4294967295",
                           "4294967296",
                           "18446744073709551616",
                           "340282366920938463463374607431768211455"};
  for (std::size_t i = 0; i < std::size(ordered); ++i) {
    for (std::size_t j = 0; j < std::size(ordered); ++j) {
      // Exact results are required, not just the right sign: -1, 0 or 1. With ten entries the
      // loops cover 100 ordered pairs, so each unequal pair is tried both ways round, and i == j
      // gives the equal case.
      const int expected = i < j ? -1 : i > j ? 1 : 0;
      EXPECT_EQ(compare(value_of(ordered[i]), value_of(ordered[j])), expected)
          << ordered[i] << " " << ordered[j];
    }
    // A round trip through text. It works as a plain string comparison because the entries are
    // written in the canonical form, without leading zeros, underscores or a plus sign.
    EXPECT_EQ(decimal(value_of(ordered[i])), ordered[i]);
  }
  // Each pair is a value and the value one below it. Going from 0 to -1 gains a sign, and 1 to 0
  // must not leave one. Below zero the magnitude grows instead of shrinking, so
  // -18446744073709551615 to -18446744073709551616 carries past 64 bits, while
  // 18446744073709551616 to 18446744073709551615 borrows from above them.
  const std::pair<const char*, const char*> minus_ones[] = {
      {"0", "-1"},
      {"1", "0"},
      {"-1", "-2"},
      {"4294967296", "4294967295"},
      {"18446744073709551616", "18446744073709551615"},
      {"-18446744073709551615", "-18446744073709551616"},
      {"340282366920938463463374607431768211455", "340282366920938463463374607431768211454"},
  };
  for (const auto& [v, expected] : minus_ones) EXPECT_EQ(decimal(minus_one(value_of(v))), expected);
}

// Checks the bounds repr_range gives for integer type names, and that it refuses other names.
TEST(Alternatives, ReprRanges) {
  // Each row is a type name, its lowest value and its highest. `isize` and `usize` are expected to
  // have 64-bit bounds, whatever machine runs the test.
  const std::vector<std::vector<const char*>> cases = {
      {"u8", "0", "255"},
      {"i8", "-128", "127"},
      {"u16", "0", "65535"},
      {"i32", "-2147483648", "2147483647"},
      {"u64", "0", "18446744073709551615"},
      {"isize", "-9223372036854775808", "9223372036854775807"},
      {"usize", "0", "18446744073709551615"},
      {"i128", "-170141183460469231731687303715884105728",
       "170141183460469231731687303715884105727"},
      {"u128", "0", "340282366920938463463374607431768211455"},
  };
  for (const auto& c : cases) {
    IntValue min;
    IntValue max;
    // ASSERT rather than EXPECT: if the name is refused, the two bounds have no meaning and
    // comparing them would only add noise.
    ASSERT_TRUE(repr_range(c[0], min, max)) << c[0];
    EXPECT_EQ(decimal(min), c[1]);
    EXPECT_EQ(decimal(max), c[2]);
  }
  IntValue min;
  IntValue max;
  // Near misses that a loose match would let through: a width that doesn't exist, a sign letter
  // without a width, a valid name with a letter after it, and the wrong case. `C` is a valid Rust
  // repr but names no integer range.
  for (const char* other : {"C", "u7", "i", "usizes", "U8", ""}) {
    EXPECT_FALSE(repr_range(other, min, max)) << other;
  }
}

// What the enum parse reads: each variant's alternatives with their
// inclusive bounds, or the one error and where it points.
TEST(Alternatives, ReadOrRefused) {
  struct Case {
    const char* variants;  // inside `#[repr(REPR)] enum E { .. }`
    // At most four characters long. The padding below is 4 minus this length in std::size_t, so
    // `usize` would wrap to a huge count and std::string would throw.
    const char* repr;
    // "variant:low..=high ..." or "message @ start" (" to end" when apart)
    const char* expect;
  };
  // Columns count from 1 and the end is exclusive. 22 characters come before the variants, so
  // `alternatives` in a leading `#[quarn(alternatives` starts at offset 22 + 8 = 30 and spans
  // 1:31-1:43. A change to the text wrapped around the variants shifts the columns in these rows.
  const Case cases[] = {
      {"#[quarn(alternatives = [2, 3])] A = 1, #[quarn(alternatives = [10..=12, 20])] B = 9, C",
       "u8", "0:2..=2 0:3..=3 1:10..=12 1:20..=20"},
      {"#[quarn(alternatives = [-5, -3..0, 0x10..0x20, 1..=1,])] A", "i16",
       "0:-5..=-5 0:-3..=-1 0:16..=31 0:1..=1"},
      {"#[quarn(other)] O, #[quarn(rename, alternatives = [7], other2)] A", "u8", "1:7..=7"},
      {"#[quarn(alternatives = [0..1])] A, #[quarn(alternatives = [1..=1])] B", "u8",
       "0:0..=0 1:1..=1"},
      // Nothing for an empty list; a raw `r#alternatives` is another word.
      {"#[quarn(alternatives = [])] A, #[quarn(r#alternatives = 1)] B", "u8", ""},
      // Out of the repr's range: the compiler's to refuse, not an overlap;
      // but the compiler sees b - 1 of `a..b`, so b's range is checked here.
      {"#[quarn(alternatives = [256, 0..=300])] A", "u8", "0:256..=256 0:0..=300"},
      {"#[quarn(alternatives = [0..256])] A", "u8", "literal out of range for `u8` @ 1:50-1:53"},
      {"#[quarn(alternatives = [-128..-127, 1..127])] A", "i8", "0:-128..=-128 0:1..=126"},
      {"#[quarn(alternatives = [-128..-127, 127..128])] A", "i8",
       "literal out of range for `i8` @ 1:64-1:67"},
      {"#[quarn(alternatives = [340282366920938463463374607431768211455])] A", "u128",
       "0:340282366920938463463374607431768211455..=340282366920938463463374607431768211455"},
      // Refused.
      {"#[quarn(alternatives = [1])] #[quarn(other)] A", "u8",
       "the fallback variant cannot have alternatives @ 1:31-1:43"},
      {"#[quarn(alternatives)] A", "u8",
       "expected `alternatives = [..]`, a list of integer literals and ranges @ 1:31-1:43"},
      {"#[quarn(alternatives = -1)] A", "u8",
       "expected `alternatives = [..]`, a list of integer literals and ranges @ 1:31-1:43 to "
       "1:47-1:48"},
      {"#[quarn(alternatives(1))] A", "u8",
       "expected `alternatives = [..]`, a list of integer literals and ranges @ 1:31-1:43"},
      {"#[quarn(alternatives = \"1\")] A", "u8",
       "expected `alternatives = [..]`, a list of integer literals and ranges @ 1:31-1:43 to "
       "1:46-1:49"},
      {"#[quarn(alternatives = [1 2])] A", "u8", "expected `,` @ 1:49-1:50"},
      {"#[quarn(alternatives = [x])] A", "u8", "expected integer literal @ 1:47-1:48"},
      {"#[quarn(alternatives = [1.5])] A", "u8", "expected integer literal @ 1:47-1:50"},
      // A range without its end: at the bracket that closes the list.
      {"#[quarn(alternatives = [1..])] A", "u8",
       "unexpected end of input, expected integer literal @ 1:50-1:51"},
      {"#[quarn(alternatives = [1, -x])] A", "u8", "expected integer literal @ 1:51-1:52"},
      {"#[quarn(alternatives = [1...3])] A", "u8", "expected integer literal @ 1:50-1:51"},
      {"#[quarn(alternatives = [..3])] A", "u8", "expected integer literal @ 1:47-1:48"},
      {"#[quarn(alternatives = [1..=])] A", "u8",
       "unexpected end of input, expected integer literal @ 1:51-1:52"},
      {"#[quarn(alternatives = [true])] A", "u8", "expected integer literal @ 1:47-1:51"},
      {"#[quarn(alternatives = [\"1\"])] A", "u8", "expected integer literal @ 1:47-1:50"},
      {"#[quarn(alternatives = [1, 2u16])] A", "u16", "0:1..=1 0:2..=2"},
      {"#[quarn(alternatives = [1, 2u16])] A", "u8",
       "the suffix `u16` is not the repr type `u8` @ 1:50-1:54"},
      {"#[quarn(alternatives = [7..=3])] A", "u8",
       "the range `7..=3` holds no value @ 1:47-1:48 to 1:51-1:52"},
      {"#[quarn(alternatives = [5..5])] A", "u8",
       "the range `5..5` holds no value @ 1:47-1:48 to 1:50-1:51"},
      {"#[quarn(alternatives = [-1..=-2])] A", "i8",
       "the range `-1..=-2` holds no value @ 1:47-1:48 to 1:53-1:54"},
      {"#[quarn(alternatives = [0..257])] A", "u8", "literal out of range for `u8` @ 1:50-1:53"},
      {"#[quarn(alternatives = [-130..-129])] A", "i8",
       "literal out of range for `i8` @ 1:53-1:54 to 1:54-1:57"},
      {"#[quarn(alternatives = [1])] #[quarn(alternatives = [])] A", "u8",
       "`alternatives` given twice for this variant @ 1:60-1:72"},
      // An empty list counts as given.
      {"#[quarn(alternatives = [])] #[quarn(alternatives = [1])] A", "u8",
       "`alternatives` given twice for this variant @ 1:59-1:71"},
      {"#[quarn(alternatives = [], alternatives = [])] A", "u8",
       "`alternatives` given twice for this variant @ 1:50-1:62"},
      // Overlaps: at the later alternative, naming the earlier one.
      {"#[quarn(alternatives = [1..=5])] A, #[quarn(alternatives = [5])] B", "u8",
       "alternative `5` of `B` overlaps alternative `1..=5` of `A` @ 1:83-1:84"},
      {"#[quarn(alternatives = [3])] A, #[quarn(alternatives = [9, 1..=5])] r#B", "u8",
       "alternative `1..=5` of `r#B` overlaps alternative `3` of `A` @ 1:82-1:83 to 1:86-1:87"},
      {"#[quarn(alternatives = [0..10, 20..=30, 9..21])] A", "u8",
       "alternative `9..21` of `A` overlaps alternative `0..10` of `A` @ 1:63-1:64 to 1:66-1:68"},
      {"#[quarn(alternatives = [0..=100, 10, 50])] A", "u8",
       "alternative `10` of `A` overlaps alternative `0..=100` of `A` @ 1:56-1:58"},
      // The first that overlaps an earlier one, not the lowest.
      {"#[quarn(alternatives = [2..=5, 3, 2])] A", "u8",
       "alternative `3` of `A` overlaps alternative `2..=5` of `A` @ 1:54-1:55"},
      {"#[quarn(alternatives = [9, 1..=3, 20..=30, 25, 2])] A", "u8",
       "alternative `25` of `A` overlaps alternative `20..=30` of `A` @ 1:66-1:68"},
      {"#[quarn(alternatives = [0x10, 16u8])] A", "u8",
       "alternative `16u8` of `A` overlaps alternative `0x10` of `A` @ 1:53-1:57"},
  };
  for (const Case& c : cases) {
    // The same columns for every repr: `#[repr(u8)]` and two spaces.
    const std::string padded = std::string("#[repr(") + c.repr + ")]" +
                               std::string(4 - std::string(c.repr).size(), ' ') + "enum E { " +
                               c.variants + " }";
    auto in = lexed(padded);
    // Only the parse runs here, no code is generated, so a row sees either the alternatives in the
    // parsed enum or the one error that stopped it.
    auto parsed = parse_whole(in.ts);
    std::string got;
    if (!parsed) {
      const Error& e = parsed.error();
      got = std::string(e.message) + " @ " + loc(in.map, e.start);
      // An error covers a first and a last token. When they are the same token only one location
      // is printed; `7..=3` needs both, 1:47-1:48 for the 7 and 1:51-1:52 for the 3.
      if (e.end != e.start) got += " to " + loc(in.map, e.end);
    } else {
      // The alternatives of the whole enum sit in one list, each with the index of its variant.
      // The index counts variants without alternatives too: after a leading `#[quarn(other)] O`,
      // the alternative of `A` is printed as `1:7..=7`.
      for (const Alternative& a : parsed->alternatives) {
        if (!got.empty()) got += ' ';
        // Both bounds are inclusive by now, whatever the source wrote: `-3..0` prints as
        // `-3..=-1`, and a single `2` as `2..=2`.
        got += std::to_string(a.variant) + ":" + decimal(a.low) + "..=" + decimal(a.high);
      }
    }
    // One comparison serves both kinds of row. If a row meant to be refused is accepted, the
    // failure shows the alternatives that were read, and the other way round it shows the message
    // and its place.
    EXPECT_EQ(got, c.expect) << padded;
  }
}

// The readers' arms and checks: the discriminants' arms as today, then one
// arm per variant with alternatives, the user's literals at their spans
// (`a..b` as `a..=b-1` at b), the checks before the match.
TEST(Alternatives, ReadersTokenForToken) {
  auto in = lexed("#[repr(i8)]\nenum E { #[quarn(alternatives = [2, -4..0])] A = 1, B }");
  // Shared by both readers, which must emit the same check. Only `B` is matched: the alternatives
  // belong to `A`, and `A` is not tested against its own. The message says `equals` for a single
  // value and `holds` for a range, and quotes the range as the user wrote it, `-4..0`, while the
  // pattern is the inclusive `-4..= -1`.
  const std::string checks = R"(
    const _: () = match discriminant::B {
        2 => core::panic!("alternative `2` of `A` equals the discriminant of `B`"),
        -4..= -1 => core::panic!("alternative `-4..0` of `A` holds the discriminant of `B`"),
        _ => {}
    };)";
  // In the error message the alternatives are plain text inside the format string, placed right
  // after their variant's discriminant. So there are three placeholders, for `__other`, `A` and
  // `B`, and the list reads A, 2, -4..=-1, B.
  EXPECT_EQ(shape(expand(Derive::deserialize, in.ts)), template_shape(R"(
    impl<'de> quarn::Deserialize<'de> for E {
        #[allow(clippy::use_self)]
        fn deserialize<D>(__deserializer: D) -> core::result::Result<Self, D::Error >
        where D: quarn::Deserializer<'de> ,
        {
            struct discriminant;
            #[allow(non_upper_case_globals)]
            impl discriminant { const A: i8 = E::A as i8; const B: i8 = E::B as i8; })" +
                                                                      checks + R"(
            match <i8 as quarn::Deserialize> ::deserialize(__deserializer)? {
                discriminant::A => core::result::Result::Ok(E::A),
                discriminant::B => core::result::Result::Ok(E::B),
                #[allow(unreachable_patterns, clippy::manual_range_patterns)]
                2 | -4..= -1 => core::result::Result::Ok(E::A),
                __other => core::result::Result::Err(quarn::de::Error::custom(format_args!(
                    "invalid value: {}, expected one of: {}, 2, -4..=-1, {}",
                    __other, discriminant::A, discriminant::B))),
            }
        }
    })"));
  // The same checks and arms as for deserialize, but the input is the function's argument and an
  // unmatched value is handed back as the error, so no message is built.
  EXPECT_EQ(shape(expand(Derive::try_from, in.ts)), template_shape(R"(
    impl core::convert::TryFrom<i8> for E {
        type Error = i8;
        #[allow(clippy::use_self)]
        fn try_from(__value: i8) -> core::result::Result<Self, Self::Error> {
            struct discriminant;
            #[allow(non_upper_case_globals)]
            impl discriminant { const A: i8 = E::A as i8; const B: i8 = E::B as i8; })" +
                                                                   checks + R"(
            match __value {
                discriminant::A => core::result::Result::Ok(E::A),
                discriminant::B => core::result::Result::Ok(E::B),
                #[allow(unreachable_patterns, clippy::manual_range_patterns)]
                2 | -4..= -1 => core::result::Result::Ok(E::A),
                __other => core::result::Result::Err(__other),
            }
        }
    })"));
  // Writing ignores them.
  auto plain = lexed("#[repr(i8)]\nenum E { A = 1, B }");
  for (Derive derive : {Derive::serialize, Derive::into}) {
    // Compared with the same enum without the attribute: writing uses a variant's discriminant,
    // and an alternative must not leak into it.
    EXPECT_EQ(shape(expand(derive, in.ts)), shape(expand(derive, plain.ts)));
  }

  // Spans: the patterns' tokens are the user's, b - 1 stands at b, and a
  // check's panic is at its alternative, its message ending at the end.
  const TokenStream out = expand(Derive::try_from, in.ts);
  std::vector<std::string> spans;
  // A plain index loop reaches the tokens inside nested groups too, as the stream keeps groups
  // flattened between their begin and end entries.
  for (std::uint32_t i = 0; i < out.size(); ++i) {
    const Token& t = out[i];
    // The kind is tested before the text is read, because a group keeps a span and a link in the
    // storage that identifiers and literals use for their text. The `=` of `..=` is not collected,
    // so a range shows up below as two dots.
    if (t.kind == Kind::literal || (t.kind == Kind::ident && out.text(t) == "panic") ||
        (t.kind == Kind::punct && (t.ch == '-' || t.ch == '.'))) {
      // Punctuation has no text in the pool; its character is in `ch`.
      const std::string text =
          t.kind == Kind::punct ? std::string(1, t.ch) : std::string(out.text(t));
      // Cut to 12 characters, just enough for the opening quote and the 11 letters of
      // `alternative`, so that the long panic messages stay recognisable in the list below.
      spans.push_back(text.substr(0, 12) + "@" + loc(in.map, t.span));
    }
  }
  // The check and the arm differ in one place. In the check the `4` of `-4` carries the span of
  // the minus sign, 2:37-2:38, while in the arm it keeps its own, 2:38-2:39. In both, the two dots
  // share the first dot's span, and the generated `-1` sits at the user's `0`, 2:41-2:42.
  EXPECT_EQ(spans, (std::vector<std::string>{
                       "-@call_site",  // the signature's `->`
                       // the check of B
                       "2@2:34-2:35", "panic@2:34-2:35", "\"alternative@2:34-2:35", "-@2:37-2:38",
                       "4@2:37-2:38", ".@2:39-2:40", ".@2:39-2:40", "-@2:41-2:42", "1@2:41-2:42",
                       "panic@2:37-2:38", "\"alternative@2:41-2:42",
                       // the arm
                       "2@2:34-2:35", "-@2:37-2:38", "4@2:38-2:39", ".@2:39-2:40", ".@2:39-2:40",
                       "-@2:41-2:42", "1@2:41-2:42"}));
}

// With a fallback the alternatives come before it; a holding fallback has
// no constant to check.
TEST(Alternatives, BeforeEitherFallback) {
  // A unit fallback makes the conversion infallible, so From is generated instead of TryFrom. `O`
  // still has a discriminant of its own, and the range `7..=9` must be checked against it.
  auto unit = lexed("#[repr(u8)] enum E { #[quarn(alternatives = [7..=9])] A, #[quarn(other)] O }");
  EXPECT_EQ(shape(expand(Derive::try_from, unit.ts)), template_shape(R"(
    impl core::convert::From<u8> for E {
        #[allow(clippy::use_self)]
        fn from(__value: u8) -> Self {
            struct discriminant;
            #[allow(non_upper_case_globals)]
            impl discriminant { const A: u8 = E::A as u8; const O: u8 = E::O as u8; }
            const _: () = match discriminant::O {
                7..=9 => core::panic!("alternative `7..=9` of `A` holds the discriminant of `O`"),
                _ => {}
            };
            match __value {
                discriminant::A => E::A,
                discriminant::O => E::O,
                #[allow(unreachable_patterns, clippy::manual_range_patterns)] 7..=9 => E::A,
                __other => E::O,
            }
        }
    })"));
  // Here `O` carries the unmatched value, so `A` is the only variant with a constant. It owns the
  // only alternative, which leaves nothing to compare and no check to emit.
  auto held = lexed("#[repr(u8)] enum E { #[quarn(alternatives = [7])] A, #[quarn(other)] O(u8) }");
  for (Derive derive : {Derive::deserialize, Derive::try_from}) {
    const std::string out = shape(expand(derive, held.ts));
    // The shape has one token to a line, its kind and then its text. With no check ahead of the
    // match, the first literal 7 is the one in the arm.
    const std::size_t arm = out.find("literal 7\n");
    const std::size_t catch_all = out.find("ident __other\n");
    ASSERT_NE(arm, std::string::npos) << out;
    // Match arms are tried in order and `__other` takes any value, so an alternative placed after
    // it could not be reached.
    EXPECT_LT(arm, catch_all);
    EXPECT_EQ(out.find("ident panic\n"), std::string::npos) << out;
  }
}

// `[]` is no alternatives: today's output, token for token.
TEST(Alternatives, AnEmptyListChangesNothing) {
  auto empty = lexed("#[repr(u8)] enum E { #[quarn(alternatives = [])] A = 1, B }");
  auto plain = lexed("#[repr(u8)] enum E { A = 1, B }");
  // Covers both the writers and the readers. The parse still remembers that an empty list was
  // given, since a second list is refused, but that must not show in the generated code.
  for (Derive derive : {Derive::serialize, Derive::deserialize, Derive::into, Derive::try_from}) {
    EXPECT_EQ(shape(expand(derive, empty.ts)), shape(expand(derive, plain.ts)));
  }
}

// Past format_args!'s 65,535 arguments the message is written by one
// argument that lists each discriminant with its alternatives' text.
TEST(Alternatives, EnumsTooBigForFormatArgsListTheirAlternatives) {
  // `u32` because 70000 doesn't fit in 16 bits. The variants take the implicit discriminants 0 to
  // 65534, so the range 70000..=70002 lies clear of them.
  std::string source = "#[repr(u32)] enum E { #[quarn(alternatives = [70000..=70002])] V0,";
  // V0 and V1 to V65534 make 65,535 variants. Their discriminants plus the rejected value would
  // need 65,536 arguments, one more than format_args! takes.
  for (int i = 1; i < 65535; ++i) source += " V" + std::to_string(i) + ",";
  source += " }";
  auto in = lexed(source);
  const std::string out = shape(expand(Derive::deserialize, in.ts));
  // The pieces of the compact form: the text of V0's alternatives, which brings its own leading
  // comma, the empty text for a variant that has none, the `__more` identifier, and a format
  // string that keeps two placeholders however many variants there are.
  for (const char* part : {"literal \", 70000..=70002\"\n", "literal \"\"\n", "ident __more\n",
                           "literal \"invalid value: {}, expected one of: {}\"\n"}) {
    EXPECT_NE(out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(out.find("format_args!(\"invalid value: {}, expected one of: {}, {}"),
            std::string::npos);
}

}  // namespace
}  // namespace quarn_repr
