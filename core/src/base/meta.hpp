// The few pieces of <utility> and <type_traits> the core needs, so that it
// does not pay for those headers.
#pragma once

namespace quarn_repr {

// Type mappings and casts resolved at compile time: move and forward rest on remove_reference,
// exchange rests on both, and enable_if and void_t drop a template whose substitution fails.
template <class T>
struct remove_reference {
  using type = T;
};
template <class T>
struct remove_reference<T&> {
  using type = T;
};
template <class T>
struct remove_reference<T&&> {
  using type = T;
};

template <class T>
constexpr typename remove_reference<T>::type&& move(T&& value) noexcept {
  return static_cast<typename remove_reference<T>::type&&>(value);
}

// T can't be deduced from this parameter, so callers spell it: with T = X& the result collapses to
// X&, with T = X it is X&&.
template <class T>
constexpr T&& forward(typename remove_reference<T>::type& value) noexcept {
  return static_cast<T&&>(value);
}

// The old value is moved out before `target` is overwritten; U defaults to T so that `{}` can be
// passed.
template <class T, class U = T>
constexpr T exchange(T& target, U&& value) {
  T old = move(target);
  target = forward<U>(value);
  return old;
}

template <class T>
T&& declval() noexcept;

template <bool B, class T = void>
struct enable_if {};
template <class T>
struct enable_if<true, T> {
  using type = T;
};
template <bool B, class T = void>
using enable_if_t = typename enable_if<B, T>::type;

template <class... T>
using void_t = void;

template <class T>
struct remove_const {
  using type = T;
};
template <class T>
struct remove_const<const T> {
  using type = T;
};
// The reference goes first, since the const in const X& is not top-level until then.
template <class T>
using remove_cvref_t = typename remove_const<typename remove_reference<T>::type>::type;

template <class A, class B>
struct is_same {
  static constexpr bool value = false;
};
template <class A>
struct is_same<A, A> {
  static constexpr bool value = true;
};

}  // namespace quarn_repr
