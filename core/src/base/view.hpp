// A view of an array: the core's std::span. It converts from anything with
// data() and size() whose elements are exactly its own, or the same type
// without const (std::vector, std::span, the core's Vec), and from a C array.
// A pointer that merely converts is refused: a view of Base over Derived
// elements would step by the wrong size.
#pragma once

#include <cstddef>

#include "base/assert.hpp"
#include "base/meta.hpp"

namespace quarn_repr {

namespace detail {
template <class C, class T, class = void>
struct has_elements {
  static constexpr bool value = false;
};
template <class C, class T>
struct has_elements<C, T,
                    void_t<decltype(declval<C&>().data()),
                           decltype(static_cast<std::size_t>(declval<C&>().size()))>> {
  using pointer = remove_cvref_t<decltype(declval<C&>().data())>;
  static constexpr bool value =
      is_same<pointer, T*>::value || is_same<pointer, typename remove_const<T>::type*>::value;
};
}  // namespace detail

template <class T>
class View {
 public:
  using value_type = typename remove_const<T>::type;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = T*;

  constexpr View() noexcept = default;
  constexpr View(T* data, std::size_t size) noexcept : data_(data), size_(size) {}
  template <std::size_t N>
  constexpr View(T (&array)[N]) noexcept : data_(array), size_(N) {}  // NOLINT
  template <class C, enable_if_t<detail::has_elements<const C, T>::value &&
                                     !is_same<remove_cvref_t<C>, View>::value,
                                 int> = 0>
  constexpr View(const C& c) noexcept : data_(c.data()), size_(c.size()) {}  // NOLINT
  template <class C, enable_if_t<detail::has_elements<C, T>::value &&
                                     !detail::has_elements<const C, T>::value &&
                                     !is_same<remove_cvref_t<C>, View>::value,
                                 int> = 0>
  constexpr View(C& c) noexcept : data_(c.data()), size_(c.size()) {}  // NOLINT

  constexpr T* data() const noexcept { return data_; }
  constexpr std::size_t size() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }
  constexpr T* begin() const noexcept { return data_; }
  constexpr T* end() const noexcept { return data_ + size_; }
  constexpr T& operator[](std::size_t i) const noexcept {
    QUARN_REPR_ASSERT(i < size_);
    return data_[i];
  }
  constexpr T& front() const noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    return data_[0];
  }
  constexpr T& back() const noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    return data_[size_ - 1];
  }
  // Elements [pos, pos + n), clamped to the view.
  constexpr View subview(std::size_t pos, std::size_t n = static_cast<std::size_t>(-1)) const {
    if (pos > size_) pos = size_;
    const std::size_t rest = size_ - pos;
    return View(data_ + pos, n < rest ? n : rest);
  }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace quarn_repr
