// A cheaply copied position in a flattened token stream. The cursor sees
// invisible (none-delimited) groups as if they were not there: it steps into
// them and out of them on its own, as the compiler's `macro_rules!` fragments
// (`$t:ty`, `$e:expr`) must read like hand-written tokens.
#pragma once

#include <cstdint>

#include "base/str.hpp"
#include "tokens/span.hpp"
#include "tokens/token.hpp"

namespace quarn_repr {

class Cursor {
 public:
  Cursor() = default;
  // A cursor over the whole stream; `eof_span` is reported when input ends.
  explicit Cursor(const TokenStream& ts, SpanId eof_span = call_site)
      : ts_(&ts), pos_(0), scope_(static_cast<std::uint32_t>(ts.size())), eof_span_(eof_span) {
    skip_invisible();
  }
  // A cursor over tokens [pos, scope) where `scope` is the index of an end
  // entry or the stream's size.
  Cursor(const TokenStream& ts, std::uint32_t pos, std::uint32_t scope, SpanId eof_span)
      : ts_(&ts), pos_(pos), scope_(scope), eof_span_(eof_span) {
    skip_invisible();
  }

  bool eof() const { return pos_ >= scope_; }
  const Token* get() const { return eof() ? nullptr : &(*ts_)[pos_]; }
  const TokenStream& stream() const { return *ts_; }
  std::uint32_t index() const { return pos_; }
  std::uint32_t scope() const { return scope_; }
  SpanId eof_span() const { return eof_span_; }

  // The location of the current token tree (a group's whole span), or the
  // end-of-input location at the end.
  SpanId span() const { return eof() ? eof_span_ : (*ts_)[pos_].span; }

  // The cursor after the current token tree (a group is skipped whole).
  Cursor next() const {
    Cursor c = *this;
    c.bump();
    return c;
  }
  void bump() {
    if (eof()) return;
    const Token& t = (*ts_)[pos_];
    pos_ = t.kind == Kind::group ? t.link + 1 : pos_ + 1;
    skip_invisible();
  }

  // Inside the current (visible) group; its end-of-input location is the
  // span of the closing delimiter. Only valid when get() is a group.
  Cursor enter() const {
    const Token& t = (*ts_)[pos_];
    return Cursor(*ts_, pos_ + 1, t.link, ts_->close_span(t));
  }

  // Convenience tests on the current token.
  bool is_punct(char ch) const {
    const Token* t = get();
    return t && t->kind == Kind::punct && t->ch == ch;
  }
  bool is_joint_punct(char ch) const {
    const Token* t = get();
    return t && t->kind == Kind::punct && t->ch == ch && t->spacing == Spacing::joint;
  }
  bool is_group(Delim d) const {
    const Token* t = get();
    return t && t->kind == Kind::group && t->delim == d;
  }
  // True for an identifier (not raw) with exactly this text: keywords.
  bool is_keyword(Str word) const {
    const Token* t = get();
    return t && t->kind == Kind::ident && !t->raw && ts_->text(*t) == word;
  }
  bool is_ident() const {
    const Token* t = get();
    return t && t->kind == Kind::ident;
  }

  friend bool operator==(const Cursor& a, const Cursor& b) {
    return a.ts_ == b.ts_ && a.pos_ == b.pos_ && a.scope_ == b.scope_;
  }

 private:
  // Enter invisible groups and leave them at their end, but never leave the
  // cursor's own scope.
  void skip_invisible() {
    while (pos_ < scope_) {
      const Token& t = (*ts_)[pos_];
      if (t.kind == Kind::end || (t.kind == Kind::group && t.delim == Delim::none)) {
        ++pos_;
      } else {
        break;
      }
    }
  }

  const TokenStream* ts_ = nullptr;
  std::uint32_t pos_ = 0;
  std::uint32_t scope_ = 0;
  SpanId eof_span_ = call_site;
};

}  // namespace quarn_repr
