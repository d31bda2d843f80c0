// Inputs at and past every size the core handles: deep nesting, handed to the
// entries directly and across the C ABI, whose decoder reads any depth; huge
// tokens; and wire buffers that are cut short, not UTF-8 or point outside the
// span table. Each ends as an answer or a clear error, never a crash or a
// stack overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "abi/wire.hpp"
#include "base/memory.hpp"
#include "entry/derive.hpp"
#include "generate/generate.hpp"
#include "quarn_repr.h"
#include "support.hpp"

namespace quarn_repr {
namespace {

using test::lexed;

// A walk that took one stack frame for each nesting level would need 100,000 frames here. A much
// smaller value could let such recursion pass unnoticed, so lowering it weakens the cases below
// that use it.
constexpr std::uint32_t deep = 100'000;

// The message of a compile-error answer, or "" for anything else.
std::string error_of(const TokenStream& out) {
  // The size is tested first, so that out[0] and text(3) stay in bounds on an empty or short
  // stream. Token 3 is the message literal with its quotes still on, which is why the expected
  // texts below are written as "\"...\"".
  if (out.size() != 5 || out[0].kind != Kind::ident || out.text(0) != "compile_error") return "";
  return std::string(out.text(3));
}

// A shallow check: the stream starts with `impl` and its groups close. It says nothing about the
// body, which the names tests compare token for token.
bool is_impl(const TokenStream& out) {
  return !out.empty() && out[0].kind == Kind::ident && out.text(0) == "impl" && out.balanced();
}

// `#[repr(u8)] enum E { ... }` with `body` writing the variants.
template <class Body>
TokenStream enum_with(Body body) {
  // The tokens are pushed by hand because an invisible group (Delim::none) has no spelling that
  // source text for the lexer could hold.
  TokenStream ts;
  ts.punct('#');
  ts.begin_group(Delim::bracket);
  ts.ident("repr");
  ts.begin_group(Delim::paren);
  ts.ident("u8");
  ts.end_group();
  ts.end_group();
  ts.ident("enum");
  ts.ident("E");
  ts.begin_group(Delim::brace);
  // The body runs inside the open brace group and has to close each group it opens. One left open
  // would take the end_group below for itself, and the braces would stay open.
  body(ts);
  ts.end_group();
  return ts;
}

std::string repeat(std::string_view s, std::uint32_t n) {
  std::string out;
  for (std::uint32_t k = 0; k < n; ++k) out += s;
  return out;
}

// Loops rather than recursion, so that building the input costs no stack of its own. With paren,
// depth 2 and an inner that pushes `1`, the result is `((1))`; depth 0 gives the inner tokens
// alone.
void nest(TokenStream& ts, Delim delim, std::uint32_t depth, void (*inner)(TokenStream&)) {
  for (std::uint32_t k = 0; k < depth; ++k) ts.begin_group(delim);
  inner(ts);
  for (std::uint32_t k = 0; k < depth; ++k) ts.end_group();
}

// --- through the C ABI -----------------------------------------------------

struct Answer {
  qr_status status;
  // With QR_OK these are the wire bytes of the resulting token stream, which may itself be a
  // compile error. With QR_BAD_WIRE they are the plain text of the decoder's message, so check the
  // status before decoding them.
  std::string bytes;
};

// Calls qr_expand on a heap copy of exactly `input`, so that AddressSanitizer
// sees any read past its end.
Answer call(int derive, std::string_view input, std::uint32_t span_count) {
  const auto copy = std::make_unique<std::uint8_t[]>(input.size() + 1);
  std::copy(input.begin(), input.end(), copy.get());
  // Empty input goes in as a null pointer with length 0, so the cut at n = 0 further down also
  // covers that pair.
  const std::uint8_t* data = input.empty() ? nullptr : copy.get();
  qr_bytes out{nullptr, 0};
  const qr_status status = qr_expand(derive, data, input.size(), span_count, &out);
  // The answer is copied before qr_bytes_free gives its memory back. The explicit length matters,
  // since wire bytes contain zeros and a copy up to the first NUL would be cut short.
  Answer a{status, std::string(reinterpret_cast<const char*>(out.data), out.len)};
  qr_bytes_free(&out);
  return a;
}

std::string encoded(const TokenStream& ts) {
  std::string out;
  wire::encode(ts, out);
  return out;
}

TokenStream decoded(const std::string& bytes, std::uint32_t span_count) {
  auto ts =
      wire::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, span_count);
  // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning void.
  // After a failure the caller gets an empty stream, for which error_of gives "" and is_impl gives
  // false.
  EXPECT_TRUE(ts) << ts.error().message;
  return ts ? std::move(ts).value() : TokenStream{};
}

TEST(Limits, DeepInputHandedToTheEntries) {
  struct Case {
    const char* name;
    TokenStream input;
    const char* error;  // nullptr: an implementation
  };
  const Case cases[] = {
      {"invisible groups around the discriminant", enum_with([](TokenStream& ts) {
         // In effect `A = 1`, with the literal under 100,000 invisible groups. The discriminant
         // cases expect an impl, unlike the type cases further down, which must end in the nesting
         // error.
         ts.ident("A");
         ts.punct('=');
         nest(ts, Delim::none, deep, [](TokenStream& t) { t.literal("1"); });
       }),
       nullptr},
      {"parentheses around the discriminant", enum_with([](TokenStream& ts) {
         ts.ident("A");
         ts.punct('=');
         nest(ts, Delim::paren, deep, [](TokenStream& t) { t.literal("1"); });
       }),
       nullptr},
      {"invisible groups around a variant", enum_with([](TokenStream& ts) {
         nest(ts, Delim::none, deep, [](TokenStream& t) { t.ident("A"); });
       }),
       nullptr},
      {"invisible groups around a cast's type", enum_with([](TokenStream& ts) {
         ts.ident("A");
         ts.punct('=');
         ts.literal("1");
         ts.ident("as");
         nest(ts, Delim::none, deep, [](TokenStream& t) { t.ident("u8"); });
       }),
       nullptr},
      {"types nested in invisible groups", enum_with([](TokenStream& ts) {
         ts.ident("A");
         ts.begin_group(Delim::paren);
         for (std::uint32_t k = 0; k < deep; ++k) {
           ts.ident("Vec");
           ts.punct('<');
           ts.begin_group(Delim::none);
         }
         ts.ident("u8");
         // Closes in the reverse order of the opening loop: each group was opened after its `<`,
         // so it ends before the matching `>`. Swapping the two lines would put the `>` inside the
         // group.
         for (std::uint32_t k = 0; k < deep; ++k) {
           ts.end_group();
           ts.punct('>');
         }
         ts.end_group();
       }),
       "\"too deeply nested\""},
      {"parentheses around a field's type", enum_with([](TokenStream& ts) {
         ts.ident("A");
         ts.begin_group(Delim::paren);
         nest(ts, Delim::paren, deep, [](TokenStream& t) { t.ident("u8"); });
         ts.end_group();
       }),
       "\"too deeply nested\""},
      // Depths rustc reads are read to the end and answered.
      {"300 parentheses around a field's type", enum_with([](TokenStream& ts) {
         ts.ident("A");
         ts.begin_group(Delim::paren);
         // Together with the case before it, this brackets the limit for this shape: 300 levels
         // have to reach the ordinary error about the variant, while 100,000 have to give the
         // nesting error.
         nest(ts, Delim::paren, 300, [](TokenStream& t) { t.ident("u8"); });
         ts.end_group();
       }),
       "\"must be a unit variant\""},
      {"300 generic arguments in a struct",
       lexed("#[repr(u8)] struct S { a: " + repeat("Option<", 300) + "u8" + repeat(">", 300) + " }")
           .ts,
       "\"input must be an enum\""},
      {"300 generic arguments in a variant",
       lexed("#[repr(u8)] enum E { A(" + repeat("Option<", 300) + "u8" + repeat(">", 300) + ") }")
           .ts,
       "\"must be a unit variant\""},
      {"generic arguments",
       [] {
         std::string source = "enum E<T: ";
         for (std::uint32_t k = 0; k < deep; ++k) source += "Tr<";
         // The run of `>` closes the `Tr<` levels, and the one in the next literal closes the
         // enum's own generics. The enum has no repr attribute, yet the nesting error is expected,
         // so that error has to win over the missing attribute.
         source += "u8" + std::string(deep, '>') + "> { A }";
         return lexed(source).ts;
       }(),
       "\"too deeply nested\""},
      {"meta lists in a quarn attribute", enum_with([](TokenStream& ts) {
         ts.punct('#');
         ts.begin_group(Delim::bracket);
         ts.ident("quarn");
         for (std::uint32_t k = 0; k < deep; ++k) {
           ts.begin_group(Delim::paren);
           ts.ident("a");
         }
         for (std::uint32_t k = 0; k < deep; ++k) ts.end_group();
         ts.end_group();
         ts.ident("A");
       }),
       "\"too deeply nested\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table size has to exceed the highest index in use, because the decoder refuses an index
    // equal to the count. If the highest span is 4, this ends at 5; the start value of 1 covers a
    // stream whose spans are all 0.
    std::uint32_t spans = 1;
    for (const Token& t : c.input.tokens()) spans = std::max(spans, t.span + 1);
    const std::string wire_in = encoded(c.input);
    for (Derive derive : {Derive::serialize, Derive::deserialize}) {
      const TokenStream out = expand(derive, c.input);
      if (c.error == nullptr) {
        EXPECT_TRUE(is_impl(out)) << error_of(out);
      } else {
        EXPECT_EQ(error_of(out), c.error);
      }
      // The same answer across the C ABI, whose decoder reads any depth.
      const Answer a =
          call(derive == Derive::serialize ? QR_DERIVE_SERIALIZE : QR_DERIVE_DESERIALIZE, wire_in,
               spans);
      ASSERT_EQ(a.status, QR_OK) << a.bytes;
      EXPECT_EQ(a.bytes, encoded(out));
    }
  }
}

TEST(Limits, HugeTokensPassThroughTheLexerTheEntriesAndTheAbi) {
  const std::string mb(1 << 20, 'x');
  // 1,048,576 sevens, far beyond what u64 holds. An impl is still expected, as it is for the
  // megabyte-long repr name: neither is rejected for its value here, and judging them is left to
  // the Rust compiler.
  const std::string digits(1 << 20, '7');
  struct Case {
    std::string source;
    const char* error;  // nullptr: an implementation
  };
  const Case cases[] = {
      {"#[repr(u8)] enum E" + mb + " { A }", nullptr},
      {"#[repr(u8)] enum E { A" + mb + ", B }", nullptr},
      {"#[repr(" + mb + ")] enum E { A }", nullptr},
      {"#[repr(u8)] enum E { A = " + digits + " }", nullptr},
      {"/// " + mb + "\n#[doc = \"" + mb + "\"] #[repr(u8)] enum E { A }", nullptr},
      {"#[repr(u8)] enum E { #[quarn(\"" + mb + "\", other)] A }", nullptr},
      {"#[repr(u8)] enum E { A" + mb + "(u8) }", "\"must be a unit variant\""},
      {"#[repr(u8)] enum E { A } r#" + mb, "\"unexpected token\""},
  };
  for (const Case& c : cases) {
    // The source is over 1 MiB, so a failure prints only its first 40 bytes.
    SCOPED_TRACE(c.source.substr(0, 40));
    const auto in = lexed(c.source);
    const auto spans = static_cast<std::uint32_t>(in.map.size());
    const std::string wire_in = encoded(in.ts);
    for (int derive : {QR_DERIVE_SERIALIZE, QR_DERIVE_DESERIALIZE}) {
      const TokenStream out =
          expand(derive == QR_DERIVE_SERIALIZE ? Derive::serialize : Derive::deserialize, in.ts);
      if (c.error == nullptr) {
        EXPECT_TRUE(is_impl(out)) << error_of(out);
      } else {
        EXPECT_EQ(error_of(out), c.error);
      }
      const Answer a = call(derive, wire_in, spans);
      ASSERT_EQ(a.status, QR_OK) << a.bytes;
      EXPECT_EQ(a.bytes, encoded(out));
    }
  }
}

TEST(Limits, DeepBuffersAreAnsweredWithOneCompileError) {
  for (std::uint8_t delim = 0; delim < 4; ++delim) {
    SCOPED_TRACE(int{delim});
    std::string buffer;
    // One open record is 14 bytes: the tag, the delimiter, then three little-endian span indices,
    // each 1. With 100,000 of them and as many one-byte close records, the buffer is 1,500,000
    // bytes long.
    const char open[] = {
        QR_WIRE_OPEN, static_cast<char>(delim), 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (std::uint32_t k = 0; k < deep; ++k) buffer.append(open, sizeof open);
    buffer.append(deep, static_cast<char>(QR_WIRE_CLOSE));
    // Two spans, since the records use index 1. The status is QR_OK even though the answer is a
    // compile error, because QR_BAD_WIRE is for buffers that do not decode. Delimiter 3 is the
    // invisible group: the parser looks through it and runs out of input, whereas a visible
    // delimiter is itself the wrong token.
    const Answer a = call(QR_DERIVE_SERIALIZE, buffer, 2);
    ASSERT_EQ(a.status, QR_OK) << a.bytes;
    // The decoder reads any depth; the syntax parser then finds no item.
    EXPECT_EQ(error_of(decoded(a.bytes, 2)),
              delim == 3 ? "\"unexpected end of input, expected one of: `struct`, `enum`, `union`\""
                         : "\"expected one of: `struct`, `enum`, `union`\"");
  }
}

// A buffer built record by record, remembering where the top level is
// complete: only a cut there is a well-formed buffer.
struct Records {
  std::string bytes;
  // Starts with 0 because an empty buffer is well formed too: it holds no tokens.
  std::vector<std::size_t> complete{0};
  int depth = 0;

  Records& add(std::string_view record, int nesting = 0) {
    bytes += record;
    depth += nesting;
    // Tested after the depth has changed, so a close that returns to the top level counts and an
    // open does not. After the 7-byte `#` record the list is {0, 7}; the bracket group then adds
    // nothing until its own close.
    if (depth == 0) complete.push_back(bytes.size());
    return *this;
  }
  // Little-endian, where each cast keeps the low eight bits: 300 is 0x012C and becomes 2C 01 00
  // 00.
  static std::string u32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
  }
  Records& ident(std::string_view t, std::uint32_t span) {
    // The braces make a list of bytes, so the zero is kept as a second byte. Then come the span,
    // the text's length in bytes and the text: `repr` takes 2 + 4 + 4 + 4 = 14 bytes.
    return add(std::string{QR_WIRE_IDENT, 0} + u32(span) + u32(std::uint32_t(t.size())) +
               std::string(t));
  }
  Records& punct(char ch, std::uint32_t span) {
    return add(std::string{QR_WIRE_PUNCT, ch, 0} + u32(span));
  }
  Records& open(char delim, std::uint32_t span) {
    return add(std::string{QR_WIRE_OPEN, delim} + u32(span) + u32(span) + u32(span), 1);
  }
  Records& close() { return add(std::string(1, QR_WIRE_CLOSE), -1); }
};

TEST(Limits, EveryCutOfABufferIsMalformedUnlessATreeEndsThere) {
  Records r;
  // The records spell `#[repr(u8)] enum E { A, B }`, with spans 1 to 11 and therefore a table of
  // 12.
  r.punct('#', 1).open(2, 2).ident("repr", 3).open(0, 4).ident("u8", 5).close().close();
  r.ident("enum", 6).ident("E", 7).open(1, 8).ident("A", 9).punct(',', 10).ident("B", 11);
  r.close();
  for (std::size_t n = 0; n <= r.bytes.size(); ++n) {
    SCOPED_TRACE(n);
    const Answer a = call(QR_DERIVE_DESERIALIZE, std::string_view(r.bytes).substr(0, n), 12);
    // A cut after `enum` alone counts as complete: the buffer decodes, and what is missing from
    // the item is reported as a compile error with QR_OK.
    const bool complete = std::find(r.complete.begin(), r.complete.end(), n) != r.complete.end();
    ASSERT_EQ(a.status, complete ? QR_OK : QR_BAD_WIRE) << a.bytes;
    if (!complete) {
      EXPECT_NE(a.bytes.find(" at byte "), std::string::npos) << a.bytes;
    }
  }
  EXPECT_TRUE(is_impl(decoded(call(QR_DERIVE_DESERIALIZE, r.bytes, 12).bytes, 12)));
}

TEST(Limits, BadTextAndSpansAcrossTheAbi) {
  // In order: a byte that UTF-8 never uses, a two-byte sequence cut after its lead byte, the
  // surrogate U+D800 in encoded form, and a five-byte sequence.
  const std::string bad_utf8[] = {"\xff", "a\xc3", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80"};
  for (const std::string& text : bad_utf8) {
    for (const std::string& record :
         {Records().ident(text, 0).bytes, std::string{QR_WIRE_LITERAL} + Records::u32(0) +
                                              Records::u32(std::uint32_t(text.size())) + text}) {
      // The expected offset 0 is where the record starts, not the text, which begins at byte 10 of
      // the identifier record and byte 9 of the literal.
      const Answer a = call(QR_DERIVE_SERIALIZE, record, 1);
      EXPECT_EQ(a.status, QR_BAD_WIRE);
      // The message goes into a Rust string: it must not carry the bytes.
      EXPECT_EQ(a.bytes, "text that is not UTF-8 at byte 0");
    }
  }
  // Each span field of each record, one past the table and at the top.
  for (const std::uint32_t span : {3u, 0xffffffffu}) {
    for (int field = 0; field < 6; ++field) {
      SCOPED_TRACE(field);
      std::uint32_t s[6] = {0, 0, 0, 0, 0, 0};
      // Only one field is wrong at a time and the others are 0, so the error can come from no
      // other check. With 3 spans, index 3 is the first invalid one, and 0xffffffff would wrap to
      // 0 in a check that added one.
      s[field] = span;
      Records r;
      r.add(std::string{QR_WIRE_IDENT, 0} + Records::u32(s[0]) + Records::u32(1) + "a");
      r.add(std::string{QR_WIRE_PUNCT, ',', 0} + Records::u32(s[1]));
      r.add(std::string{QR_WIRE_LITERAL} + Records::u32(s[2]) + Records::u32(1) + "1");
      r.add(std::string{QR_WIRE_OPEN, 3} + Records::u32(s[3]) + Records::u32(s[4]) +
                Records::u32(s[5]),
            1);
      r.close();
      const Answer a = call(QR_DERIVE_SERIALIZE, r.bytes, 3);
      EXPECT_EQ(a.status, QR_BAD_WIRE);
      EXPECT_NE(a.bytes.find("span index out of range"), std::string::npos) << a.bytes;
    }
  }
}

// --- the answer's memory ---------------------------------------------------

// Reallocations that move or extend a block past 1 MiB, counted.
std::uint32_t large_regrowths = 0;
void* counting(void* old, std::size_t bytes) {
  // A first allocation has a null `old` and is not counted, however large, so one big reserve is
  // free. A block of exactly 1 MiB does not count either.
  if (old != nullptr && bytes > (std::size_t{1} << 20)) ++large_regrowths;
  return std::realloc(old, bytes);
}

// The generators reserve the whole answer up front: a regrowth past their
// reserve doubles the largest block of the call, in fresh pages.
TEST(Limits, LargeAnswersFitTheirReserve) {
  struct Shape {
    const char* attrs;  // before the enum
    const char* name;
    const char* first;  // before the first variant
  };
  // The shapes vary what is written for each variant and around them. `S`, `D` and `discriminant`
  // are also names the generated impls use, so those enums make them pick others.
  const Shape shapes[] = {
      {"", "E", ""},
      {"#[deprecated] ", "S", "#[quarn(other)] "},
      {"", "discriminant", "#[deprecated] "},
      {"", "D", ""},
      {"", "E", "#[quarn(other)] Held(u64) = 1 << 40, "},
      {"#[quarn(human_readable = \"names\", rename_all = \"SCREAMING-KEBAB-CASE\")] ", "D", ""},
      {"#[quarn(human_readable = \"names\")] ", "E", "#[quarn(other)] Held(u64), "},
      {"#[quarn(human_readable = \"names\")] ", "S", "#[quarn(other)] "},
  };
  // Around the largest message format_args! takes, and past it.
  for (std::uint32_t n : {65534u, 65535u}) {
    for (const Shape& shape : shapes) {
      std::string source =
          std::string(shape.attrs) + "#[repr(u64)] enum " + shape.name + " {" + shape.first;
      for (std::uint32_t i = 0; i < n; ++i) source += " Variant" + std::to_string(i) + ",";
      source += "}";
      const auto in = lexed(source);
      const Result<Input> input = parse_whole(in.ts);
      ASSERT_TRUE(input) << input.error().message;
      SCOPED_TRACE(n);
      SCOPED_TRACE(source.substr(0, 60));
      // Reset only after lexing and parsing, whose growth is not under test.
      large_regrowths = 0;
      // Between this call and the restore there must be no ASSERT: its early return would leave
      // `counting` installed for later tests. The restore also comes before the expectations, so
      // that they add nothing to the count.
      const memory::Reallocate previous = memory::set_reallocate(counting);
      const TokenStream serialized = generate_serialize(*input);
      const TokenStream deserialized = generate_deserialize(*input);
      const TokenStream into = generate_into(*input);
      const TokenStream try_from = generate_try_from(*input);
      memory::set_reallocate(previous);
      EXPECT_EQ(error_of(serialized), "");
      EXPECT_EQ(error_of(deserialized), "");
      EXPECT_EQ(error_of(into), "");
      EXPECT_EQ(error_of(try_from), "");
      EXPECT_EQ(large_regrowths, 0u);
    }
  }
}

}  // namespace
}  // namespace quarn_repr
