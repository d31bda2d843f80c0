/*
 * Turns token streams into wire records and back, in flat loops without recursion. For decoding,
 * Decoder takes fields from Reader, which guards the buffer's end, checks their values and appends
 * each token to a TokenStream, while a stack of open groups pairs each close with its opener. The
 * first fault ends the pass with an error that carries a byte offset. Encoding takes two passes:
 * encoded_size adds up the bytes, the caller provides that much room, and encode fills it without
 * bounds checks, so the two must agree on the size of each record.
 */
#include "abi/wire.hpp"

#include <cstring>

#include "base/str.hpp"
#include "base/string.hpp"
#include "base/vec.hpp"
#include "quarn_repr.h"
#include "tokens/punct.hpp"
#include "tokens/utf8.hpp"

namespace quarn_repr::wire {
namespace {

// Both directions cast between Delim and the wire byte, so reordering Delim without this check
// would silently swap brackets.
static_assert(static_cast<int>(Delim::paren) == 0 && static_cast<int>(Delim::brace) == 1 &&
                  static_cast<int>(Delim::bracket) == 2 && static_cast<int>(Delim::none) == 3,
              "Delim's values are the wire's delimiter codes");

// Bounds-checked reads; each returns false, consuming nothing useful, when
// the buffer ends first.
class Reader {
 public:
  explicit Reader(View<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool done() const { return pos_ == bytes_.size(); }
  std::size_t pos() const { return pos_; }
  // Cannot wrap: no read moves pos_ past the end as long as text() is called with a checked
  // length.
  std::size_t left() const { return bytes_.size() - pos_; }

  bool u8(std::uint8_t& v) {
    if (left() < 1) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool u32(std::uint32_t& v) {
    if (left() < 4) return false;
    const std::uint8_t* p = bytes_.data() + pos_;
    // Built byte by byte, so the host's byte order and alignment do not matter: 01 02 00 00 reads
    // as 513.
    v = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
        std::uint32_t{p[3]} << 24;
    pos_ += 4;
    return true;
  }
  // The caller has checked that `len` bytes are left.
  Str text(std::uint32_t len) {
    Str s(reinterpret_cast<const char*>(bytes_.data() + pos_), len);
    pos_ += len;
    return s;
  }

 private:
  View<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Joins the fault and its offset, as in "unknown tag at byte 12".
detail::Boxed malformed(Str what, std::size_t at) {
  String offset;
  append_decimal(offset, static_cast<unsigned long long>(at));
  const Str parts[] = {what, " at byte ", offset};
  return failure(call_site, call_site, parts, 3);
}

// One pass over the buffer; every record is checked before it is used.
class Decoder {
 public:
  Decoder(View<const std::uint8_t> bytes, std::uint32_t span_count)
      : r_(bytes), span_count_(span_count) {
    // Estimates from the buffer's length, made before any record is read; they do not limit what
    // the stream may hold.
    out_.reserve(bytes.size() / 8 + 1, bytes.size() / 4);
  }

  Decoded read_all() {
    while (!r_.done()) {
      // Taken before the tag is read, so a fault is reported at the start of its record and not
      // where reading stopped.
      const std::size_t at = r_.pos();
      // The loop condition leaves at least one byte, so the tag read cannot fail and its result
      // can be dropped.
      std::uint8_t tag = 0;
      (void)r_.u8(tag);
      if (const char* fault = record(tag)) return malformed(fault, at);
    }
    // Each record can be valid on its own and a group still lack its close; the offset is then the
    // buffer's length.
    if (!open_.empty()) return malformed("group left open", r_.pos());
    return move(out_);
  }

 private:
  // A CLOSE record has no spans of its own, so the opener's wait here until it comes. The opening
  // delimiter's span is not kept, as begin_group takes it at once.
  struct OpenGroup {
    SpanId whole, close;
  };

  // Reads one record after its tag; returns what is wrong with it, if anything.
  const char* record(std::uint8_t tag) {
    // Fields are read in wire order, and out_ and open_ change only after the whole record has
    // passed its checks. Faults are string literals, so returning the bare pointer is fine.
    switch (tag) {
      case QR_WIRE_IDENT: {
        std::uint8_t flags = 0;
        SpanId s = 0;
        Str t;
        if (!r_.u8(flags)) return truncated;
        // Only bit 0 has a meaning, so a value above 1 has an unknown bit set.
        if (flags > 1) return "unknown identifier flags";
        if (const char* fault = span(s)) return fault;
        if (const char* fault = text(t)) return fault;
        out_.ident(t, s, flags == 1);
        return nullptr;
      }
      case QR_WIRE_PUNCT: {
        std::uint8_t ch = 0, spacing = 0;
        SpanId s = 0;
        if (!r_.u8(ch) || !r_.u8(spacing)) return truncated;
        if (!is_punct_char(static_cast<char>(ch))) return "invalid punctuation character";
        if (spacing > 1) return "unknown spacing";
        if (const char* fault = span(s)) return fault;
        out_.punct(static_cast<char>(ch), spacing ? Spacing::joint : Spacing::alone, s);
        return nullptr;
      }
      case QR_WIRE_LITERAL: {
        SpanId s = 0;
        Str t;
        if (const char* fault = span(s)) return fault;
        if (const char* fault = text(t)) return fault;
        out_.literal(t, s);
        return nullptr;
      }
      case QR_WIRE_OPEN:
      case QR_WIRE_GROUP: {
        std::uint8_t delim = 0;
        SpanId whole = 0;
        if (!r_.u8(delim)) return truncated;
        // Must come before the cast to Delim below, which has values for 0 to 3 only.
        if (delim > 3) return "unknown delimiter";
        if (const char* fault = span(whole)) return fault;
        // A GROUP record is 6 bytes with one span, which serves for all three. An OPEN record is
        // 14 bytes, and its two further spans replace these defaults.
        SpanId open = whole, close = whole;
        if (tag == QR_WIRE_OPEN) {
          if (const char* fault = span(open)) return fault;
          if (const char* fault = span(close)) return fault;
        }
        open_.push_back({whole, close});
        out_.begin_group(static_cast<Delim>(delim), open);
        return nullptr;
      }
      case QR_WIRE_CLOSE:
        // Without this check, back() and pop_back() below would run on an empty stack.
        if (open_.empty()) return "close without a group";
        out_.end_group(open_.back().close, open_.back().whole);
        open_.pop_back();
        return nullptr;
      default:
        return "unknown tag";
    }
  }

  // With a span count of 3, indices 0 to 2 pass and 3 is refused.
  const char* span(SpanId& s) {
    if (!r_.u32(s)) return truncated;
    return s < span_count_ ? nullptr : "span index out of range";
  }

  const char* text(Str& t) {
    std::uint32_t len = 0;
    if (!r_.u32(len)) return truncated;
    // Reader::text relies on this check. Comparing with what is left, rather than adding len to
    // the position, leaves no sum that could overflow.
    if (len > r_.left()) return "text length past the end";
    t = r_.text(len);
    if (t.empty()) return "empty text";
    return utf8::valid(t) ? nullptr : "text that is not UTF-8";
  }

  static constexpr const char* truncated = "truncated record";

  Reader r_;
  std::uint32_t span_count_;
  TokenStream out_;
  Vec<OpenGroup> open_;
};

// The reverse of Reader::u32, low byte first; returns the position after the four bytes, so that
// writes can be chained.
std::uint8_t* put_u32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
  return p + 4;
}

// The text "ab" becomes 02 00 00 00 61 62; the result points just past it.
std::uint8_t* put_text(std::uint8_t* p, Str text) {
  p = put_u32(p, static_cast<std::uint32_t>(text.size()));
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

}  // namespace

Decoded decode(View<const std::uint8_t> bytes, std::uint32_t span_count) {
  // Text offsets in a TokenStream are 32-bit.
  if (bytes.size() > 0xffffffffu) return malformed("buffer longer than 4 GiB", 0);
  return Decoder(bytes, span_count).read_all();
}

std::size_t encoded_size(const TokenStream& stream) {
  // Indexed by Kind: a record's fixed bytes, and whether its text follows.
  // A table rather than a switch: the kinds alternate without a pattern, and
  // this loop runs over millions of entries.
  static constexpr std::uint8_t fixed[] = {10, 7, 9, 6, 1};
  // Masks, not flags: ANDed with a token's len, all ones keep the text length and zero drops it
  // without a branch. The identifier "ab" counts 10 + 2 = 12 bytes: tag, flags, span, length,
  // text.
  static constexpr std::uint32_t has_text[] = {~0u, 0, ~0u, 0, 0};
  static_assert(static_cast<int>(Kind::ident) == 0 && static_cast<int>(Kind::punct) == 1 &&
                    static_cast<int>(Kind::literal) == 2 && static_cast<int>(Kind::group) == 3 &&
                    static_cast<int>(Kind::end) == 4,
                "the tables follow Kind");
  std::size_t size = 0;
  for (const Token& t : stream.tokens()) {
    const auto k = static_cast<std::uint8_t>(t.kind);
    size += fixed[k] + (t.len & has_text[k]);
  }
  return size;
}

// Writes through a pointer into a buffer sized beforehand: the answer for a
// large enum is millions of records.
void encode(const TokenStream& stream, std::uint8_t* p) {
  for (const Token& t : stream.tokens()) {
    // A field added to or removed from a case here needs the same change in the `fixed` table of
    // encoded_size, or the writes no longer match the buffer.
    switch (t.kind) {
      case Kind::ident:
        *p++ = QR_WIRE_IDENT;
        *p++ = t.raw ? 1 : 0;
        p = put_u32(p, t.span);
        p = put_text(p, stream.text(t));
        break;
      case Kind::punct:
        *p++ = QR_WIRE_PUNCT;
        *p++ = static_cast<std::uint8_t>(t.ch);
        *p++ = t.spacing == Spacing::joint ? 1 : 0;
        p = put_u32(p, t.span);
        break;
      case Kind::literal:
        *p++ = QR_WIRE_LITERAL;
        p = put_u32(p, t.span);
        p = put_text(p, stream.text(t));
        break;
      case Kind::group:
        *p++ = QR_WIRE_GROUP;
        *p++ = static_cast<std::uint8_t>(t.delim);
        p = put_u32(p, t.span);
        break;
      // The tag alone is enough: records keep the order of the tokens, so a close belongs to the
      // innermost group still open.
      case Kind::end:
        *p++ = QR_WIRE_CLOSE;
        break;
    }
  }
}

}  // namespace quarn_repr::wire
