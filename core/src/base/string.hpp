// An owned, growable run of characters: the core's std::string, for error
// messages, the token text pool and wire buffers. Running out of memory
// leaves it as it was and raises the out-of-memory flag (base/memory.hpp).
#pragma once

#include <cstddef>

#include "base/memory.hpp"
#include "base/meta.hpp"
#include "base/str.hpp"
#include "base/vec.hpp"

namespace quarn_repr {

class String {
 public:
  using value_type = char;
  using size_type = std::size_t;
  using const_iterator = const char*;
  using iterator = char*;
  using core_text = void;

  String() noexcept = default;
  String(Str text) { append(text); }               // NOLINT: implicit, like std::string
  String(const char* text) { append(Str(text)); }  // NOLINT
  String(const char* data, std::size_t size) { append(Str(data, size)); }
  template <class S, enable_if_t<detail::has_chars<S>::value &&
                                     !detail::is_core_text<remove_cvref_t<S>>::value,
                                 int> = 0>
  String(const S& s) {  // NOLINT: from std::string and the like
    append(Str(s.data(), s.size()));
  }

  template <class T, enable_if_t<detail::from_chars<T>::value && !detail::is_core_text<T>::value,
                                 int> = 0>
  operator T() const {  // NOLINT: to std::string, std::string_view, ...
    return T(data(), size());
  }
  operator Str() const noexcept { return Str(data(), size()); }  // NOLINT
  Str view() const noexcept { return Str(data(), size()); }

  char* data() noexcept { return chars_.data(); }
  const char* data() const noexcept { return chars_.data(); }
  std::size_t size() const noexcept { return chars_.size(); }
  std::size_t length() const noexcept { return chars_.size(); }
  bool empty() const noexcept { return chars_.empty(); }
  std::size_t capacity() const noexcept { return chars_.capacity(); }
  char* begin() noexcept { return chars_.begin(); }
  char* end() noexcept { return chars_.end(); }
  const char* begin() const noexcept { return chars_.begin(); }
  const char* end() const noexcept { return chars_.end(); }
  char& operator[](std::size_t i) noexcept { return chars_[i]; }
  char operator[](std::size_t i) const noexcept { return chars_[i]; }
  char back() const noexcept { return chars_.back(); }
  Str substr(std::size_t pos, std::size_t n = Str::npos) const noexcept {
    return view().substr(pos, n);
  }
  std::size_t find(char c, std::size_t from = 0) const noexcept { return view().find(c, from); }
  std::size_t find(Str s, std::size_t from = 0) const noexcept { return view().find(s, from); }
  bool starts_with(Str s) const noexcept { return view().starts_with(s); }
  bool ends_with(Str s) const noexcept { return view().ends_with(s); }

  // Whether `p` points at one of the characters.
  bool holds(const char* p) const noexcept { return chars_.holds(p); }

  bool reserve(std::size_t n) noexcept { return chars_.reserve(n); }
  // New characters are NUL.
  bool resize(std::size_t n) noexcept { return chars_.resize(n); }
  void clear() noexcept { chars_.clear(); }
  bool push_back(char c) noexcept { return chars_.push_back(c); }
  // False when memory ran out or the size would not fit in size_t; the
  // string is unchanged then. `text` may be (part of) this string.
  bool append(Str text) noexcept { return chars_.append(text.data(), text.size()); }
  bool append(std::size_t n, char c) noexcept {
    const std::size_t old = chars_.size();
    if (n > static_cast<std::size_t>(-1) - old) {
      memory::fail();
      return false;
    }
    if (!chars_.resize(old + n)) return false;
    for (std::size_t i = old; i < old + n; ++i) chars_[i] = c;
    return true;
  }
  String& operator+=(Str text) noexcept {
    append(text);
    return *this;
  }
  String& operator+=(char c) noexcept {
    push_back(c);
    return *this;
  }

 private:
  Vec<char> chars_;
};

// Appends `value` in decimal.
inline void append_decimal(String& out, unsigned long long value) {
  char digits[20];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char text[20];
  for (std::size_t i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  out.append(Str(text, n));
}

inline void append_decimal(String& out, long long value) {
  if (value < 0) {
    out.push_back('-');
    append_decimal(out, 0ull - static_cast<unsigned long long>(value));
  } else {
    append_decimal(out, static_cast<unsigned long long>(value));
  }
}

}  // namespace quarn_repr
