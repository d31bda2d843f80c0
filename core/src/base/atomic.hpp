// The two atomic steps the core takes on what threads share: a value set
// once (a template's steps, the declarations' helper lists) is published
// by a compare-and-swap and read with acquire. On the compilers' builtins:
// <atomic> would cost every unit that includes it more to compile than the
// rest of its headers do.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace quarn_repr::atomic {

// Keeps the values' type from taking part in deduction: it is `*at`'s.
template <class T>
struct of {
  using type = T;
};

// Sets `*at` to `desired` if it holds `expected`; returns what it held. A
// full barrier, so that what a thread wrote before it published a value is
// seen by every thread that reads that value.
#if defined(_MSC_VER) && !defined(__clang__)
inline long swap_if(long* at, long expected, long desired) {
  return _InterlockedCompareExchange(at, desired, expected);
}
template <class T>
T* swap_if(T** at, typename of<T*>::type expected, typename of<T*>::type desired) {
  return static_cast<T*>(
      _InterlockedCompareExchangePointer(static_cast<void* volatile*>(static_cast<void*>(at)),
                                         const_cast<void*>(static_cast<const void*>(desired)),
                                         const_cast<void*>(static_cast<const void*>(expected))));
}
// `*at` read with acquire: a compare-and-swap that changes nothing.
template <class T>
T* load(T* const* at) {
  return swap_if(const_cast<T**>(at), nullptr, nullptr);
}
#else
template <class T>
T swap_if(T* at, typename of<T>::type expected, typename of<T>::type desired) {
  __atomic_compare_exchange_n(at, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return expected;
}
// `*at` read with acquire: the writes published with it are seen.
template <class T>
T load(const T* at) {
  return __atomic_load_n(at, __ATOMIC_ACQUIRE);
}
#endif

}  // namespace quarn_repr::atomic
