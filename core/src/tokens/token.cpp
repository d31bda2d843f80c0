#include "tokens/token.hpp"

#include "tokens/literal.hpp"

namespace quarn_repr {

std::uint32_t TokenStream::store(Str text) {
  const auto offset = static_cast<std::uint32_t>(pool_.size());
  pool_.append(text);
  return offset;
}

void TokenStream::ident(Str text, SpanId span, bool raw) { ident(keep(text), span, raw); }

Text TokenStream::keep(Str text) {
  Text kept;
  kept.len = static_cast<std::uint32_t>(text.size());
  kept.offset = store(text);
  return kept;
}

Text TokenStream::keep(Str first, Str second) {
  Text kept;
  kept.len = static_cast<std::uint32_t>(first.size() + second.size());
  kept.offset = store(first);
  store(second);
  return kept;
}

void TokenStream::ident(Text text, SpanId span, bool raw) {
  Token t;
  t.kind = Kind::ident;
  t.raw = raw;
  t.span = span;
  t.text = text.offset;
  t.len = text.len;
  tokens_.push_back(t);
}

void TokenStream::punct(char ch, Spacing spacing, SpanId span) {
  Token t;
  t.kind = Kind::punct;
  t.ch = ch;
  t.spacing = spacing;
  t.span = span;
  tokens_.push_back(t);
}

void TokenStream::op(const char (&two)[3], SpanId span) {
  punct(two[0], Spacing::joint, span);
  punct(two[1], Spacing::alone, span);
}

void TokenStream::literal(Str source_text, SpanId span) {
  Token t;
  t.kind = Kind::literal;
  t.span = span;
  t.text = store(source_text);
  t.len = static_cast<std::uint32_t>(source_text.size());
  tokens_.push_back(t);
}

void TokenStream::string_literal(Str value, SpanId span) {
  // Text of this stream (ts.string_literal(ts.text(i))) would move under
  // the appends below: escape a copy of it.
  if (!value.empty() && pool_.holds(value.data())) {
    const String copy = value;
    if (copy.size() == value.size()) string_literal(copy, span);
    return;
  }
  Token t;
  t.kind = Kind::literal;
  t.span = span;
  t.text = static_cast<std::uint32_t>(pool_.size());
  pool_.push_back('"');
  escape_string_body(value, pool_);
  pool_.push_back('"');
  t.len = static_cast<std::uint32_t>(pool_.size() - t.text);
  tokens_.push_back(t);
}

void TokenStream::begin_group(Delim delim, SpanId open) {
  Token t;
  t.kind = Kind::group;
  t.delim = delim;
  t.open = open;
  const auto g = static_cast<std::uint32_t>(tokens_.size());
  // Open only once stored, as end_group writes to it; stored only when
  // open, as a group that is never ended links nowhere. Out of memory leaves
  // the stream incomplete but every index in it in range.
  if (tokens_.push_back(t) && !open_.push_back(g)) tokens_.pop_back();
}

void TokenStream::end_group(SpanId close, SpanId whole) {
  if (open_.empty()) return;  // unbalanced use; balanced() reports it
  const std::uint32_t g = open_.back();
  open_.pop_back();
  const auto e = static_cast<std::uint32_t>(tokens_.size());
  Token t;
  t.kind = Kind::end;
  t.delim = tokens_[g].delim;
  t.span = close;
  t.link = g;
  if (!tokens_.push_back(t)) {
    // Out of memory: the group goes whole, as its link would point past the
    // end.
    tokens_.resize(g);
    return;
  }
  tokens_[g].link = e;
  tokens_[g].span = whole;
}

void TokenStream::reserve(std::size_t tokens, std::size_t text_bytes) {
  tokens_.reserve(tokens);
  pool_.reserve(text_bytes);
}

}  // namespace quarn_repr
