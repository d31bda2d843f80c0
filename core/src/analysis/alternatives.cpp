/*
 * Reads the integer alternatives given for variants, computes their exact values and refuses
 * overlaps. read_alternatives checks the form of one list and records token indices in Input;
 * check_alternatives then works on the collected list, fills in each low and high bound, and sorts
 * by them to find overlaps. Values are a sign and a magnitude of four 32-bit limbs, lowest first,
 * which covers both u128 and i128. Zero is kept non-negative throughout, because compare looks at
 * the signs first.
 */
#include "analysis/alternatives.hpp"

#include "analysis/parse.hpp"
#include "syntax/expect.hpp"
#include "syntax/syntax.hpp"

namespace quarn_repr {

namespace {

// v = v * factor + addend; false when the result needs more than 128 bits.
bool multiply_add(IntValue& v, std::uint32_t factor, std::uint32_t addend) {
  // The addend enters as the first carry. A limb times a factor plus a carry is below 2^64, so x
  // cannot overflow.
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : v.limbs) {
    const std::uint64_t x = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(x);
    carry = x >> 32;
  }
  // A carry left after the top limb means the value did not fit; v then holds only its low 128
  // bits.
  return carry == 0;
}

// The carry moves on only while a limb wraps to 0: 0xffffffff becomes 0 with 1 in the next limb.
void increment(IntValue& v) {
  for (std::uint32_t& limb : v.limbs) {
    if (++limb != 0) return;
  }
}

// The magnitude must not be zero.
void decrement(IntValue& v) {
  // Tests the limb's old value: a limb that was 0 wraps to 0xffffffff and borrows from the next,
  // so 2^32 becomes 0xffffffff.
  for (std::uint32_t& limb : v.limbs) {
    if (limb-- != 0) return;
  }
}

// The highest limb that differs decides. Signs are ignored here; compare applies them.
int compare_magnitude(const IntValue& a, const IntValue& b) {
  for (int i = 3; i >= 0; --i) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

// Divides the magnitude by `d` in place; returns the remainder.
std::uint32_t divide_small(IntValue& v, std::uint32_t d) {
  // Long division from the top limb down. The remainder stays below d, so each quotient fits a
  // limb: 2^32 by 10 gives 0 rest 1 in the second limb, then 429496729 rest 6 in the lowest.
  std::uint64_t rest = 0;
  for (int i = 3; i >= 0; --i) {
    const std::uint64_t x = (rest << 32) | v.limbs[i];
    v.limbs[i] = static_cast<std::uint32_t>(x / d);
    rest = x % d;
  }
  return static_cast<std::uint32_t>(rest);
}

// 2^bits - 1, for 1 <= bits <= 128.
IntValue all_ones(unsigned bits) {
  // For 63 bits the lowest limb is full, the next is 0x7fffffff and the others stay 0. The partial
  // shift is by 1 to 31, never by a full 32.
  IntValue v;
  for (unsigned i = 0; i < 4; ++i) {
    if (bits >= 32 * (i + 1)) {
      v.limbs[i] = 0xffffffffu;
    } else if (bits > 32 * i) {
      v.limbs[i] = (1u << (bits - 32 * i)) - 1;
    }
  }
  return v;
}

// Accepts hex letters whatever the base; read_integer decides whether they count.
int digit_of(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_ident_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A bound: `-`? and a literal. `first` is the `-` when there is one.
Status read_bound(Cursor& c, std::uint32_t& first, std::uint32_t& literal) {
  // Without a sign, `first` and `literal` end up equal; bound_value and append_source recognise a
  // `-` by their being different.
  first = c.index();
  if (c.is_punct('-')) {
    // Looks past the sign before moving, so that a missing literal is reported at the token after
    // the `-`.
    const Cursor after = c.next();
    const Token* t = after.get();
    if (t == nullptr || t->kind != Kind::literal) return expected(after, "integer literal");
    c.bump();
  }
  const Token* t = c.get();
  if (t == nullptr || t->kind != Kind::literal) return expected(c, "integer literal");
  literal = c.index();
  c.bump();
  return Ok{};
}

SpanId last_span(const TokenStream& ts, const Alternative& a) {
  return ts[a.is_range() ? a.end : a.start].span;
}

// The value of the bound at `first`..`literal`, or the error at it.
Status bound_value(const TokenStream& ts, std::uint32_t first, std::uint32_t literal, Str repr,
                   IntValue& value) {
  const Str text = ts.text(literal);
  const bool negated = first != literal;
  IntValue read;
  Str suffix;
  LiteralRead outcome = read_integer(text, repr, read, suffix);
  // A sign can be a token of its own or part of the literal's text, which read_integer accepts.
  // Both together would be a double negation, so that is refused.
  if (negated && text.size() != 0 && text[0] == '-') outcome = LiteralRead::not_integer;
  const SpanId start = ts[first].span;
  const SpanId end = ts[literal].span;
  switch (outcome) {
    case LiteralRead::ok:
      break;
    case LiteralRead::not_integer: {
      const Str message = "expected integer literal";
      return failure(start, end, &message, 1);
    }
    case LiteralRead::too_large: {
      const Str message = "integer literal is too large";
      return failure(start, end, &message, 1);
    }
    // Points at the literal alone, since a sign in front has no part in a suffix error.
    case LiteralRead::wrong_suffix: {
      const Str message[] = {"the suffix `", suffix, "` is not the repr type `", repr, "`"};
      return failure(end, end, message, 5);
    }
  }
  // Keeps `-0` equal to `0`; with the sign set, compare would place it below zero.
  if (negated && !read.is_zero()) read.negative = true;
  value = read;
  return Ok{};
}

// Indices of `input.alternatives` by low bound, ties in declaration order:
// a merge sort, stable, in O(n log n) for any list a macro writes.
bool sorted_by_low(const Vec<Alternative>& all, Vec<std::uint32_t>& order) {
  const std::size_t n = all.size();
  Vec<std::uint32_t> scratch;
  // Both arrays get their full size up front, so the merging itself cannot run out of memory.
  if (!order.resize(n) || !scratch.resize(n)) return false;
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
  // Works bottom-up without recursion: with 5 entries, runs of 1, 2 and 4 are merged in turn.
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      // Clamping to n handles the tail: when no second run is left, mid equals hi and the first
      // run is copied unchanged.
      const std::size_t mid = lo + width < n ? lo + width : n;
      const std::size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      std::size_t a = lo;
      std::size_t b = mid;
      for (std::size_t k = lo; k < hi; ++k) {
        // The second run wins only when strictly lower, so ties keep declaration order. Testing
        // for an exhausted run first keeps the comparison inside both runs.
        const bool take_b =
            a == mid || (b < hi && compare(all[order[b]].low, all[order[a]].low) < 0);
        scratch[k] = take_b ? order[b++] : order[a++];
      }
    }
    for (std::size_t k = 0; k < n; ++k) order[k] = scratch[k];
  }
  return true;
}

}  // namespace

// Between two negatives the larger magnitude is the smaller value: for -5 and -3 the magnitudes
// give 1, so the result is -1.
int compare(const IntValue& a, const IntValue& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int m = compare_magnitude(a, b);
  return a.negative ? -m : m;
}

// Crosses zero correctly: 1 becomes 0, 0 becomes -1, and -1 becomes -2 by growing the magnitude.
IntValue minus_one(IntValue v) {
  if (v.negative) {
    increment(v);
  } else if (v.is_zero()) {
    v.negative = true;
    v.limbs[0] = 1;
  } else {
    decrement(v);
  }
  return v;
}

#if defined(_MSC_VER) && !defined(__clang__)
__declspec(noinline)
#else
__attribute__((noinline))
#endif
    void append(String& out, Str text) {
  out += text;
}

void append_name(const Ident& id, String& out) {
  append(out, "`");
  if (id.raw) append(out, "r#");
  append(out, id.text);
  append(out, "`");
}

void append_decimal(const IntValue& v, String& out) {
  // Written from the end: a sign and at most 39 digits.
  char digits[40];
  std::size_t at = sizeof digits;
  IntValue rest = v;
  // Remainders come lowest digit first, hence the filling from the end: 42 stores 2, then 4.
  // Testing after the first digit makes zero print as "0". The division consumes its operand, so
  // it runs on a copy.
  do {
    digits[--at] = static_cast<char>('0' + divide_small(rest, 10));
  } while (!rest.is_zero());
  if (v.negative) digits[--at] = '-';
  append(out, Str(digits + at, sizeof digits - at));
}

LiteralRead read_integer(Str text, Str repr, IntValue& value, Str& suffix) {
  value = IntValue();
  suffix = Str();
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return LiteralRead::not_integer;
  std::uint32_t base = 10;
  // A lone `0` has no prefix. For `0x` with nothing behind it the loop finds no digit, and the
  // text is refused below.
  if (text[i] == '0' && i + 1 < text.size()) {
    const char prefix = text[i + 1];
    base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
    if (base != 10) i += 2;
  }
  bool digits = false;
  bool fits = true;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') continue;
    const int d = digit_of(c);
    // Outside base 16 a letter ends the number, so `1e3` stops at the `e`. In base 16 it is a
    // digit, so `0x1f32` is 7986 and not a float with a suffix.
    if (d < 0 || d >= (base == 16 ? 16 : 10)) break;
    // `0b2`, `0o9`: the compiler's lexer refuses these.
    if (static_cast<std::uint32_t>(d) >= base) return LiteralRead::not_integer;
    // The call comes before `&& fits` so that it runs for each digit, and one overflow stays
    // recorded. The scan goes on after it, because a suffix still has to be found.
    fits = multiply_add(value, base, static_cast<std::uint32_t>(d)) && fits;
    digits = true;
  }
  if (!digits) return LiteralRead::not_integer;
  const Str rest = text.substr(i);
  if (!rest.empty()) {
    // `1.5`, `1e3`, `2f32` are floats; any other suffix must name the repr.
    if (base == 10 && (rest[0] == '.' || rest[0] == 'e' || rest[0] == 'E')) {
      return LiteralRead::not_integer;
    }
    if (rest == "f32" || rest == "f64" || rest[0] == '.') return LiteralRead::not_integer;
    for (const char c : rest) {
      if (!is_ident_char(c)) return LiteralRead::not_integer;
    }
    suffix = rest;
    // The match is exact: with repr u8, `5u8` passes and `5u16` does not. This comes before the
    // size check, so a literal wrong in both ways is reported for its suffix.
    if (rest != repr) return LiteralRead::wrong_suffix;
  }
  if (!fits) return LiteralRead::too_large;
  value.negative = negative && !value.is_zero();
  return LiteralRead::ok;
}

// Returns false for a name that is not a fixed list of integer types, and then leaves min and max
// untouched.
bool repr_range(Str repr, IntValue& min, IntValue& max) {
  if (repr.size() < 2 || (repr[0] != 'u' && repr[0] != 'i')) return false;
  const Str width = repr.substr(1);
  // `usize` and `isize` are treated as 64 bits wide.
  const unsigned bits = width == "8"      ? 8
                        : width == "16"   ? 16
                        : width == "32"   ? 32
                        : width == "64"   ? 64
                        : width == "128"  ? 128
                        : width == "size" ? 64
                                          : 0;
  if (bits == 0) return false;
  if (repr[0] == 'u') {
    min = IntValue();
    max = all_ones(bits);
  } else {
    // For i8, max is 127; adding one to that magnitude and setting the sign gives -128.
    max = all_ones(bits - 1);
    min = max;
    increment(min);
    min.negative = true;
  }
  return true;
}

// Copies the literals as written rather than their values, so a message shows `0x10..=0x1F` and
// not `16..=31`.
void append_source(const TokenStream& ts, const Alternative& a, String& out) {
  if (a.first != a.start) append(out, "-");
  append(out, ts.text(a.start));
  if (!a.is_range()) return;
  append(out, a.half_open ? ".." : "..=");
  if (a.end_first != a.end) append(out, "-");
  append(out, ts.text(a.end));
}

Status read_alternatives(const TokenStream& ts, const MetaItem& item, std::uint32_t variant,
                         bool again, Input& input) {
  const SpanId word = ts[item.path.first].span;
  if (item.shape != MetaShape::name_value || ts[item.value].kind != Kind::group) {
    const SpanId end = item.shape == MetaShape::name_value ? ts[item.value].span : word;
    const Str message = "expected `alternatives = [..]`, a list of integer literals and ranges";
    return failure(word, end, &message, 1);
  }
  if (again) return failure(word, "`alternatives` given twice for this variant");
  const Token& group = ts[item.value];
  // Limits the cursor to the tokens between the brackets.
  Cursor c(ts, item.value + 1, group.link, ts.close_span(group));
  // An empty list adds nothing and is accepted. So is a trailing comma: once it is consumed, the
  // loop ends here.
  while (!c.eof()) {
    Alternative a;
    a.variant = variant;
    QUARN_TRY(read_bound(c, a.first, a.start));
    // A range operator arrives as single punctuation tokens, so `..` needs the first dot joined to
    // the second, and `..=` needs the second joined to the `=` as well.
    if (c.is_joint_punct('.') && c.next().is_punct('.')) {
      a.op = c.index();
      const Cursor second = c.next();
      a.half_open = !(second.is_joint_punct('.') && second.next().is_punct('='));
      c.bump();
      c.bump();
      if (!a.half_open) c.bump();
      QUARN_TRY(read_bound(c, a.end_first, a.end));
    }
    if (!input.alternatives.push_back(a)) return failure(word, "out of memory");
    if (c.eof()) break;
    if (!c.is_punct(',')) return expected(c, "`,`");
    c.bump();
  }
  return Ok{};
}

Status check_alternatives(const TokenStream& ts, Input& input) {
  const Str repr = input.repr.text;
  IntValue min;
  IntValue max;
  // For an unknown repr, the range checks and the clipping below are skipped and values are
  // compared as they stand.
  const bool known = repr_range(repr, min, max);
  for (Alternative& a : input.alternatives) {
    QUARN_TRY(bound_value(ts, a.first, a.start, repr, a.low));
    if (!a.is_range()) {
      a.high = a.low;
      continue;
    }
    IntValue end;
    QUARN_TRY(bound_value(ts, a.end_first, a.end, repr, end));
    // The compiler sees b - 1, not b: b's own range is checked here.
    if (a.half_open && known && (compare(end, min) < 0 || compare(end, max) > 0)) {
      const Str message[] = {"literal out of range for `", repr, "`"};
      return failure(ts[a.end_first].span, ts[a.end].span, message, 3);
    }
    a.high = a.half_open ? minus_one(end) : end;
    // Catches reversed ranges and empty ones: `5..5` has low 5 and high 4.
    if (compare(a.low, a.high) > 0) {
      String range;
      append_source(ts, a, range);
      const Str message[] = {"the range `", range, "` holds no value"};
      return failure(ts[a.first].span, ts[a.end].span, message, 3);
    }
  }

  // Has to follow the loop above, which fills in the bounds that the sort compares.
  Vec<std::uint32_t> order;
  if (!sorted_by_low(input.alternatives, order)) return failure(call_site, "out of memory");
  // Values outside the repr are the compiler's to refuse, at the literal:
  // only what lies inside counts for overlaps.
  const auto outside = [&](const Alternative& a) {
    return known && (compare(a.high, min) < 0 || compare(a.low, max) > 0);
  };
  // Clips to the repr: for u8, `250..=300` counts as 250 to 255. Clipping cannot disturb the
  // sorted order of the low bounds.
  const auto low = [&](const Alternative& a) {
    return known && compare(a.low, min) < 0 ? min : a.low;
  };
  const auto high = [&](const Alternative& a) {
    return known && compare(a.high, max) > 0 ? max : a.high;
  };
  // Sorted by low bound, the alternatives before `limit` hold an overlap
  // exactly when one starts at or before the furthest reach so far.
  const auto overlap_before = [&](std::uint32_t limit) {
    // The index of the alternative with the highest end so far. Comparing with the previous one
    // alone would miss overlaps: after `0..=9` and `2`, the 5 must still be tested against 9.
    std::uint32_t reach = no_index;
    for (const std::uint32_t k : order) {
      const Alternative& a = input.alternatives[k];
      // Skipping by index lets one sorted order serve every prefix of the declaration order.
      if (k >= limit || outside(a)) continue;
      if (reach != no_index && compare(low(a), high(input.alternatives[reach])) <= 0) return true;
      if (reach == no_index || compare(high(a), high(input.alternatives[reach])) > 0) reach = k;
    }
    return false;
  };
  const auto n = static_cast<std::uint32_t>(input.alternatives.size());
  if (!overlap_before(n)) return Ok{};
  // The error is at the first alternative that overlaps an earlier one: the
  // shortest prefix that holds an overlap ends with it.
  std::uint32_t clean = 1;  // a prefix this long holds none
  std::uint32_t overlapping = n;
  // Bisection works because a longer prefix keeps the overlaps of a shorter one. With 8
  // alternatives and the first overlap at the fifth, the prefixes tried are 4, 6 and 5, and it
  // ends with clean 4 and overlapping 5.
  while (overlapping - clean > 1) {
    const std::uint32_t mid = clean + (overlapping - clean) / 2;
    if (overlap_before(mid)) {
      overlapping = mid;
    } else {
      clean = mid;
    }
  }
  const Alternative& at = input.alternatives[overlapping - 1];
  const Alternative* with = nullptr;
  for (std::uint32_t j = 0; j + 1 < overlapping && with == nullptr; ++j) {
    const Alternative& b = input.alternatives[j];
    // Two ranges overlap exactly when each starts no later than the other ends. Going in
    // declaration order names the earliest partner.
    if (outside(b) || compare(low(b), high(at)) > 0 || compare(low(at), high(b)) > 0) continue;
    with = &b;
  }
  if (with == nullptr) return Ok{};  // not reached: the prefix's overlap involves `at`
  String message;
  append(message, "alternative `");
  append_source(ts, at, message);
  append(message, "` of ");
  append_name(input.variants[at.variant].ident, message);
  append(message, " overlaps alternative `");
  append_source(ts, *with, message);
  append(message, "` of ");
  append_name(input.variants[with->variant].ident, message);
  const Str text = message;
  return failure(ts[at.first].span, last_span(ts, at), &text, 1);
}

}  // namespace quarn_repr
