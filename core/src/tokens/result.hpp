// Errors as values: every operation that reads input returns a Result.
#pragma once

#include <cstdint>

#include "base/meta.hpp"
#include "base/string.hpp"
#include "tokens/span.hpp"

namespace quarn_repr {

// One input error: a message and the span range it points at. Errors raised
// at a single token carry that token's span as both start and end. Built by
// `failure`.
struct Error {
  String message;
  SpanId start = call_site;
  SpanId end = call_site;
};

namespace detail {
// Out of line, so that every Result instantiation stays a few instructions:
// the error path is the rare one.
Error* box_error(Error&& error);
void free_error(Error* error) noexcept;

// A boxed error on its way into a Result of any type.
struct Boxed {
  Error* error;
};
}  // namespace detail

// The error from `start` to `end` whose message is the `count` parts joined,
// boxed for a Result of any type: every error is built here. Out of line, so
// that an error site is a call rather than a String built in place.
detail::Boxed failure(SpanId start, SpanId end, const Str* parts, std::size_t count);
// The error at one span.
inline detail::Boxed failure(SpanId span, Str message) { return failure(span, span, &message, 1); }

// A value, or one error kept on the heap. `T` must be default-constructible
// and cheap to move; on the error path the value is left default.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(move(value)) {}                         // NOLINT
  Result(Error error) : error_(detail::box_error(move(error))) {}  // NOLINT
  Result(detail::Boxed failed) : error_(failed.error) {}           // NOLINT
  Result(Result&& other) noexcept
      : value_(move(other.value_)), error_(exchange(other.error_, nullptr)) {}
  Result& operator=(Result&& other) noexcept {
    if (this != &other) {
      detail::free_error(error_);
      value_ = move(other.value_);
      error_ = exchange(other.error_, nullptr);
    }
    return *this;
  }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ~Result() {
    if (error_) detail::free_error(error_);
  }

  explicit operator bool() const { return error_ == nullptr; }
  bool ok() const { return error_ == nullptr; }

  T& value() & { return value_; }
  const T& value() const& { return value_; }
  T&& value() && { return move(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }

  Error& error() & { return *error_; }
  const Error& error() const& { return *error_; }
  Error&& error() && { return move(*error_); }
  // Hands the error of a failed Result on as it is, box and all: cheaper
  // than moving the Error into a new box at every QUARN_TRY.
  detail::Boxed pass() && { return detail::Boxed{exchange(error_, nullptr)}; }

 private:
  T value_{};
  Error* error_ = nullptr;
};

struct Ok {};

// A Result with no value: success or one error.
using Status = Result<Ok>;

}  // namespace quarn_repr

// Passes the error of a Status or Result expression on to the caller.
#define QUARN_TRY(expr)                      \
  do {                                       \
    auto quarn_try_result_ = (expr);         \
    if (!quarn_try_result_) {                \
      return move(quarn_try_result_).pass(); \
    }                                        \
  } while (false)

#define QUARN_CONCAT_INNER_(a, b) a##b
#define QUARN_CONCAT_(a, b) QUARN_CONCAT_INNER_(a, b)

// `QUARN_TRY_ASSIGN(auto name, expr);` declares `name` as the value of a
// Result expression, or passes its error on to the caller.
// `decl` is a declaration and `tmp` a name: neither can be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QUARN_TRY_ASSIGN(decl, expr) \
  QUARN_TRY_ASSIGN_(decl, expr, QUARN_CONCAT_(quarn_try_result_, __LINE__))
#define QUARN_TRY_ASSIGN_(decl, expr, tmp) \
  auto tmp = (expr);                       \
  if (!tmp) return move(tmp).pass();       \
  decl = move(tmp).value()
// NOLINTEND(bugprone-macro-parentheses)
