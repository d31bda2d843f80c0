// A growable array for the core's plain element types (tokens, indices,
// records of indices): the core's std::vector. Elements are trivially
// copyable, so growing is one realloc and nothing is ever destroyed. When
// memory runs out the vector keeps its elements, drops the one being added
// and the out-of-memory flag (base/memory.hpp) is raised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/assert.hpp"
#include "base/memory.hpp"
#include "base/meta.hpp"

namespace quarn_repr {

template <class T>
class Vec {
  static_assert(__is_trivially_copyable(T), "Vec holds trivially copyable elements");

 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = const T*;

  Vec() noexcept = default;
  Vec(const Vec& other) { append(other.data_, other.size_); }
  Vec(Vec&& other) noexcept
      : data_(exchange(other.data_, nullptr)),
        size_(exchange(other.size_, std::size_t{0})),
        capacity_(exchange(other.capacity_, std::size_t{0})) {}
  // When memory runs out the vector keeps what it had.
  Vec& operator=(const Vec& other) {
    if (this != &other && (other.size_ <= capacity_ || reallocate(other.size_))) {
      if (other.size_ != 0) {
        std::memcpy(static_cast<void*>(data_), other.data_, other.size_ * sizeof(T));
      }
      size_ = other.size_;
    }
    return *this;
  }
  Vec& operator=(Vec&& other) noexcept {
    if (this != &other) {
      memory::release(data_);
      data_ = exchange(other.data_, nullptr);
      size_ = exchange(other.size_, std::size_t{0});
      capacity_ = exchange(other.capacity_, std::size_t{0});
    }
    return *this;
  }
  ~Vec() { memory::release(data_); }

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return size_ == 0; }
  T* begin() noexcept { return data_; }
  T* end() noexcept { return data_ + size_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  T& operator[](std::size_t i) noexcept {
    QUARN_REPR_ASSERT(i < size_);
    return data_[i];
  }
  const T& operator[](std::size_t i) const noexcept {
    QUARN_REPR_ASSERT(i < size_);
    return data_[i];
  }
  T& front() noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    return data_[0];
  }
  const T& front() const noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    return data_[0];
  }
  T& back() noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    return data_[size_ - 1];
  }
  const T& back() const noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    return data_[size_ - 1];
  }

  // Whether `p` points at one of the elements: what a write to the vector
  // may move or overwrite.
  bool holds(const T* p) const noexcept { return offset_of(p) != no_offset; }

  // False when memory ran out; the vector is unchanged then.
  bool reserve(std::size_t n) noexcept { return n <= capacity_ || reallocate(n); }

  // False when memory ran out; the element is not added then. `value` may
  // be an element of this vector.
  bool push_back(const T& value) noexcept {
    if (size_ == capacity_) {
      const T copy = value;  // growing may free what `value` refers to
      if (!grow(size_ + 1)) return false;
      new (data_ + size_) T(copy);
    } else {
      new (data_ + size_) T(value);
    }
    ++size_;
    return true;
  }
  // A value-initialised element at the end; false when memory ran out.
  bool emplace_back() noexcept {
    if (size_ == capacity_ && !grow(size_ + 1)) return false;
    new (data_ + size_) T();
    ++size_;
    return true;
  }
  // False when memory ran out or the size would not fit in size_t; the
  // vector is unchanged then. `values` may point into this vector.
  bool append(const T* values, std::size_t n) noexcept {
    if (n == 0) return true;
    if (n > capacity_ - size_) {
      if (n > max_size - size_) {
        memory::fail();
        return false;
      }
      // Growing may move the elements, and `values` with them.
      const std::size_t inside = offset_of(values);
      if (!grow(size_ + n)) return false;
      if (inside != no_offset) values = data_ + inside;
    }
    std::memcpy(static_cast<void*>(data_ + size_), values, n * sizeof(T));
    size_ += n;
    return true;
  }
  // Grows with value-initialised elements or shrinks; false when memory ran
  // out (the size is unchanged then).
  bool resize(std::size_t n) noexcept {
    if (n > capacity_ && !grow(n)) return false;
    for (std::size_t i = size_; i < n; ++i) new (data_ + i) T();
    size_ = n;
    return true;
  }
  void pop_back() noexcept {
    QUARN_REPR_ASSERT(size_ != 0);
    --size_;
  }
  void clear() noexcept { size_ = 0; }

 private:
  // At least `n`, and at least twice the old capacity, so that a run of
  // push_back costs amortised constant time.
  bool grow(std::size_t n) noexcept {
    const std::size_t wanted = capacity_ < 4 ? 8 : 2 * capacity_;
    return reallocate(n > wanted ? n : wanted);
  }
  // The index of the element `p` points at, or no_offset when it points
  // outside the elements. Compared as addresses: `p` may belong to another
  // array, and < between pointers to different arrays is unspecified.
  std::size_t offset_of(const T* p) const noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const auto begin = reinterpret_cast<std::uintptr_t>(data_);
    if (data_ == nullptr || at < begin || at >= begin + size_ * sizeof(T)) return no_offset;
    return (at - begin) / sizeof(T);
  }
  bool reallocate(std::size_t n) noexcept {
    if (n > max_size / sizeof(T)) {
      memory::fail();
      return false;
    }
    void* block = memory::resize(data_, n * sizeof(T));
    if (block == nullptr) return false;
    data_ = static_cast<T*>(block);
    capacity_ = n;
    return true;
  }

  static constexpr std::size_t max_size = static_cast<std::size_t>(-1);
  static constexpr std::size_t no_offset = max_size;

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quarn_repr
