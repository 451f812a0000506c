// algebra/monoid.hpp
//
// The monoid interface: a semigroup with an identity element. A type opts in
// by specialising `MonoidImpl` with `static T mempty()` on top of its
// `SemigroupImpl`.

#pragma once

#include <concepts>
#include <ranges>

#include <algebra/semigroup.hpp>

namespace algebra {

// Specialise with `static T mempty()`, an identity of T's combine.
template <class T>
struct MonoidImpl {};

// T has a semigroup and a monoid implementation.
template <class T>
concept Monoid = Semigroup<T> && requires {
  { MonoidImpl<T>::mempty() } -> std::same_as<T>;
};

// The identity element of T.
template <Monoid T>
constexpr T mempty() {
  return MonoidImpl<T>::mempty();
}

// The monoid's combine: the same as combine.
template <Monoid T>
constexpr T mappend(const T& a, const T& b) {
  return combine(a, b);
}

// x1 <> (x2 <> (... <> (xn <> mempty))); mempty for no elements. The identity
// is computed once.
template <class R>
requires std::ranges::bidirectional_range<const R> && std::ranges::common_range<const R> &&
    Monoid<std::ranges::range_value_t<const R>>
constexpr std::ranges::range_value_t<const R> mconcat(const R& xs) {
  using T = std::ranges::range_value_t<const R>;
  T acc = mempty<T>();
  for (auto it = std::ranges::rbegin(xs); it != std::ranges::rend(xs); ++it) {
    acc = combine(static_cast<const T&>(*it), acc);
  }
  return acc;
}

}  // namespace algebra
