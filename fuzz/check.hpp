// What every fuzz target checks of a token stream and of an entry's answer:
// the properties the compiler bridge and the user rely on. A broken one traps,
// so libFuzzer records the input as a crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "abi/wire.hpp"
#include "entry/derive.hpp"
#include "quarn_repr.h"
#include "tokens/token.hpp"

namespace quarn_repr::fuzz {

[[noreturn]] inline void broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  __builtin_trap();
}

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::quarn_repr::fuzz::broken(#cond, __FILE__, __LINE__))

inline std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = b0 < 0x80             ? 1
                    : (b0 & 0xe0) == 0xc0 ? 2
                    : (b0 & 0xf0) == 0xe0 ? 3
                    : (b0 & 0xf8) == 0xf0 ? 4
                                          : 0;
    if (n == 0 || n > s.size() - i) return false;
    char32_t cp = n == 1 ? b0 : b0 & (0x7f >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3f);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += n;
  }
  return true;
}

// Balanced groups whose links pair each group with its own end, in proper
// nesting; spans inside the table; texts as long as recorded; punctuation the
// wire can carry.
inline void check_stream(const TokenStream& ts, std::size_t span_count) {
  FUZZ_CHECK(ts.balanced());
  std::vector<std::uint32_t> open;
  const auto size = static_cast<std::uint32_t>(ts.size());
  for (std::uint32_t i = 0; i < size; ++i) {
    const Token& t = ts[i];
    FUZZ_CHECK(t.span < span_count);
    switch (t.kind) {
      case Kind::ident:
      case Kind::literal:
        FUZZ_CHECK(t.len > 0);
        FUZZ_CHECK(ts.text(t).size() == t.len);
        FUZZ_CHECK(valid_utf8(ts.text(t)));
        break;
      case Kind::punct:
        // Written out on purpose rather than taken from QR_PUNCT_CHARS: a
        // character dropped from or added to the shared list shows up here.
        FUZZ_CHECK(t.ch != 0 && std::strchr("=<>!~+-*/%^&|@.,;:#$?'", t.ch) != nullptr);
        break;
      case Kind::group:
        FUZZ_CHECK(t.open < span_count && ts.close_span(t) < span_count);
        FUZZ_CHECK(t.link > i && t.link < size);
        open.push_back(i);
        break;
      case Kind::end:
        FUZZ_CHECK(!open.empty());
        FUZZ_CHECK(t.link == open.back());
        FUZZ_CHECK(ts[t.link].link == i);
        FUZZ_CHECK(ts[t.link].delim == t.delim);
        open.pop_back();
        break;
    }
  }
  FUZZ_CHECK(open.empty());
}

// The body of a string literal as the output conventions write it: no raw
// quote, backslash or control character, only the known escapes.
inline bool valid_string_literal(std::string_view lit) {
  if (lit.size() < 2 || lit.front() != '"' || lit.back() != '"') return false;
  const std::string_view body = lit.substr(1, lit.size() - 2);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const auto c = static_cast<unsigned char>(body[i]);
    if (c == '"' || c < 0x20 || c == 0x7f) return false;
    if (c != '\\') continue;
    if (++i == body.size()) return false;
    const char e = body[i];
    if (std::strchr("0tnr\"\\", e) != nullptr) continue;
    if (e != 'u' || i + 1 >= body.size() || body[i + 1] != '{') return false;
    const std::size_t close = body.find('}', i + 2);
    if (close == std::string_view::npos || close == i + 2 || close - (i + 2) > 6) return false;
    for (std::size_t k = i + 2; k < close; ++k) {
      if (std::strchr("0123456789abcdef", body[k]) == nullptr) return false;
    }
    i = close;
  }
  return true;
}

enum class Answer { implementation, compile_error };

// Either one implementation item, `impl ... { ... }` with no other brace group
// at the top level and no `compile_error` anywhere, perhaps after
// `#[allow(deprecated)]`, or for a holding fallback that item and the
// discriminant table in one `const _: () = { .. };`, or exactly the three
// compile-error token trees.
inline Answer check_answer(const TokenStream& out, std::size_t span_count) {
  check_stream(out, span_count);
  FUZZ_CHECK(!out.empty());
  if (out[0].kind == Kind::punct) {
    FUZZ_CHECK(out.size() > 8 && out[0].ch == '#');
    FUZZ_CHECK(out[1].kind == Kind::group && out[1].delim == Delim::bracket && out[1].link == 6);
    FUZZ_CHECK(out[2].kind == Kind::ident && out.text(2) == "allow");
    FUZZ_CHECK(out[3].kind == Kind::group && out[3].delim == Delim::paren && out[3].link == 5);
    FUZZ_CHECK(out[4].kind == Kind::ident && out.text(4) == "deprecated");
    FUZZ_CHECK(out[7].kind == Kind::ident && out.text(7) == "impl");
  } else {
    FUZZ_CHECK(out[0].kind == Kind::ident && !out[0].raw);
  }
  if (out.text(0) == "compile_error") {
    FUZZ_CHECK(out.size() == 5);
    FUZZ_CHECK(out[1].kind == Kind::punct && out[1].ch == '!');
    FUZZ_CHECK(out[1].spacing == Spacing::alone);
    FUZZ_CHECK(out[2].kind == Kind::group && out[2].delim == Delim::brace && out[2].link == 4);
    FUZZ_CHECK(out[3].kind == Kind::literal && valid_string_literal(out.text(3)));
    return Answer::compile_error;
  }
  const auto size = static_cast<std::uint32_t>(out.size());
  for (std::uint32_t i = 0; i < size; ++i) {
    const Token& t = out[i];
    if (t.kind == Kind::ident) FUZZ_CHECK(out.text(t) != "compile_error");
  }
  if (out[0].kind == Kind::ident && out.text(0) == "const") {
    // A holding fallback's: `const _: () = { <discriminant table> <impl> };`.
    FUZZ_CHECK(size > 9 && out[1].kind == Kind::ident && out.text(1) == "_");
    FUZZ_CHECK(out[2].kind == Kind::punct && out[2].ch == ':');
    FUZZ_CHECK(out[3].kind == Kind::group && out[3].delim == Delim::paren && out[3].link == 4);
    FUZZ_CHECK(out[5].kind == Kind::punct && out[5].ch == '=');
    FUZZ_CHECK(out[6].kind == Kind::group && out[6].delim == Delim::brace);
    FUZZ_CHECK(out[6].link == size - 2);
    FUZZ_CHECK(out[size - 1].kind == Kind::punct && out[size - 1].ch == ';');
    return Answer::implementation;
  }
  FUZZ_CHECK(out.text(0) == "impl" || out[0].kind == Kind::punct);
  // Top-level trees: the body is the last, and the only brace group.
  for (std::uint32_t i = 0; i < size; ++i) {
    const Token& t = out[i];
    if (t.kind != Kind::group) continue;
    FUZZ_CHECK(t.delim != Delim::brace || t.link == size - 1);
    i = t.link;
  }
  FUZZ_CHECK(out[size - 1].kind == Kind::end && out[size - 1].delim == Delim::brace);
  return Answer::implementation;
}

// The message of a compile-error answer, as written in its literal.
inline std::string_view message_literal(const TokenStream& out) { return out.text(3); }

// The two entries read the same input the same way: an error is the same
// error (message and spans) under both.
inline void check_same_error(const TokenStream& a, const TokenStream& b) {
  FUZZ_CHECK(a.size() == 5 && b.size() == 5);
  FUZZ_CHECK(a.text(3) == b.text(3));
  for (std::uint32_t i = 0; i < 5; ++i) FUZZ_CHECK(a[i].span == b[i].span);
}

// `b` holds the same token trees as `a`, as the wire carries them: a group's
// whole span stands for its delimiters, and an end entry has no span of its own.
inline void check_same_trees(const TokenStream& a, const TokenStream& b) {
  FUZZ_CHECK(a.size() == b.size());
  for (std::uint32_t i = 0; i < a.size(); ++i) {
    const Token& x = a[i];
    const Token& y = b[i];
    FUZZ_CHECK(x.kind == y.kind && x.link == y.link);
    switch (x.kind) {
      case Kind::ident:
        FUZZ_CHECK(x.raw == y.raw && x.span == y.span && a.text(x) == b.text(y));
        break;
      case Kind::literal:
        FUZZ_CHECK(x.span == y.span && a.text(x) == b.text(y));
        break;
      case Kind::punct:
        FUZZ_CHECK(x.ch == y.ch && x.spacing == y.spacing && x.span == y.span);
        break;
      case Kind::group:
        FUZZ_CHECK(x.delim == y.delim && x.span == y.span);
        FUZZ_CHECK(y.open == y.span && b.close_span(y) == y.span);
        break;
      case Kind::end:
        FUZZ_CHECK(x.delim == y.delim);
        break;
    }
  }
}

// The wire form of `ts` as the bridge writes it: OPEN records, each delimiter
// with its own span (wire::encode writes GROUP records, with one).
inline std::string bridge_encode(const TokenStream& ts) {
  std::string out;
  auto u8 = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
  auto u32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) u8((v >> (8 * k)) & 0xff);
  };
  for (const Token& t : ts.tokens()) {
    switch (t.kind) {
      case Kind::ident:
        u8(QR_WIRE_IDENT), u8(t.raw ? 1 : 0), u32(t.span), u32(t.len);
        out += ts.text(t);
        break;
      case Kind::punct:
        u8(QR_WIRE_PUNCT), u8(static_cast<unsigned char>(t.ch));
        u8(t.spacing == Spacing::joint ? 1 : 0), u32(t.span);
        break;
      case Kind::literal:
        u8(QR_WIRE_LITERAL), u32(t.span), u32(t.len);
        out += ts.text(t);
        break;
      case Kind::group:
        u8(QR_WIRE_OPEN), u8(static_cast<unsigned>(t.delim)), u32(t.span), u32(t.open);
        u32(ts.close_span(t));
        break;
      case Kind::end:
        u8(QR_WIRE_CLOSE);
        break;
    }
  }
  return out;
}

// An answer's records, read by their layout alone: only the records the
// bridge reads in an answer, each group a GROUP with its one span.
inline void check_answer_records(std::string_view bytes) {
  auto u32_at = [&](std::size_t at) {
    FUZZ_CHECK(at + 4 <= bytes.size());
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
    return v;
  };
  std::size_t at = 0;
  while (at < bytes.size()) {
    switch (bytes[at]) {
      case QR_WIRE_IDENT:
        at += 10 + std::size_t{u32_at(at + 6)};
        break;
      case QR_WIRE_PUNCT:
        at += 7;
        break;
      case QR_WIRE_LITERAL:
        at += 9 + std::size_t{u32_at(at + 5)};
        break;
      case QR_WIRE_GROUP:
        at += 6;
        break;
      case QR_WIRE_CLOSE:
        at += 1;
        break;
      default:
        FUZZ_CHECK(!"a record that answers never hold");
    }
  }
  FUZZ_CHECK(at == bytes.size());
}

// Both entries on `input`, directly and through the C ABI, which must agree
// byte for byte; and wire::encode keeps every tree. Returns the answer's kind
// and the serialize answer in `serialize_out`.
inline Answer check_entries(const TokenStream& input, std::size_t span_count,
                            TokenStream* serialize_out = nullptr) {
  check_stream(input, span_count);
  TokenStream ser = expand(Derive::serialize, input);
  TokenStream de = expand(Derive::deserialize, input);
  const Answer a = check_answer(ser, span_count);
  const Answer b = check_answer(de, span_count);
  FUZZ_CHECK(a == b);
  if (a == Answer::compile_error) check_same_error(ser, de);

  const auto count = static_cast<std::uint32_t>(span_count);
  const std::string wire_in = bridge_encode(input);
  // Any balanced stream crosses, however deep.
  FUZZ_CHECK(wire::decode(as_bytes(wire_in), count).ok());
  std::string encoded;
  wire::encode(input, encoded);
  FUZZ_CHECK(encoded.size() == wire::encoded_size(input));
  auto again = wire::decode(as_bytes(encoded), count);
  FUZZ_CHECK(again.ok());
  check_same_trees(input, *again);
  for (const TokenStream* direct : {&ser, &de}) {
    const int derive = direct == &ser ? QR_DERIVE_SERIALIZE : QR_DERIVE_DESERIALIZE;
    qr_bytes out{nullptr, 0};
    const auto* data = reinterpret_cast<const std::uint8_t*>(wire_in.data());
    const qr_status status = qr_expand(derive, data, wire_in.size(), count, &out);
    const std::string got(reinterpret_cast<const char*>(out.data), out.len);
    qr_bytes_free(&out);
    FUZZ_CHECK(out.data == nullptr && out.len == 0);
    FUZZ_CHECK(status == QR_OK);
    check_answer_records(got);
    std::string want;
    wire::encode(*direct, want);
    FUZZ_CHECK(got == want);
  }
  if (serialize_out != nullptr) *serialize_out = std::move(ser);
  return a;
}

}  // namespace quarn_repr::fuzz
