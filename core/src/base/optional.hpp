// A value that may be absent: the core's std::optional, for the
// default-constructible types that need one.
#pragma once

#include "base/assert.hpp"
#include "base/meta.hpp"

namespace quarn_repr {

// Keeps a T constructed at all times beside a flag that says whether it counts, so an empty
// Optional holds a default T. Giving it a value sets the flag, reset() clears it, and the
// accessors check it only where asserts are on.
template <class T>
class Optional {
 public:
  Optional() = default;
  Optional(const T& value) : value_(value), has_(true) {}   // NOLINT: like std::optional
  Optional(T&& value) : value_(move(value)), has_(true) {}  // NOLINT
  Optional& operator=(const T& value) {
    value_ = value;
    has_ = true;
    return *this;
  }
  Optional& operator=(T&& value) {
    value_ = move(value);
    has_ = true;
    return *this;
  }

  explicit operator bool() const noexcept { return has_; }
  bool has_value() const noexcept { return has_; }
  T& operator*() & noexcept {
    QUARN_REPR_ASSERT(has_);
    return value_;
  }
  const T& operator*() const& noexcept {
    QUARN_REPR_ASSERT(has_);
    return value_;
  }
  // Leaves has_ true: the Optional still counts as full after its value is moved from.
  T&& operator*() && noexcept {
    QUARN_REPR_ASSERT(has_);
    return move(value_);
  }
  T* operator->() noexcept {
    QUARN_REPR_ASSERT(has_);
    return &value_;
  }
  const T* operator->() const noexcept {
    QUARN_REPR_ASSERT(has_);
    return &value_;
  }
  // Assigning a default T lets go of the old value now, not when the Optional dies.
  void reset() {
    value_ = T();
    has_ = false;
  }

 private:
  T value_{};
  bool has_ = false;
};

}  // namespace quarn_repr
