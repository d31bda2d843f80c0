// A view of characters: the core's std::string_view. It converts from
// anything with data() and size() (std::string, std::string_view, the core's
// String), and to anything constructible from a pointer and a length, so
// that code outside the core keeps its standard types.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/assert.hpp"
#include "base/meta.hpp"

namespace quarn_repr {

namespace detail {
template <class S, class = void>
struct has_chars {
  static constexpr bool value = false;
};
template <class S>
struct has_chars<S, void_t<decltype(static_cast<const char*>(declval<const S&>().data())),
                           decltype(static_cast<std::size_t>(declval<const S&>().size()))>> {
  static constexpr bool value = true;
};
template <class T, class = void>
struct from_chars {
  static constexpr bool value = false;
};
template <class T>
struct from_chars<T, void_t<decltype(T(declval<const char*>(), declval<std::size_t>()))>> {
  static constexpr bool value = true;
};
// The core's own character types (Str, String): comparisons with them are
// found by argument-dependent lookup and take any string-like other side.
// Marked by a member type `core_text`.
template <class T, class = void>
struct is_core_text {
  static constexpr bool value = false;
};
template <class T>
struct is_core_text<T, void_t<typename T::core_text>> {
  static constexpr bool value = true;
};
}  // namespace detail

class Str {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  using value_type = char;
  using size_type = std::size_t;
  using const_iterator = const char*;
  using iterator = const char*;
  using core_text = void;

  constexpr Str() noexcept = default;
  constexpr Str(const char* data, std::size_t size) noexcept : data_(data), size_(size) {}
  constexpr Str(const char* text) noexcept  // NOLINT: a NUL-terminated string
      : data_(text), size_(__builtin_strlen(text)) {}
  template <class S, enable_if_t<detail::has_chars<S>::value &&
                                     !detail::is_core_text<remove_cvref_t<S>>::value,
                                 int> = 0>
  constexpr Str(const S& s) noexcept  // NOLINT: implicit, like std::string_view
      : data_(s.data()), size_(s.size()) {}

  template <class T, enable_if_t<detail::from_chars<T>::value && !detail::is_core_text<T>::value,
                                 int> = 0>
  operator T() const {  // NOLINT: to std::string_view, std::string, ...
    return T(data_, size_);
  }

  constexpr const char* data() const noexcept { return data_; }
  constexpr std::size_t size() const noexcept { return size_; }
  constexpr std::size_t length() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }
  constexpr const char* begin() const noexcept { return data_; }
  constexpr const char* end() const noexcept { return data_ + size_; }
  constexpr char operator[](std::size_t i) const noexcept {
    QUARN_REPR_ASSERT(i < size_);
    return data_[i];
  }
  constexpr char front() const noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    return data_[0];
  }
  constexpr char back() const noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    return data_[size_ - 1];
  }

  // Clamped like std::string_view's, but never throws: a start past the
  // end gives an empty view.
  constexpr Str substr(std::size_t pos, std::size_t n = npos) const noexcept {
    if (pos > size_) pos = size_;
    const std::size_t rest = size_ - pos;
    return Str(data_ + pos, n < rest ? n : rest);
  }
  constexpr std::size_t find(char c, std::size_t from = 0) const noexcept {
    for (std::size_t i = from; i < size_; ++i) {
      if (data_[i] == c) return i;
    }
    return npos;
  }
  constexpr std::size_t find(Str s, std::size_t from = 0) const noexcept {
    if (s.size_ > size_) return npos;
    for (std::size_t i = from; i + s.size_ <= size_; ++i) {
      if (Str(data_ + i, s.size_).equals(s)) return i;
    }
    return npos;
  }
  constexpr bool starts_with(Str s) const noexcept {
    return s.size_ <= size_ && Str(data_, s.size_).equals(s);
  }
  constexpr bool ends_with(Str s) const noexcept {
    return s.size_ <= size_ && Str(data_ + size_ - s.size_, s.size_).equals(s);
  }

  constexpr bool equals(Str s) const noexcept {
    return size_ == s.size_ && (size_ == 0 || __builtin_memcmp(data_, s.data_, size_) == 0);
  }
  // <0, 0 or >0, bytes compared as unsigned.
  constexpr int compare(Str s) const noexcept {
    const std::size_t n = size_ < s.size_ ? size_ : s.size_;
    const int c = n == 0 ? 0 : __builtin_memcmp(data_, s.data_, n);
    if (c != 0) return c;
    return size_ < s.size_ ? -1 : size_ > s.size_ ? 1 : 0;
  }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

namespace detail {
template <class A, class B>
using text_pair =
    enable_if_t<(is_core_text<remove_cvref_t<A>>::value || is_core_text<remove_cvref_t<B>>::value),
                void_t<decltype(Str(declval<const A&>())), decltype(Str(declval<const B&>()))>>;
}  // namespace detail

template <class A, class B, class = detail::text_pair<A, B>>
constexpr bool operator==(const A& a, const B& b) noexcept {
  return Str(a).equals(Str(b));
}
template <class A, class B, class = detail::text_pair<A, B>>
constexpr bool operator!=(const A& a, const B& b) noexcept {
  return !Str(a).equals(Str(b));
}
template <class A, class B, class = detail::text_pair<A, B>>
constexpr bool operator<(const A& a, const B& b) noexcept {
  return Str(a).compare(Str(b)) < 0;
}

// FNV-1a of the text, for the open-addressing tables of names.
constexpr std::uint32_t hash(Str s) noexcept {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < s.size(); ++i) h = (h ^ static_cast<unsigned char>(s[i])) * 16777619u;
  return h;
}

// For test output: any stream with write(), without including <ostream>.
template <class Stream, class S,
          enable_if_t<detail::is_core_text<remove_cvref_t<S>>::value, int> = 0>
auto operator<<(Stream& os, const S& s) -> decltype(os.write(s.data(), 0)) {
  return os.write(s.data(), static_cast<long>(Str(s).size()));
}

}  // namespace quarn_repr
