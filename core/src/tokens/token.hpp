// The token-tree model: token trees flattened into one array. A group entry
// records the index of its matching `end` entry, and the `end` entry records
// the index of its group, so a whole group is skipped in O(1) and a reader
// never needs heap nodes or recursion to walk the stream.
#pragma once

#include <cstdint>

#include "base/str.hpp"
#include "base/string.hpp"
#include "base/vec.hpp"
#include "base/view.hpp"
#include "tokens/span.hpp"

namespace quarn_repr {

enum class Kind : std::uint8_t { ident, punct, literal, group, end };
enum class Delim : std::uint8_t { paren, brace, bracket, none };
enum class Spacing : std::uint8_t { alone, joint };

// 16 bytes: the answer for a large enum runs to millions of entries, and
// every byte of them is memory the kernel hands over fresh. Fields that only
// some kinds use share storage; a group's closing span lives on its `end`.
struct Token {
  Token() : spacing(Spacing::alone), raw(false) {}

  Kind kind = Kind::end;
  Delim delim = Delim::none;  // group and end
  char ch = 0;                // punct: the ASCII character
  Spacing spacing : 1;        // punct
  bool raw : 1;               // ident: written `r#name`
  SpanId span = call_site;    // whole span (for a group: open..close; end: close)
  union {
    std::uint32_t text = 0;  // ident/literal: offset into the text pool
    SpanId open;             // group: span of the opening delimiter
  };
  union {
    std::uint32_t len = 0;  // ident/literal: text length in bytes
    std::uint32_t link;     // group: index of its end; end: of its group
  };
};

static_assert(sizeof(Token) == 16, "Token stays four words");

// An index that refers to no token.
inline constexpr std::uint32_t no_index = 0xffffffffu;

// Identifier text stored once in a stream's pool, for a name that a
// generator writes many times.
struct Text {
  std::uint32_t offset = 0;
  std::uint32_t len = 0;
};

class TokenStream {
 public:
  // --- building -----------------------------------------------------------
  // Identifier text is stored without the `r#` prefix; `raw` records it.
  void ident(Str text, SpanId span = call_site, bool raw = false);
  // Stores `text` without a token; ident(Text) then writes it again and again.
  Text keep(Str text);
  // `first` then `second`, stored as one text: a name made of two parts.
  Text keep(Str first, Str second);
  void ident(Text text, SpanId span = call_site, bool raw = false);
  void punct(char ch, Spacing spacing = Spacing::alone, SpanId span = call_site);
  // A two-character operator (`::`, `->`, `=>`): joint first, alone second.
  void op(const char (&two)[3], SpanId span = call_site);
  void literal(Str source_text, SpanId span = call_site);
  // A string literal token whose value is `value`, escaped as Rust source
  // (escape_string_body in tokens/literal.hpp).
  void string_literal(Str value, SpanId span = call_site);
  // Groups: begin, append the contents, end. Groups nest.
  void begin_group(Delim delim, SpanId open = call_site);
  void end_group(SpanId close = call_site, SpanId whole = call_site);
  // Appends a finished identifier or punctuation token, its text (if any)
  // already in the pool: the fixed words of a generator's templates.
  void push(const Token& t) { tokens_.push_back(t); }
  void reserve(std::size_t tokens, std::size_t text_bytes);

  // True when every begun group has been ended.
  bool balanced() const { return open_.empty(); }

  // --- reading ------------------------------------------------------------
  View<const Token> tokens() const { return tokens_; }
  std::size_t size() const { return tokens_.size(); }
  bool empty() const { return tokens_.empty(); }
  const Token& operator[](std::uint32_t i) const { return tokens_[i]; }
  Str text(const Token& t) const { return Str(pool_).substr(t.text, t.len); }
  Str text(std::uint32_t i) const { return text(tokens_[i]); }
  // The span of a group's closing delimiter, kept on its end entry.
  SpanId close_span(const Token& group) const { return tokens_[group.link].span; }

 private:
  std::uint32_t store(Str text);

  Vec<Token> tokens_;
  String pool_;
  Vec<std::uint32_t> open_;
};

}  // namespace quarn_repr
