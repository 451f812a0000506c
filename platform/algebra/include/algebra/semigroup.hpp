// algebra/semigroup.hpp
//
// The semigroup interface: an associative combine of two values of one type.
// A type opts in by specialising `SemigroupImpl` with
// `static T combine(const T&, const T&)`; `combine`, `sconcat` and `stimes`
// are then available for it. The implementations for the standard types and
// wrappers live in algebra/std_instances.hpp and algebra/wrapper_instances.hpp
// (all of them: algebra/algebra.hpp).

#pragma once

#include <concepts>
#include <stdexcept>
#include <utility>
#include <vector>

namespace algebra {

// Specialise with `static T combine(const T&, const T&)`, which must be
// associative.
template <class T>
struct SemigroupImpl {};

// T has a semigroup implementation.
template <class T>
concept Semigroup = requires(const T& a, const T& b) {
  { SemigroupImpl<T>::combine(a, b) } -> std::same_as<T>;
};

// The semigroup combine of a and b (a on the left).
template <Semigroup T>
constexpr T combine(const T& a, const T& b) {
  return SemigroupImpl<T>::combine(a, b);
}

// A sequence of at least one value.
template <class T>
struct NonEmpty {
  T head;
  std::vector<T> tail;
  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;
};

// x1 <> (x2 <> (... <> xn)); a single element is returned as it is, without
// any combine.
template <Semigroup T>
constexpr T sconcat(const NonEmpty<T>& xs) {
  if (xs.tail.empty()) {
    return xs.head;
  }
  // Folding from the right keeps the nesting of the combines without
  // recursing once per element.
  auto it = xs.tail.rbegin();
  T acc = *it;
  for (++it; it != xs.tail.rend(); ++it) {
    acc = combine(*it, acc);
  }
  return combine(xs.head, acc);
}

// x combined with itself n times, by repeated squaring (about 2 log2 n
// combines). Throws std::invalid_argument for n below 1.
template <std::integral N, Semigroup T>
constexpr T stimesDefault(N n, const T& x) {
  if (n < 1) {
    throw std::invalid_argument("stimes: positive multiplier expected");
  }
  // Invariant: the result is acc <> power^n, with acc absent at the start.
  T power = x;
  while (n % 2 == 0) {
    power = combine(power, power);
    n = static_cast<N>(n / 2);
  }
  T acc = power;
  n = static_cast<N>(n / 2);
  while (n > 0) {
    power = combine(power, power);
    if (n % 2 == 1) {
      acc = combine(power, acc);
    }
    n = static_cast<N>(n / 2);
  }
  return acc;
}

// x combined with itself n times; see stimesDefault.
template <std::integral N, Semigroup T>
constexpr T stimes(N n, const T& x) {
  return stimesDefault(n, x);
}

}  // namespace algebra
