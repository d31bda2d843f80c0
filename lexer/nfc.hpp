// Normalization Form C, which the compiler applies to every identifier:
// canonical decomposition, canonical order of combining marks, canonical
// composition. Only the lexer and its tests use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexer/unicode_xid.hpp"
#include "tokens/utf8.hpp"

namespace quarn_repr::nfc {

namespace detail {

// Hangul syllables decompose and compose by arithmetic, not by table.
inline constexpr char32_t s_base = 0xac00, l_base = 0x1100, v_base = 0x1161, t_base = 0x11a7;
inline constexpr char32_t l_count = 19, v_count = 21, t_count = 28;
inline constexpr char32_t n_count = v_count * t_count, s_count = l_count * n_count;

constexpr char32_t low21(std::uint64_t v) { return static_cast<char32_t>(v & 0x1fffff); }
constexpr char32_t first(std::uint64_t v) { return low21(v >> 21); }
constexpr char32_t second(std::uint64_t v) { return low21(v >> 42); }

inline std::uint8_t combining_class(char32_t c) {
  if (c < 0x300) return 0;
  std::size_t lo = 0;
  std::size_t hi = std::size(unicode::combining_runs);
  while (lo < hi) {  // the first run that starts past c
    const std::size_t mid = lo + (hi - lo) / 2;
    if ((unicode::combining_runs[mid] & 0x1fffff) <= c) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo == 0 ? 0 : static_cast<std::uint8_t>(unicode::combining_runs[lo - 1] >> 21);
}

inline const std::uint64_t* decomposition(char32_t c) {
  std::size_t lo = 0;
  std::size_t hi = std::size(unicode::decompositions);
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const char32_t at = low21(unicode::decompositions[mid]);
    if (at < c) {
      lo = mid + 1;
    } else if (at > c) {
      hi = mid;
    } else {
      return &unicode::decompositions[mid];
    }
  }
  return nullptr;
}

// Table entries decompose at most a few levels deep, so the recursion is
// bounded by the data.
inline void decompose(char32_t c, std::vector<char32_t>& out) {
  if (c >= s_base && c < s_base + s_count) {
    const char32_t s = c - s_base;
    out.push_back(l_base + s / n_count);
    out.push_back(v_base + (s % n_count) / t_count);
    if (s % t_count != 0) out.push_back(t_base + s % t_count);
    return;
  }
  const std::uint64_t* d = c < 0xc0 ? nullptr : decomposition(c);
  if (d == nullptr) {
    out.push_back(c);
    return;
  }
  decompose(first(*d), out);
  if (second(*d) != 0) decompose(second(*d), out);
}

// The primary composite of `a` and `b`, or 0.
inline char32_t compose(char32_t a, char32_t b) {
  if (a >= l_base && a < l_base + l_count && b >= v_base && b < v_base + v_count) {
    return s_base + ((a - l_base) * v_count + (b - v_base)) * t_count;
  }
  if (a >= s_base && a < s_base + s_count && (a - s_base) % t_count == 0 && b > t_base &&
      b < t_base + t_count) {
    return a + (b - t_base);
  }
  std::size_t lo = 0;
  std::size_t hi = std::size(unicode::compositions);
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::uint64_t d = unicode::decompositions[unicode::compositions[mid]];
    if (first(d) < a || (first(d) == a && second(d) < b)) {
      lo = mid + 1;
    } else if (first(d) > a || second(d) > b) {
      hi = mid;
    } else {
      return low21(d);
    }
  }
  return 0;
}

inline void append_utf8(char32_t c, std::string& out) {
  char bytes[4];
  out.append(bytes, utf8::encode(c, bytes));
}

}  // namespace detail

// `text` (well-formed UTF-8) in NFC, into `out`; returns false, leaving
// `out` alone, when `text` already is in NFC.
inline bool normalize(std::string_view text, std::string& out) {
  bool ascii = true;
  for (const char c : text) ascii &= static_cast<unsigned char>(c) < 0x80;
  if (ascii) return false;

  std::vector<char32_t> chars;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = utf8::decode(text, i, c);
    if (n == 0) return false;
    detail::decompose(c, chars);
    i += n;
  }
  // Canonical order: a stable sort of each run of non-starters by class.
  for (std::size_t i = 1; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    const std::uint8_t cc = detail::combining_class(c);
    if (cc == 0) continue;
    std::size_t j = i;
    for (; j > 0 && detail::combining_class(chars[j - 1]) > cc; --j) chars[j] = chars[j - 1];
    chars[j] = c;
  }
  // Composition: each character joins the last starter unless a character
  // between them is a starter or has a class at least as high.
  std::vector<char32_t> composed;
  composed.reserve(chars.size());
  std::size_t starter = static_cast<std::size_t>(-1);
  for (const char32_t c : chars) {
    const std::uint8_t cc = detail::combining_class(c);
    if (starter != static_cast<std::size_t>(-1) &&
        (composed.size() - 1 == starter || detail::combining_class(composed.back()) < cc)) {
      if (const char32_t k = detail::compose(composed[starter], c)) {
        composed[starter] = k;
        continue;
      }
    }
    if (cc == 0) starter = composed.size();
    composed.push_back(c);
  }
  std::string result;
  result.reserve(text.size());
  for (const char32_t c : composed) detail::append_utf8(c, result);
  if (result == text) return false;
  out = std::move(result);
  return true;
}

}  // namespace quarn_repr::nfc
