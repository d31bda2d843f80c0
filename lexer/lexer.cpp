/*
 * Turns source bytes into a flat token stream in one forward pass, adding the span of each token
 * to the caller's table. `lex` builds a `Lexer` whose constructor settles where lexing starts and
 * how far the input is valid UTF-8, and `run` then drives `lex_all`. That loop picks a handler
 * from the byte at `pos_`, and the handler looks ahead with `at`, emits into `ts_` and moves
 * `pos_` past what it consumed. A handler that meets bad text goes through `fail`, which stores
 * the error and returns false, and that false travels straight back up to `run`. Offsets must be
 * located in rising order to keep the line and column scan linear.
 */
#include "lexer/lexer.hpp"

#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "lexer/literal.hpp"
#include "lexer/nfc.hpp"
#include "lexer/unicode_xid.hpp"
#include "tokens/punct.hpp"
#include "tokens/utf8.hpp"

namespace quarn_repr {
namespace {

// Plain range tests, so a byte of 0x80 or more fails them whether `char` is signed or not.
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_hex_digit(char c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The caller must have checked `is_hex_digit`; other characters give a meaningless number. Setting
// bit 0x20 folds case: `F` (0x46) becomes `f` (0x66), and 0x66 - 0x61 + 10 = 15.
int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// Rust lets an identifier start with `_`, which XID_Start does not contain, so it is added by
// hand. ASCII is settled here without a table lookup.
bool is_id_start(char32_t c) {
  if (c < 0x80) return is_ascii_alpha(static_cast<char>(c)) || c == '_';
  return unicode::contains(unicode::xid_start, c);
}
bool is_id_continue(char32_t c) {
  if (c < 0x80) {
    const auto a = static_cast<char>(c);
    return is_ascii_alpha(a) || is_ascii_digit(a) || a == '_';
  }
  return unicode::contains(unicode::xid_continue, c);
}

bool is_grapheme_extend(char32_t c) { return unicode::contains(unicode::grapheme_extend, c); }

// Pattern_White_Space beyond ASCII.
bool is_unicode_space(char32_t c) {
  return c == 0x85 || c == 0x200e || c == 0x200f || c == 0x2028 || c == 0x2029;
}

// The kind decides the closing quote, which escapes are accepted, and whether NUL or non-ASCII
// text is refused. Raw strings share the three string kinds.
enum class Quoted : std::uint8_t { str, byte_str, c_str, chr, byte };

// `byte` belongs to both groups: it takes the byte rules for content and the one-character rule
// for length.
bool is_byte_kind(Quoted k) { return k == Quoted::byte_str || k == Quoted::byte; }
bool is_char_kind(Quoted k) { return k == Quoted::chr || k == Quoted::byte; }

class Lexer {
 public:
  Lexer(std::string_view source, SourceMap& map) : src_(source), map_(map) {
    if (src_.substr(0, 3) == "\xef\xbb\xbf") base_ = 3;
    pos_ = base_;
    loc_off_ = base_;
    // Everything past the first invalid byte is out of bounds for lexing. An error in the valid
    // part is therefore reported first, and the invalid byte only once lexing reaches it.
    end_ = utf8::valid_prefix(src_);
    ts_.reserve(src_.size() / 3 + 16, src_.size() + 16);
  }

  // Moves the stream or the error out, so a `Lexer` runs once. Reading `error_` unchecked relies
  // on every false return having passed through `fail`.
  Result<TokenStream> run() {
    if (!lex_all()) return std::move(*error_);
    return std::move(ts_);
  }

 private:
  // An opened group still waiting for its closer: `start` becomes the start of the whole group's
  // span, `ch` and `span` serve the error if no closer comes.
  struct Open {
    Delim delim;
    char ch;
    Location start;
    SpanId span;
  };

  // --- input --------------------------------------------------------------
  char at(std::size_t off) const { return off < end_ ? src_[off] : '\0'; }

  // Decodes the scalar at `off` (< end_), which the validation guarantees is
  // well formed.
  char32_t decode(std::size_t off, std::size_t& len) const {
    char32_t cp = 0;
    len = utf8::decode(src_, off, cp);
    return cp;
  }
  // Gives 1 at the end of input, so a caller can step or build a span without testing for the end.
  std::size_t char_len(std::size_t off) const {
    std::size_t len = 1;
    if (off < end_) decode(off, len);
    return len;
  }

  bool ident_start_at(std::size_t off) const {
    if (off >= end_) return false;
    std::size_t len = 0;
    return is_id_start(decode(off, len));
  }
  // Returns `off` itself when nothing there continues an identifier. It does not check the first
  // character, so callers that need a proper start test `ident_start_at` beforehand; digits are
  // accepted here.
  std::size_t ident_end(std::size_t off) const {
    while (off < end_) {
      const auto b = static_cast<unsigned char>(src_[off]);
      if (b < 0x80) {
        if (!is_id_continue(b)) break;
        ++off;
        continue;
      }
      std::size_t len = 0;
      if (!is_id_continue(decode(off, len))) break;
      off += len;
    }
    return off;
  }
  // A literal's optional suffix: an identifier directly after it.
  std::size_t suffix_end(std::size_t off) const {
    return ident_start_at(off) ? ident_end(off) : off;
  }

  // --- locations ----------------------------------------------------------
  // Offsets are located in increasing order, so one forward scan serves the
  // whole input; only an error may look back and rescan.
  Location locate(std::size_t off) {
    // Going backwards restarts from the top of the source, which costs a full rescan. That is
    // affordable once, on the error that ends the run, but not per token.
    if (off < loc_off_) {
      loc_off_ = base_;
      loc_ = Location{1, 1};
    }
    for (; loc_off_ < off; ++loc_off_) {
      const auto b = static_cast<unsigned char>(src_[loc_off_]);
      if (b == '\n') {
        ++loc_.line;
        loc_.column = 1;
      } else if ((b & 0xc0) != 0x80) {
        // UTF-8 continuation bytes (10xxxxxx) add no column. For `é`, bytes C3 A9, C3 adds one and
        // A9, masked to 0x80, adds none.
        ++loc_.column;
      }
    }
    return loc_;
  }
  SpanId span(std::size_t from, std::size_t to) {
    // `from` is located before `to`; the other order would force a rescan from the top for every
    // span.
    const Location start = locate(from);
    return map_.add({start, locate(to)});
  }
  // One character (or one invalid byte) wide.
  SpanId char_span(std::size_t off) {
    const Location start = locate(off);
    // The end comes from adding a column, not from scanning on, so this works on an invalid byte
    // too and leaves the scan position at `off`.
    return map_.add({start, Location{start.line, start.column + 1}});
  }

  bool fail(SpanId at, std::string message) {
    // One span serves as both ends of the error. The false result lets callers write `return
    // fail(...)`.
    error_ = Error{std::move(message), at, at};
    return false;
  }
  bool fail(std::size_t from, std::size_t to, std::string message) {
    return fail(span(from, to), std::move(message));
  }
  bool fail_char(std::size_t off, std::string message) {
    return fail(char_span(off), std::move(message));
  }
  // The input ran out inside a construct: that is the construct's fault,
  // unless it ran out early at invalid UTF-8.
  bool fail_at_end(std::size_t start, std::string message) {
    if (end_ < src_.size()) return fail_char(end_, "invalid UTF-8");
    return fail_char(start, std::move(message));
  }

  // --- the main loop --------------------------------------------------------
  bool lex_all() {
    while (pos_ < end_) {
      const char c = src_[pos_];
      // In this switch `continue` means a handler has consumed input, while `break` leaves the
      // byte to the general tests below: a lone `/` becomes punctuation, and an `r`, `b` or `c`
      // with no literal after it starts an ordinary identifier.
      switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\v':
        case '\f':
          ++pos_;
          continue;
        case '(':
        case '[':
        case '{':
          if (!open_group(c)) return false;
          continue;
        case ')':
        case ']':
        case '}':
          if (!close_group(c)) return false;
          continue;
        case '"':
          if (!quoted(pos_, pos_ + 1, Quoted::str)) return false;
          continue;
        case '\'':
          if (!quote()) return false;
          continue;
        case '/':
          if (at(pos_ + 1) == '/') {
            if (!line_comment()) return false;
            continue;
          }
          if (at(pos_ + 1) == '*') {
            if (!block_comment()) return false;
            continue;
          }
          break;
        case 'r':
          // Raw identifiers are tried before raw strings, since both begin `r#`. `r#abc` has an
          // identifier start after the `#`, while `r#"` and `r##"` do not and go on to
          // `raw_string`, which also reports forms such as `r#1`.
          if (at(pos_ + 1) == '#' && ident_start_at(pos_ + 2)) {
            if (!raw_ident()) return false;
            continue;
          }
          if (at(pos_ + 1) == '#' || at(pos_ + 1) == '"') {
            if (!raw_string(pos_, pos_, Quoted::str)) return false;
            continue;
          }
          break;
        case 'b':
        case 'c': {
          const Quoted kind = c == 'b' ? Quoted::byte_str : Quoted::c_str;
          const char n = at(pos_ + 1);
          if (n == '"') {
            if (!quoted(pos_, pos_ + 2, kind)) return false;
            continue;
          }
          // There is no C character literal, so `c'` falls through: `c` is lexed as an identifier
          // and the quote is handled on the next round.
          if (n == '\'' && c == 'b') {
            if (!quoted(pos_, pos_ + 2, Quoted::byte)) return false;
            continue;
          }
          if (n == 'r' && (at(pos_ + 2) == '"' || at(pos_ + 2) == '#')) {
            if (!raw_string(pos_, pos_ + 1, kind)) return false;
            continue;
          }
          break;
        }
        default:
          break;
      }
      if (is_ascii_digit(c)) {
        if (!number()) return false;
      } else if (is_punct_char(c)) {
        punct();
      } else if (!other()) {
        return false;
      }
    }
    // Checked before open groups, because the text that was cut off might have closed them.
    if (end_ < src_.size()) return fail_char(end_, "invalid UTF-8");
    // Reports the innermost open group: for `( [` the message names `[`.
    if (!open_.empty()) {
      const Open& o = open_.back();
      return fail(o.span, std::string("unclosed delimiter `") + o.ch + '`');
    }
    return true;
  }

  // Identifiers, Unicode whitespace, and whatever is left: unknown characters.
  bool other() {
    std::size_t len = 0;
    const char32_t c = decode(pos_, len);
    if (is_id_start(c)) {
      const std::size_t stop = ident_end(pos_);
      ident(src_.substr(pos_, stop - pos_), span(pos_, stop), false);
      pos_ = stop;
      return true;
    }
    if (is_unicode_space(c)) {
      pos_ += len;
      return true;
    }
    std::string message = "unknown character ";
    if (c >= 0x80 && printable(c)) {
      message += '`';
      message.append(src_.substr(pos_, len));
      message += '`';
    } else if (c > 0x20 && c < 0x7f) {
      message += '`';
      message += static_cast<char>(c);
      message += '`';
    } else {
      static constexpr char digits[] = "0123456789ABCDEF";
      message += "U+";
      // Four hex digits up to 0xffff and six above it: 0x1 prints as `U+0001`, 0xe0001 as
      // `U+0E0001`.
      for (int shift = c > 0xffff ? 20 : 12; shift >= 0; shift -= 4) {
        message += digits[(c >> shift) & 0xf];
      }
    }
    return fail_char(pos_, std::move(message));
  }

  // Emits one character at a time; spacing carries the information that operators belong together.
  // `>>=` followed by a space gives joint, joint, alone.
  void punct() {
    const char c = src_[pos_];
    const char n = at(pos_ + 1);
    // A following comment separates like whitespace does, and a `'` starts a
    // lifetime or a literal, which are no punctuation to be joint with.
    const bool joint = is_punct_char(n) && n != '\'' &&
                       !(n == '/' && (at(pos_ + 2) == '/' || at(pos_ + 2) == '*'));
    ts_.punct(c, joint ? Spacing::joint : Spacing::alone, char_span(pos_));
    ++pos_;
  }

  bool raw_ident() {
    const std::size_t start = pos_;
    // Starts past `r#`. The name goes out without the prefix and with the raw flag set, while the
    // span covers the prefix as well.
    const std::size_t stop = ident_end(pos_ + 2);
    const std::string_view name = src_.substr(start + 2, stop - start - 2);
    if (!check_raw_name(name, start, stop, "identifier")) return false;
    ident(name, span(start, stop), true);
    pos_ = stop;
    return true;
  }
  // The compiler hands over identifiers in NFC.
  void ident(std::string_view text, SpanId at, bool raw) {
    // After normalization `text` views `buf_`, so `buf_` must not be touched until the token is
    // added. The span still describes the spelling in the source.
    if (nfc::normalize(text, buf_)) text = buf_;
    ts_.ident(text, at, raw);
  }

  bool check_raw_name(std::string_view name, std::size_t from, std::size_t to, const char* what) {
    // `name` comes without its `r#`, and `what` completes the message: `r#self` gives "`self`
    // cannot be a raw identifier".
    if (name == "_" || name == "crate" || name == "self" || name == "super" || name == "Self") {
      // Appended piece by piece: g++ 12 at -O3 sees a false overlap
      // (-Wrestrict) in a chain of `+` on temporaries.
      std::string message = "`";
      message.append(name);
      message += "` cannot be a raw ";
      message += what;
      return fail(from, to, std::move(message));
    }
    return true;
  }

  // --- groups ---------------------------------------------------------------
  bool open_group(char c) {
    // No limit on nesting: groups are kept on a stack, not in recursion.
    const SpanId s = char_span(pos_);
    const Delim d = c == '(' ? Delim::paren : c == '[' ? Delim::bracket : Delim::brace;
    ts_.begin_group(d, s);
    // Pushed together with `begin_group` and popped together with `end_group`, so the stack always
    // mirrors the groups still open in the stream.
    open_.push_back(Open{d, c, map_.at(s).start, s});
    ++pos_;
    return true;
  }

  bool close_group(char c) {
    const Delim d = c == ')' ? Delim::paren : c == ']' ? Delim::bracket : Delim::brace;
    const SpanId close = char_span(pos_);
    // The emptiness test has to come first, as `back()` on an empty vector is undefined.
    if (open_.empty()) return fail(close, std::string("unexpected closing delimiter `") + c + '`');
    if (open_.back().delim != d) {
      return fail(close, std::string("mismatched closing delimiter `") + c + '`');
    }
    // Runs from the opener's first column to just after the closer. For `(a)` at the start of a
    // file, opener 1:1-1:2 and closer 1:3-1:4 give 1:1-1:4.
    const SpanId whole = map_.add({open_.back().start, map_.at(close).end});
    open_.pop_back();
    ts_.end_group(close, whole);
    ++pos_;
    return true;
  }

  // --- comments -------------------------------------------------------------
  bool line_comment() {
    const std::size_t start = pos_;
    const void* nl = std::memchr(src_.data() + start, '\n', end_ - start);
    const std::size_t stop =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - src_.data()) : end_;
    pos_ = stop;
    const char third = at(start + 2);
    const bool inner = third == '!';
    // Exactly three slashes make an outer doc comment; `////` is an ordinary one.
    const bool outer = third == '/' && at(start + 3) != '/';
    if (!inner && !outer) return true;
    std::size_t text_end = stop;
    // A CR just before the line's end belongs to the line break, not to the text. One at the very
    // end of the input is dropped too, before `doc` could refuse it as bare.
    if (text_end > start + 3 && src_[text_end - 1] == '\r') --text_end;
    return doc(start, text_end, start + 3, text_end, inner);
  }

  bool block_comment() {
    const std::size_t start = pos_;
    std::size_t p = start + 2;
    std::size_t depth = 1;
    while (p < end_) {
      const char c = src_[p];
      if (c == '/' && at(p + 1) == '*') {
        ++depth;
        p += 2;
      } else if (c == '*' && at(p + 1) == '/') {
        p += 2;
        if (--depth == 0) break;
      } else {
        ++p;
      }
    }
    if (depth != 0) return fail_at_end(start, "unterminated block comment");
    pos_ = p;
    const char third = at(start + 2);
    const bool inner = third == '!';
    // `/**/` and `/***...` are not doc comments.
    const bool outer = third == '*' && at(start + 3) != '*' && at(start + 3) != '/';
    if (!inner && !outer) return true;
    return doc(start, p, start + 3, p - 2, inner);
  }

  // `#[doc = "text"]` (or `#![...]`), every token with the comment's span.
  bool doc(std::size_t from, std::size_t to, std::size_t text_from, std::size_t text_to,
           bool inner) {
    const std::string_view text = src_.substr(text_from, text_to - text_from);
    for (std::size_t i = text.find('\r'); i != std::string_view::npos; i = text.find('\r', i + 1)) {
      if (i + 1 >= text.size() || text[i + 1] != '\n') {
        return fail_char(text_from + i, "bare carriage return in doc comment");
      }
    }
    const SpanId s = span(from, to);
    // CRLF is one line break in the text; a lone CR was refused above.
    buf_.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r') buf_ += text[i];
    }
    // Built in a separate string because `buf_` holds the text being escaped. `/// hi` keeps its
    // leading space and ends as `#[doc = " hi"]`.
    std::string literal = "\"";
    escape_debug_body(buf_, literal, is_grapheme_extend);
    literal += '"';
    // `#` is alone before the `!` of an inner attribute too, as rustc has it.
    ts_.punct('#', Spacing::alone, s);
    if (inner) ts_.punct('!', Spacing::alone, s);
    ts_.begin_group(Delim::bracket, s);
    ts_.ident("doc", s);
    ts_.punct('=', Spacing::alone, s);
    ts_.literal(literal, s);
    ts_.end_group(s, s);
    return true;
  }

  // --- literals -------------------------------------------------------------
  void emit_literal(std::size_t from, std::size_t to) {
    std::string_view text = src_.substr(from, to - from);
    // rustc reads CRLF as LF everywhere, so literal text holds no CR (a bare
    // one was refused).
    if (text.find('\r') != std::string_view::npos) {
      buf_.clear();
      for (const char c : text) {
        if (c != '\r') buf_ += c;
      }
      text = buf_;
    }
    // The span is measured on the source, so a literal with CRLF breaks keeps its true extent
    // although its text lost the CRs.
    ts_.literal(text, span(from, to));
    pos_ = to;
  }

  // `'`: a character literal or a lifetime (label).
  bool quote() {
    const std::size_t start = pos_;
    const std::size_t p = start + 1;
    if (p >= end_) return fail_at_end(start, "unterminated character literal");
    const char c1 = src_[p];
    if (c1 == '\\') return quoted(start, p, Quoted::chr);
    std::size_t len = 0;
    const char32_t cp = decode(p, len);
    // A quote right after one scalar means a literal, so `'a'` is one while `'a` followed by
    // anything else goes on as a lifetime. The second test sends `''` and `'''` to `quoted` for
    // their errors.
    if (at(p + len) == '\'' || c1 == '\'') return quoted(start, p, Quoted::chr);
    const bool raw = c1 == 'r' && at(p + 1) == '#' && ident_start_at(p + 2);
    if (!raw && !is_id_start(cp) && !is_ascii_digit(c1)) {
      return quoted(start, p, Quoted::chr);  // reports the malformed literal
    }
    const std::size_t name_from = raw ? p + 2 : p;
    const std::size_t stop = ident_end(name_from);
    // Tested before the digit rule so that `'12'` is reported as an overlong character, while
    // `'1a` is reported as a lifetime starting with a number.
    if (at(stop) == '\'') {
      return fail(start, stop + 1, "character literal may only contain one character");
    }
    if (is_ascii_digit(c1)) return fail(start, stop, "lifetimes cannot start with a number");
    const std::string_view name = src_.substr(name_from, stop - name_from);
    if (raw && !check_raw_name(name, start, stop, "lifetime")) return false;
    // Both halves carry the whole lifetime's span, as in the compiler.
    const SpanId whole = span(start, stop);
    // The name after it goes through `ident`, so lifetimes get the same normalization as
    // identifiers.
    ts_.punct('\'', Spacing::joint, whole);
    ident(name, whole, raw);
    pos_ = stop;
    return true;
  }

  // A quoted literal whose body starts at `body` (after the opening quote).
  bool quoted(std::size_t start, std::size_t body, Quoted kind) {
    const char quote = is_char_kind(kind) ? '\'' : '"';
    const char* unterminated = kind == Quoted::chr    ? "unterminated character literal"
                               : kind == Quoted::byte ? "unterminated byte literal"
                                                      : "unterminated string literal";
    std::size_t p = body;
    std::size_t count = 0;
    while (true) {
      // Also catches a backslash as the last byte: `escape` sets `p` to `end_` and leaves the
      // report to this test.
      if (p >= end_) return fail_at_end(start, unterminated);
      const char c = src_[p];
      // In `'''` the middle quote is the content, not the closer, so it passes here and is refused
      // below as needing an escape. In `''` the loop stops with `count` 0, which gives the
      // empty-literal error.
      if (c == quote && !(is_char_kind(kind) && count == 0 && at(p + 1) == '\'')) break;
      if (is_char_kind(kind)) {
        if (count == 1) {
          return more_than_one(start, p, kind, unterminated);
        }
        if (c == '\n' || c == '\r' || c == '\t' || c == '\'') {
          return fail_char(p, "character must be escaped in this literal");
        }
      }
      ++count;
      if (c == '\\') {
        if (!escape(p, kind)) return false;
        continue;
      }
      if (c == '\r' && at(p + 1) != '\n') {
        return fail_char(p, "bare carriage return in string literal");
      }
      if (c == '\0' && kind == Quoted::c_str) {
        return fail_char(p, "null character in C string literal");
      }
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x80) {
        if (is_byte_kind(kind)) return fail_char(p, "non-ASCII character in byte literal");
        // Steps over the whole scalar, keeping `p` on a character boundary.
        p += char_len(p);
      } else {
        ++p;
      }
    }
    if (is_char_kind(kind) && count == 0) {
      return fail(start, p + 1,
                  kind == Quoted::chr ? "empty character literal" : "empty byte literal");
    }
    emit_literal(start, suffix_end(p + 1));
    return true;
  }

  // A character literal whose body went on past one character: either it is
  // closed later on the line, or it was never closed.
  bool more_than_one(std::size_t start, std::size_t p, Quoted kind, const char* unterminated) {
    // For `b'ab'` the search starts at the second letter, finds the quote at offset 4 and reports
    // offsets 0 to 5. Stopping at the newline keeps a quote on a later line from being taken for
    // the closer.
    for (std::size_t q = p; q < end_ && src_[q] != '\n'; ++q) {
      if (src_[q] == '\'') {
        return fail(start, q + 1,
                    kind == Quoted::chr ? "character literal may only contain one character"
                                        : "byte literal may only contain one character");
      }
    }
    return fail_char(start, unterminated);
  }

  // Checks the escape at `p` (a backslash) and steps past it.
  bool escape(std::size_t& p, Quoted kind) {
    const std::size_t from = p;
    const char e = at(p + 1);
    if (p + 1 >= end_) {
      p = end_;
      return true;  // the caller reports the unterminated literal
    }
    switch (e) {
      case 'n':
      case 'r':
      case 't':
      case '\\':
      case '\'':
      case '"':
        p += 2;
        return true;
      case '0':
        if (kind == Quoted::c_str) return fail(from, p + 2, "null character in C string literal");
        p += 2;
        return true;
      case '\n':
      case '\r':
        // Only strings may continue a line, and a CR counts only as half of CRLF. Otherwise the
        // break leads to the unknown-escape error after the switch.
        if (is_char_kind(kind) || (e == '\r' && at(p + 2) != '\n')) break;
        p += 2;  // line continuation: the whitespace after it is plain text
        return true;
      case 'x': {
        // `at` gives NUL past the end, which is no hex digit, so a truncated `\x4` fails here and
        // both reads below stay in range.
        if (!is_hex_digit(at(p + 2)) || !is_hex_digit(at(p + 3))) {
          return fail(from, p + 2, "invalid hex escape: needs two hex digits");
        }
        const int v = hex_value(src_[p + 2]) * 16 + hex_value(src_[p + 3]);
        // Strings and characters stop at `\x7f` (7 * 16 + 15 = 127), while byte and C string
        // literals go up to `\xff`.
        if (v > 0x7f && !is_byte_kind(kind) && kind != Quoted::c_str) {
          return fail(from, p + 4, "out of range hex escape");
        }
        if (v == 0 && kind == Quoted::c_str) {
          return fail(from, p + 4, "null character in C string literal");
        }
        p += 4;
        return true;
      }
      case 'u':
        return unicode_escape(p, kind);
      default:
        break;
    }
    // Sized by the character after the backslash, so the span does not end inside a multi-byte
    // one.
    return fail(from, p + 1 + char_len(p + 1), "unknown character escape");
  }

  bool unicode_escape(std::size_t& p, Quoted kind) {
    const std::size_t from = p;
    if (is_byte_kind(kind)) return fail(from, p + 2, "unicode escape in byte literal");
    std::size_t q = p + 2;
    if (at(q) != '{') return fail(from, q, "invalid unicode escape: expected `{`");
    ++q;
    if (at(q) == '_') return fail(from, q + 1, "invalid unicode escape: leading underscore");
    std::uint32_t value = 0;
    int digits = 0;
    for (;; ++q) {
      const char c = at(q);
      if (c == '}') break;
      if (c == '_') continue;
      if (!is_hex_digit(c)) {
        return fail(from, q, "invalid unicode escape: expected hex digits and `}`");
      }
      // The limit is applied before the digit is added, so `value` never exceeds 0xffffff and
      // cannot overflow.
      if (++digits > 6) return fail(from, q + 1, "invalid unicode escape: at most 6 hex digits");
      value = value * 16 + static_cast<std::uint32_t>(hex_value(c));
    }
    ++q;
    if (digits == 0) return fail(from, q, "invalid unicode escape: no hex digits");
    // Surrogates and values above 0x10ffff are not Unicode scalar values, so no Rust character can
    // hold them.
    if (value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
      return fail(from, q, "out of range unicode escape");
    }
    if (value == 0 && kind == Quoted::c_str) {
      return fail(from, q, "null character in C string literal");
    }
    p = q;
    return true;
  }

  // `r#"..."#` with the `r` at `r_at` (after a `b` or `c` prefix, if any).
  bool raw_string(std::size_t start, std::size_t r_at, Quoted kind) {
    std::size_t p = r_at + 1;
    while (at(p) == '#') ++p;
    // `p` now stands after the last `#`: for `r##"` with `r_at` 0 it is 3, giving 2.
    const std::size_t hashes = p - r_at - 1;
    if (hashes > 255) return fail(start, p, "raw string delimited by more than 255 `#`");
    if (at(p) != '"') {
      if (p >= end_) return fail_at_end(start, "unterminated raw string literal");
      return fail_char(p, "invalid raw string delimiter: expected `\"` after `#`");
    }
    ++p;
    while (true) {
      if (p >= end_) return fail_at_end(start, "unterminated raw string literal");
      const char c = src_[p];
      if (c == '"') {
        // Counts at most `hashes`, so in `r"a"#` the final `#` is left over as punctuation. In
        // `r##"a"#b"##` the first inner quote finds only one `#` and stays content.
        std::size_t n = 0;
        while (n < hashes && at(p + 1 + n) == '#') ++n;
        if (n == hashes) {
          p += 1 + hashes;
          break;
        }
        p += 1 + n;
        continue;
      }
      if (c == '\r' && at(p + 1) != '\n') {
        return fail_char(p, "bare carriage return in string literal");
      }
      if (c == '\0' && kind == Quoted::c_str) {
        return fail_char(p, "null character in C string literal");
      }
      if (static_cast<unsigned char>(c) >= 0x80) {
        if (kind == Quoted::byte_str) return fail_char(p, "non-ASCII character in byte literal");
        p += char_len(p);
      } else {
        ++p;
      }
    }
    emit_literal(start, suffix_end(p));
    return true;
  }

  bool number() {
    const std::size_t start = pos_;
    std::size_t p = start + 1;
    int base = 10;
    // Advances `p` over digits and underscores and tells whether a real digit was among them;
    // `0x_` has none and is refused.
    auto eat_digits = [&](bool hex) {
      bool any = false;
      for (char c = at(p); c == '_' || (hex ? is_hex_digit(c) : is_ascii_digit(c)); c = at(++p)) {
        any |= c != '_';
      }
      return any;
    };
    // Only lowercase prefixes count: `0X1` is read as the decimal `0` with the suffix `X1`.
    if (src_[start] == '0' && (at(p) == 'x' || at(p) == 'o' || at(p) == 'b')) {
      const char b = at(p);
      base = b == 'x' ? 16 : b == 'o' ? 8 : 2;
      ++p;
      const std::size_t digits_from = p;
      if (!eat_digits(base == 16)) {
        return fail(start, suffix_end(p), "no valid digits found for number");
      }
      // Octal and binary digits were scanned as decimal ones so that a bad digit is reported where
      // it stands: `0b12` fails at the `2` instead of splitting into two tokens.
      for (std::size_t q = digits_from; q < p; ++q) {
        if (base != 16 && src_[q] != '_' && src_[q] - '0' >= base) {
          return fail_char(q, "invalid digit for a base " + std::to_string(base) + " literal");
        }
      }
    } else {
      eat_digits(false);
    }
    bool is_float = false;
    bool empty_exponent = false;
    auto exponent = [&] {
      // Entered with `p` on the `e`. A sign is optional but a digit is not, so `1e+` and `1e_`
      // both leave `empty_exponent` set.
      ++p;
      if (at(p) == '+' || at(p) == '-') ++p;
      empty_exponent = !eat_digits(false);
    };
    const char c = at(p);
    // `1..2`, `1.max(2)` and `1.0.foo` leave the `.` to be a punctuation.
    if (c == '.' && at(p + 1) != '.' && !ident_start_at(p + 1)) {
      is_float = true;
      ++p;
      // An exponent after a point needs a fraction digit first; `1.e5` never gets here, because
      // its `e` looks like a field name and the literal ends at `1`.
      if (is_ascii_digit(at(p))) {
        eat_digits(false);
        if (at(p) == 'e' || at(p) == 'E') exponent();
      }
    } else if ((c == 'e' || c == 'E') && base != 16) {
      // Hexadecimal is left out because `e` is one of its digits. `0b1e3` does come this way and
      // is then refused as a binary float.
      is_float = true;
      exponent();
    }
    // Whatever identifier follows becomes the suffix, known or not, and error spans include it:
    // `1em` is reported over all three characters.
    const std::size_t stop = suffix_end(p);
    if (empty_exponent) return fail(start, stop, "expected at least one digit in exponent");
    if (is_float && base != 10) {
      return fail(start, stop,
                  std::string(base == 16  ? "hexadecimal"
                              : base == 8 ? "octal"
                                          : "binary") +
                      " float literal is not supported");
    }
    emit_literal(start, stop);
    return true;
  }

  // A view, so the source text must outlive the lexer.
  std::string_view src_;
  SourceMap& map_;
  std::size_t base_ = 0;  // past a byte order mark
  std::size_t end_ = 0;   // end of the valid UTF-8 prefix
  std::size_t pos_ = 0;
  // `loc_` is the line and column of this offset; the two change together in `locate`.
  std::size_t loc_off_ = 0;
  Location loc_{1, 1};
  TokenStream ts_;
  std::vector<Open> open_;
  // Scratch space shared by `ident`, `doc` and `emit_literal`. Each overwrites it, so its content
  // must be used up before another of them runs.
  std::string buf_;
  std::optional<Error> error_;
};

}  // namespace

// Spans recorded before a failure stay in `spans`, and the error's own span is added after them.
Result<TokenStream> lex(std::string_view source, SourceMap& spans) {
  return Lexer(source, spans).run();
}

}  // namespace quarn_repr
