// Errors as values: every operation that reads input returns a Result.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "tokens/span.hpp"

namespace quarn_repr {

// One input error: a message and the span range it points at. Errors raised
// at a single token carry that token's span as both start and end.
struct Error {
  std::string message;
  SpanId start = call_site;
  SpanId end = call_site;

  static Error at(SpanId span, std::string message) {
    return Error{std::move(message), span, span};
  }
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}      // NOLINT
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  explicit operator bool() const { return v_.index() == 0; }
  bool ok() const { return v_.index() == 0; }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  T& operator*() & { return std::get<0>(v_); }
  const T& operator*() const& { return std::get<0>(v_); }

  Error& error() & { return std::get<1>(v_); }
  const Error& error() const& { return std::get<1>(v_); }
  Error&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, Error> v_;
};

struct Ok {};

// A Result with no value: success or one error.
using Status = Result<Ok>;

}  // namespace quarn_repr
