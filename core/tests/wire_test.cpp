/*
 * Checks the byte format that carries token streams across the C interface, and the C functions
 * built on it. Expected bytes come from a small hand-written record builder, so the encoder and
 * decoder are compared with something other than each other. The wire tests go from exact layout
 * through round trips and spans to malformed and very deeply nested buffers. The tests of the C
 * functions then send encoded streams through `qr_expand`, compare its answers with a direct
 * `expand` and free each returned buffer with `qr_bytes_free`.
 */
#include "abi/wire.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "entry/derive.hpp"
#include "quarn_repr.h"
#include "support.hpp"

namespace quarn_repr {
namespace {

using test::dump;

// Writes wire records by hand, independently of encode().
struct Wire {
  // The record methods append here and return the same object for chaining. A chain that starts
  // from a temporary `Wire()` must be copied or used within the same expression, as a reference
  // kept from it would dangle.
  std::vector<std::uint8_t> b;

  Wire& u8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  // Least significant byte first, whatever the host's order: 0x04030201 is written as 01 02 03 04.
  Wire& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Wire& bytes(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Tag, flags, span, length, text. The length counts bytes and not characters. The header takes 1
  // + 1 + 4 + 4 = 10 bytes, so after `ident("a")` the next record starts at byte 11, the offset
  // some error messages below name.
  Wire& ident(std::string_view text, SpanId span = 0, std::uint8_t flags = 0) {
    return u8(QR_WIRE_IDENT).u8(flags).u32(span).u32(std::uint32_t(text.size())).bytes(text);
  }
  Wire& punct(char ch, std::uint8_t spacing = 0, SpanId span = 0) {
    return u8(QR_WIRE_PUNCT).u8(std::uint8_t(ch)).u8(spacing).u32(span);
  }
  // Unlike an identifier, a literal has no flags byte, so its header is 9 bytes.
  Wire& literal(std::string_view text, SpanId span = 0) {
    return u8(QR_WIRE_LITERAL).u32(span).u32(std::uint32_t(text.size())).bytes(text);
  }
  // The long form of a group, with separate spans for the whole, the opening and the closing
  // delimiter.
  Wire& open(std::uint8_t delim, SpanId whole = 0, SpanId open = 0, SpanId close = 0) {
    return u8(QR_WIRE_OPEN).u8(delim).u32(whole).u32(open).u32(close);
  }
  Wire& group(std::uint8_t delim, SpanId span = 0) { return u8(QR_WIRE_GROUP).u8(delim).u32(span); }
  // A single byte without a span: the closing span has already come with the record that opened
  // the group.
  Wire& close() { return u8(QR_WIRE_CLOSE); }
};

std::string bytes_of(const Wire& w) { return std::string(w.b.begin(), w.b.end()); }

TEST(Wire, EncodesTheDocumentedLayout) {
  TokenStream ts;
  ts.ident("type", 0x04030201, true);
  ts.punct(':', Spacing::joint, 2);
  // The group is opened at 3, closed at 5 and spans 6 as a whole. The encoder writes the GROUP
  // record, which has room for the whole span alone, so only the 6 shows up in the expected bytes.
  ts.begin_group(Delim::bracket, 3);
  ts.literal("\"é\"", 4);
  ts.end_group(5, 6);

  std::string out;
  wire::encode(ts, out);
  // The lengths are given because the pieces contain NUL bytes, at which a plain C string would
  // end. The literal's piece is 9 bytes of header and 4 of text, since `é` takes two bytes in
  // UTF-8.
  const std::string expected = std::string("\x01\x01\x01\x02\x03\x04\x04\0\0\0type", 14) +
                               std::string("\x02:\x01\x02\0\0\0", 7) +
                               std::string("\x06\x02\x06\0\0\0", 6) +
                               std::string("\x03\x04\0\0\0\x04\0\0\0\"\xc3\xa9\"", 13) + "\x05";
  EXPECT_EQ(out, expected);
  // The hand-written records agree with it.
  EXPECT_EQ(out, bytes_of(Wire()
                              .ident("type", 0x04030201, 1)
                              .punct(':', 1, 2)
                              .group(2, 6)
                              .literal("\"é\"", 4)
                              .close()));
}

TEST(Wire, RoundTripsEveryKindOfToken) {
  TokenStream ts;
  ts.ident("größe", 1);
  ts.ident("match", 2, true);
  ts.punct('\'', Spacing::joint, 3);
  ts.ident("de", 3);
  ts.op("=>", 4);
  ts.literal("b\"\\x00\"", 5);
  ts.literal("-1i32", 6);
  ts.begin_group(Delim::paren, 7);
  ts.begin_group(Delim::none, 8);
  ts.begin_group(Delim::brace, 9);
  ts.end_group(10, 11);
  ts.punct(';', Spacing::alone, 12);
  ts.end_group(13, 14);
  ts.begin_group(Delim::bracket, 15);
  ts.end_group(16, 17);
  ts.end_group(18, 19);
  ts.ident("z", 20);

  std::string out;
  wire::encode(ts, out);
  // A span index must be below the count; the highest used above is 20, hence 21.
  const auto decoded = wire::decode({reinterpret_cast<const std::uint8_t*>(out.data()), out.size()},
                                    /*span_count=*/21);
  ASSERT_TRUE(decoded) << decoded.error().message;
  // The dump shows a group's whole span but not those of its delimiters, so the delimiter spans
  // that the encoder leaves out do not upset the comparison.
  EXPECT_EQ(dump(decoded.value(), nullptr), dump(ts, nullptr));
}

TEST(Wire, DecodeKeepsEachDelimiterSpan) {
  // The stream becomes group 0, ident 1, end 2, group 3, end 4. The first group has three
  // different spans, so a mix-up of whole, open and close would show.
  const Wire w = Wire().open(0, 1, 2, 3).ident("a", 4).close().group(2, 5).close();
  const auto ts = wire::decode(w.b, 6);
  ASSERT_TRUE(ts) << ts.error().message;
  ASSERT_EQ(ts->size(), 5u);
  const Token& group = ts.value()[0];
  EXPECT_EQ(group.kind, Kind::group);
  EXPECT_EQ(group.delim, Delim::paren);
  EXPECT_EQ(group.span, 1u);
  EXPECT_EQ(group.open, 2u);
  EXPECT_EQ(ts->close_span(group), 3u);
  EXPECT_EQ(group.link, 2u);
  EXPECT_EQ(ts.value()[2].kind, Kind::end);
  EXPECT_EQ(ts.value()[2].span, 3u);
  EXPECT_EQ(ts.value()[2].link, 0u);
  // GROUP gives the delimiters the group's own span.
  const Token& one_span = ts.value()[3];
  EXPECT_EQ(one_span.delim, Delim::bracket);
  EXPECT_EQ(one_span.span, 5u);
  EXPECT_EQ(one_span.open, 5u);
  EXPECT_EQ(ts->close_span(one_span), 5u);
  EXPECT_EQ(ts.value()[4].span, 5u);
}

TEST(Wire, EmptyBufferIsAnEmptyStream) {
  const auto ts = wire::decode({}, 1);
  ASSERT_TRUE(ts);
  EXPECT_TRUE(ts->empty());
}

// `message` need only be a part of the reported error, so a row gives the byte offset just where
// the offset is the point.
struct MalformedCase {
  const char* name;
  Wire wire;
  const char* message;
};

TEST(Wire, RejectsMalformedBuffers) {
  // Valid span indices are 0 to 3, so the count itself is the first one out of range.
  const std::uint32_t spans = 4;
  // Each row breaks one rule. For the length near 2^32, a 32-bit sum of the 9 header bytes and
  // 0xffffffff would wrap to 8 and seem to lie inside the buffer. The surrogate bytes spell U+D800
  // and the last UTF-8 row U+110000, one past the highest code point. In the final row the only
  // CLOSE ends the inner group, which leaves the outer one open.
  const MalformedCase cases[] = {
      {"unknown tag 0", Wire().u8(0), "unknown tag at byte 0"},
      {"unknown tag 7", Wire().u8(7), "unknown tag at byte 0"},
      {"offset of a later record", Wire().ident("a").u8(9), "unknown tag at byte 11"},
      {"ident header cut", Wire().u8(QR_WIRE_IDENT).u8(0).u32(0).u8(1), "truncated record"},
      {"ident without flags", Wire().u8(QR_WIRE_IDENT), "truncated record"},
      {"ident text cut", Wire().u8(QR_WIRE_IDENT).u8(0).u32(0).u32(5).bytes("ab"),
       "text length past the end"},
      {"length near 2^32", Wire().u8(QR_WIRE_LITERAL).u32(0).u32(0xffffffff).bytes("1"),
       "text length past the end"},
      {"ident flags", Wire().ident("a", 0, 2), "unknown identifier flags"},
      {"empty ident", Wire().ident(""), "empty text"},
      {"overlong UTF-8", Wire().ident("\xc0\xaf"), "not UTF-8"},
      {"surrogate", Wire().ident("\xed\xa0\x80"), "not UTF-8"},
      {"lone continuation byte", Wire().ident("a\x80"), "not UTF-8"},
      {"lead byte as continuation", Wire().ident("\xc3\xc3"), "not UTF-8"},
      {"cut UTF-8 sequence", Wire().ident("\xe2\x82"), "not UTF-8"},
      {"above U+10FFFF", Wire().ident("\xf4\x90\x80\x80"), "not UTF-8"},
      {"punct letter", Wire().punct('a'), "invalid punctuation character"},
      {"punct NUL", Wire().punct('\0'), "invalid punctuation character"},
      {"punct bracket", Wire().punct('('), "invalid punctuation character"},
      {"punct spacing", Wire().punct(',', 2), "unknown spacing"},
      {"punct cut", Wire().u8(QR_WIRE_PUNCT).u8(',').u8(0).u8(0), "truncated record"},
      {"empty literal", Wire().literal(""), "empty text"},
      {"literal not UTF-8", Wire().literal("\"\xff\""), "not UTF-8"},
      {"span equal to the count", Wire().punct(',', 0, spans), "span index out of range"},
      {"literal span", Wire().literal("1", 0xffffffff), "span index out of range"},
      {"open's close span", Wire().open(0, 1, 2, spans).close(), "span index out of range"},
      {"open cut", Wire().u8(QR_WIRE_OPEN).u8(0).u32(0).u32(0), "truncated record"},
      {"delimiter", Wire().open(4).close(), "unknown delimiter"},
      {"group delimiter", Wire().group(4).close(), "unknown delimiter"},
      {"group span", Wire().group(0, spans).close(), "span index out of range"},
      {"group cut", Wire().u8(QR_WIRE_GROUP).u8(0).u8(0), "truncated record"},
      {"close without open", Wire().ident("a").close(), "close without a group at byte 11"},
      {"open without close", Wire().open(0).group(1).close(), "group left open"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ts = wire::decode(c.wire.b, spans);
    ASSERT_FALSE(ts);
    EXPECT_NE(ts.error().message.find(c.message), std::string::npos) << ts.error().message;
  }
}

// `depth` groups nested in one another, group k (from 0) with whole span k+1,
// OPEN and GROUP records taking turns.
Wire nested(std::uint32_t depth) {
  Wire w;
  for (std::uint32_t k = 0; k < depth; ++k) {
    if (k % 2 == 0) {
      w.open(0, k + 1, k + 1, k + 1);
    } else {
      w.group(1, k + 1);
    }
  }
  w.ident("x");
  // A CLOSE names no group and ends the innermost open one, so the same byte repeated `depth`
  // times closes both record kinds.
  for (std::uint32_t k = 0; k < depth; ++k) w.close();
  return w;
}

TEST(Wire, AnyNestingDepthDecodes) {
  const std::uint32_t depth = 100'000;
  // The innermost group has span `depth`, so the table needs `depth + 1` entries.
  const auto ts = wire::decode(nested(depth).b, depth + 1);
  ASSERT_TRUE(ts) << ts.error().message;
  ASSERT_EQ(ts->size(), 2 * depth + 1);
  for (std::uint32_t k = 0; k < depth; ++k) {
    const Token& group = ts.value()[k];
    ASSERT_EQ(group.kind, Kind::group);
    // The groups come first, then `x` at index `depth`, then the ends from the inside out. With
    // depth 3 the ends are 4, 5 and 6, so group 0 links to 6 and group 2 to 4.
    ASSERT_EQ(group.link, 2 * depth - k);
    ASSERT_EQ(ts.value()[group.link].span, k + 1);
  }
}

TEST(Wire, DeepBuffersAreStillCheckedToTheEnd) {
  const std::uint32_t depth = 10'000;
  Wire unclosed = nested(depth);
  // The last byte is the CLOSE of the outermost group, so removing it leaves just that group open.
  unclosed.b.pop_back();
  Wire bad_tag = nested(depth);
  bad_tag.u8(0);
  Wire bad_span = nested(depth);
  // The comma goes inside the outermost group, whose CLOSE is taken off and put back. The nesting
  // stays balanced and the span is the only error.
  bad_span.b.pop_back();
  bad_span.punct(',', 0, 1'000'000).close();
  for (const Wire* w : {&unclosed, &bad_tag, &bad_span}) {
    const auto ts = wire::decode(w->b, depth + 1);
    ASSERT_FALSE(ts);
    EXPECT_NE(ts.error().message.find(" at byte "), std::string::npos) << ts.error().message;
  }
}

// --- the C functions -------------------------------------------------------

struct Answer {
  qr_status status;
  std::string bytes;
};

Answer call(int derive, const std::vector<std::uint8_t>& input, std::uint32_t span_count) {
  // The length starts at 1 with no data, a state that `qr_expand` has to overwrite, so an output
  // left untouched cannot pass for an empty answer.
  qr_bytes out{nullptr, 1};
  const qr_status status = qr_expand(derive, input.data(), input.size(), span_count, &out);
  // The bytes are copied before the buffer is freed. Freeing must also reset both fields, which
  // the checks below confirm.
  Answer a{status, std::string(reinterpret_cast<const char*>(out.data), out.len)};
  qr_bytes_free(&out);
  EXPECT_EQ(out.data, nullptr);
  EXPECT_EQ(out.len, 0u);
  return a;
}

std::vector<std::uint8_t> encoded(const TokenStream& ts) {
  std::string out;
  wire::encode(ts, out);
  return {out.begin(), out.end()};
}

TEST(Abi, AnswersLikeTheEntryOfTheDeriveAsked) {
  const auto src = test::lexed("#[repr(u8)] enum E { A, B }");
  const auto input = encoded(src.ts);
  const auto spans = static_cast<std::uint32_t>(src.map.size());
  const Answer ser = call(QR_DERIVE_SERIALIZE, input, spans);
  const Answer de = call(QR_DERIVE_DESERIALIZE, input, spans);
  ASSERT_EQ(ser.status, QR_OK) << ser.bytes;
  ASSERT_EQ(de.status, QR_OK) << de.bytes;
  std::string direct;
  wire::encode(expand(Derive::serialize, src.ts), direct);
  // The C function must give byte for byte what `expand` and the encoder give when called
  // directly, without a change of spans on the way.
  EXPECT_EQ(ser.bytes, direct);
  direct.clear();
  wire::encode(expand(Derive::deserialize, src.ts), direct);
  EXPECT_EQ(de.bytes, direct);
}

// Nesting is the syntax parser's business: groups it skips, such as a
// discriminant's, may nest as deep as the compiler lets them.
TEST(Abi, DeeplyNestedDiscriminantIsAnsweredWithAnImpl) {
  const std::uint32_t depth = 10'000;
  const auto src = test::lexed("#[repr(u8)] enum E { A = 7, B }");
  // The discriminant 7, put inside `depth` parentheses.
  TokenStream deep;
  // Copies the source stream entry by entry. `7` is its only literal, so the parentheses are added
  // once, and they borrow the literal's span so that no index falls outside the source's span
  // table.
  for (const Token& t : src.ts.tokens()) {
    if (t.kind == Kind::literal) {
      for (std::uint32_t k = 0; k < depth; ++k) deep.begin_group(Delim::paren, t.span);
      deep.literal(src.ts.text(t), t.span);
      for (std::uint32_t k = 0; k < depth; ++k) deep.end_group(t.span, t.span);
    } else if (t.kind == Kind::group) {
      deep.begin_group(t.delim, t.open);
    } else if (t.kind == Kind::end) {
      // An end entry holds the closing span, while the whole span sits on the group it links back
      // to; `end_group` takes them in that order.
      deep.end_group(t.span, src.ts[t.link].span);
    } else if (t.kind == Kind::ident) {
      deep.ident(src.ts.text(t), t.span, t.raw);
    } else {
      deep.punct(t.ch, t.spacing, t.span);
    }
  }
  const auto spans = static_cast<std::uint32_t>(src.map.size());
  for (const int derive : {QR_DERIVE_SERIALIZE, QR_DERIVE_DESERIALIZE}) {
    SCOPED_TRACE(derive);
    const Answer a = call(derive, encoded(deep), spans);
    ASSERT_EQ(a.status, QR_OK) << a.bytes;
    // The answer is decoded with the input's span count, so a span that the input's table does not
    // have would fail here.
    const auto ts = wire::decode(
        {reinterpret_cast<const std::uint8_t*>(a.bytes.data()), a.bytes.size()}, spans);
    ASSERT_TRUE(ts) << ts.error().message;
    ASSERT_FALSE(ts->empty());
    // A refusal would be a stream that starts with `compile_error`, so the first token shows that
    // an impl was generated.
    EXPECT_EQ(ts->text(0u), "impl") << dump(ts.value(), nullptr);
  }
}

TEST(Abi, ReportsBadArgumentsAndBuffersWithAMessage) {
  struct Case {
    const char* name;
    int derive;
    const std::uint8_t* input;
    std::size_t len;
    std::uint32_t spans;
    qr_status status;
    const char* message;
  };
  const std::uint8_t unknown_tag[] = {9};
  // Derive 4 is the first number past the four declared ones. Null input is an error only with a
  // non-zero length: the row without spans passes null and 0, and the complaint is about the span
  // table. With a count of 0 no span index would be valid.
  const Case cases[] = {
      {"unknown derive", 4, nullptr, 0, 1, QR_BAD_ARGUMENT, "unknown derive 4"},
      {"negative derive", -1, nullptr, 0, 1, QR_BAD_ARGUMENT, "unknown derive -1"},
      {"null input", QR_DERIVE_SERIALIZE, nullptr, 3, 1, QR_BAD_ARGUMENT, "null input"},
      {"no spans", QR_DERIVE_SERIALIZE, nullptr, 0, 0, QR_BAD_ARGUMENT, "empty span table"},
      {"malformed", QR_DERIVE_SERIALIZE, unknown_tag, 1, 1, QR_BAD_WIRE, "unknown tag at byte 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qr_bytes out{nullptr, 0};
    // An error also fills `out`, with its message as text, so the caller has to free it just as
    // after a success.
    EXPECT_EQ(qr_expand(c.derive, c.input, c.len, c.spans, &out), c.status);
    const std::string message(reinterpret_cast<const char*>(out.data), out.len);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    qr_bytes_free(&out);
  }
  // Without an output there is nowhere to put a message, so the status alone reports the error.
  // Freeing null must do nothing.
  EXPECT_EQ(qr_expand(QR_DERIVE_SERIALIZE, nullptr, 0, 1, nullptr), QR_BAD_ARGUMENT);
  qr_bytes_free(nullptr);
}

TEST(Abi, DeclarationsAsCStrings) {
  const char* name = nullptr;
  const char* helpers = nullptr;
  const char* entry = nullptr;
  // Returns 1 for a known index and 0 past the last, so a caller can count up from 0 until it gets
  // 0. The strings are not freed by the caller here.
  ASSERT_EQ(qr_declaration(0, &name, &helpers, &entry), 1);
  EXPECT_STREQ(name, "Serialize_repr");
  EXPECT_STREQ(helpers, "");
  EXPECT_STREQ(entry, "derive_serialize");
  ASSERT_EQ(qr_declaration(1, &name, &helpers, &entry), 1);
  EXPECT_STREQ(name, "Deserialize_repr");
  EXPECT_STREQ(helpers, "quarn");
  EXPECT_STREQ(entry, "derive_deserialize");
  ASSERT_EQ(qr_declaration(2, &name, &helpers, &entry), 1);
  EXPECT_STREQ(name, "Into_repr");
  EXPECT_STREQ(helpers, "quarn");
  EXPECT_STREQ(entry, "derive_into");
  ASSERT_EQ(qr_declaration(3, &name, &helpers, &entry), 1);
  EXPECT_STREQ(name, "TryFrom_repr");
  EXPECT_STREQ(helpers, "quarn");
  EXPECT_STREQ(entry, "derive_try_from");
  EXPECT_EQ(qr_declaration(4, &name, &helpers, &entry), 0);
  // Each output pointer may be null, which lets a caller test an index without asking for the
  // strings.
  EXPECT_EQ(qr_declaration(1, nullptr, nullptr, nullptr), 1);
}

}  // namespace
}  // namespace quarn_repr
