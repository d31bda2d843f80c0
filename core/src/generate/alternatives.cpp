#include "generate/alternatives.hpp"

#include "analysis/alternatives.hpp"

namespace quarn_repr::alternatives {

namespace {

// Tokens of one pattern and of one check arm, at most, beside the message.
constexpr std::size_t pattern_entries = 8;
constexpr std::size_t check_entries = 16;

// Alternatives [begin, end) of `input` belong to variant `v`; `next` walks
// them in step with the variants.
struct Walk {
  const Input& input;
  std::size_t at = 0;

  // The alternatives of variant `v`, which must come after the last asked.
  void of(std::size_t v, std::size_t& begin, std::size_t& end) {
    const Vec<Alternative>& all = input.alternatives;
    while (at < all.size() && all[at].variant < v) ++at;
    begin = at;
    while (at < all.size() && all[at].variant == v) ++at;
    end = at;
  }
};

void copy_bound(TokenStream& ts, const TokenStream& in, std::uint32_t first,
                std::uint32_t literal) {
  if (first != literal) ts.punct('-', Spacing::alone, in[first].span);
  ts.literal(in.text(literal), in[literal].span);
}

// One alternative as a pattern, from the input's tokens.
void pattern(TokenStream& ts, const TokenStream& in, const Alternative& a) {
  copy_bound(ts, in, a.first, a.start);
  if (!a.is_range()) return;
  const SpanId op = in[a.op].span;
  ts.punct('.', Spacing::joint, op);
  ts.punct('.', Spacing::joint, op);
  ts.punct('=', Spacing::alone, op);
  if (!a.half_open) {
    copy_bound(ts, in, a.end_first, a.end);
    return;
  }
  // b - 1, with b's suffix, where b stands.
  const SpanId at = in[a.end].span;
  IntValue magnitude = a.high;
  magnitude.negative = false;
  String text;
  append_decimal(magnitude, text);
  IntValue end;
  Str suffix;
  read_integer(in.text(a.end), Str(), end, suffix);
  append(text, suffix);
  if (a.high.negative) ts.punct('-', Spacing::alone, at);
  ts.literal(text, at);
}

void append_value(const IntValue& v, String& out) { append_decimal(v, out); }

// `v` as a literal without a suffix (`-` and the magnitude when negative).
void value(TokenStream& ts, const IntValue& v, SpanId span) {
  IntValue magnitude = v;
  magnitude.negative = false;
  String text;
  append_decimal(magnitude, text);
  if (v.negative) ts.punct('-', Spacing::alone, span);
  ts.literal(text, span);
}

// The values of `a` inside the repr's (when it is a primitive's), as a
// pattern of computed literals at the alternative; false for none. The
// compiler refuses a literal outside the repr at the match's arm already.
bool check_pattern(TokenStream& ts, const Input& input, const Alternative& a) {
  const TokenStream& in = *input.tokens;
  IntValue low = a.low;
  IntValue high = a.high;
  IntValue min;
  IntValue max;
  if (repr_range(input.repr.text, min, max)) {
    if (compare(high, min) < 0 || compare(low, max) > 0) return false;
    if (compare(low, min) < 0) low = min;
    if (compare(high, max) > 0) high = max;
  }
  value(ts, low, in[a.first].span);
  if (!a.is_range()) return true;
  const SpanId op = in[a.op].span;
  ts.punct('.', Spacing::joint, op);
  ts.punct('.', Spacing::joint, op);
  ts.punct('=', Spacing::alone, op);
  value(ts, high, in[a.end].span);
  return true;
}

// `PATTERN => core::panic!("MESSAGE"),` with every token but the `=>` and
// the comma at the alternative, so that the compiler reports the panic
// there; nothing for an alternative outside the repr.
void check_arm(TokenStream& ts, const Input& input, const Alternative& a, const Ident& of) {
  const TokenStream& in = *input.tokens;
  if (!check_pattern(ts, input, a)) return;
  ts.op("=>");
  const SpanId start = in[a.first].span;
  const SpanId end = in[a.is_range() ? a.end : a.start].span;
  String message;
  append(message, "alternative `");
  append_source(in, a, message);
  append(message, "` of ");
  append_name(input.variants[a.variant].ident, message);
  append(message, a.is_range() ? " holds the discriminant of " : " equals the discriminant of ");
  append_name(of, message);
  ts.ident("core", start);
  ts.punct(':', Spacing::joint, start);
  ts.punct(':', Spacing::alone, start);
  ts.ident("panic", start);
  ts.punct('!', Spacing::alone, start);
  ts.begin_group(Delim::paren, start);
  ts.string_literal(message, end);
  ts.end_group(end, end);
  ts.punct(',');
}

}  // namespace

std::size_t entries(const Input& input) {
  const std::size_t m = input.alternatives.size();
  if (m == 0) return 0;
  const std::size_t n = input.variants.size();
  return m * (pattern_entries + 1) + n * (m * check_entries + 24);
}

std::size_t text_bytes(const Input& input) {
  const std::size_t m = input.alternatives.size();
  if (m == 0) return 0;
  // Each check's message names two variants and the alternative; the
  // patterns' literals; the mismatch message's text.
  std::size_t names = 0;
  for (const Variant& v : input.variants) names += v.ident.text.size();
  return input.variants.size() * m * 160 + 2 * names * m + m * 96;
}

void arms(TokenStream& ts, const Input& input, const tpl::Bound& each, tpl::Fill* fills,
          std::size_t variant, std::size_t patterns) {
  if (input.alternatives.empty()) return;
  Walk walk{input};
  for (std::size_t v = 0; v < input.variants.size(); ++v) {
    std::size_t begin = 0;
    std::size_t end = 0;
    walk.of(v, begin, end);
    if (begin == end) continue;
    const auto all = [&](TokenStream& out) {
      for (std::size_t k = begin; k < end; ++k) {
        if (k != begin) out.punct('|');
        pattern(out, *input.tokens, input.alternatives[k]);
      }
    };
    fills[variant].set(emit::keep(ts, input.variants[v].ident));
    fills[patterns] = tpl::Fill::splice(all);
    each.replay(ts, fills);
  }
}

void checks(TokenStream& ts, const Input& input, const tpl::Fill& disc, Str prefix) {
  if (input.alternatives.empty()) return;
  for (std::size_t c = 0; c < input.variants.size(); ++c) {
    const Variant& checked = input.variants[c];
    if (checked.holds) continue;
    bool any = false;
    for (const Alternative& a : input.alternatives) any = any || a.variant != c;
    if (!any) continue;
    // const _: () = match #disc::#constant { ARMS _ => {} };
    ts.ident("const");
    ts.ident("_");
    ts.punct(':');
    ts.begin_group(Delim::paren);
    ts.end_group();
    ts.punct('=');
    ts.ident("match");
    ts.push(disc.token);
    ts.op("::");
    const emit::Name name = emit::constant(ts, prefix, checked.ident);
    ts.ident(name.text, name.span, name.raw);
    ts.begin_group(Delim::brace);
    for (const Alternative& a : input.alternatives) {
      if (a.variant != c) check_arm(ts, input, a, checked.ident);
    }
    ts.ident("_");
    ts.op("=>");
    ts.begin_group(Delim::brace);
    ts.end_group();
    ts.end_group();
    ts.punct(';');
  }
}

String mismatch_message(const Input& input) {
  const std::size_t count = input.variants.size() + input.alternatives.size();
  String message =
      count == 2 ? "invalid value: {}, expected " : "invalid value: {}, expected one of: ";
  std::size_t written = 0;
  const auto separate = [&] {
    if (written++ == 0) return;
    append(message, count == 2 ? " or " : ", ");
  };
  Walk walk{input};
  for (std::size_t v = 0; v < input.variants.size(); ++v) {
    separate();
    append(message, "{}");
    std::size_t begin = 0;
    std::size_t end = 0;
    walk.of(v, begin, end);
    for (std::size_t k = begin; k < end; ++k) {
      const Alternative& a = input.alternatives[k];
      separate();
      append_value(a.low, message);
      if (a.is_range()) {
        append(message, "..=");
        append_value(a.high, message);
      }
    }
  }
  return message;
}

void listed(TokenStream& ts, const Input& input, const tpl::Bound& each, tpl::Fill* fills,
            const tpl::Naming& names, std::size_t more) {
  Walk walk{input};
  String text;
  for (std::size_t v = 0; v < input.variants.size(); ++v) {
    std::size_t begin = 0;
    std::size_t end = 0;
    walk.of(v, begin, end);
    text.clear();
    for (std::size_t k = begin; k < end; ++k) {
      const Alternative& a = input.alternatives[k];
      append(text, ", ");
      append_value(a.low, text);
      if (a.is_range()) {
        append(text, "..=");
        append_value(a.high, text);
      }
    }
    names.fill(ts, input.variants[v].ident, fills);
    fills[more] = tpl::Fill::string(text);
    each.replay(ts, fills);
  }
}

}  // namespace quarn_repr::alternatives
