// algebra/monoid.hpp: the monoid interface, a semigroup with an identity element, and its folds.
//
// A type opts in by specialising `MonoidImpl` with `static T mempty()` on top of its
// `SemigroupImpl`; like SemigroupImpl, a specialisation may give `static void reject()` for the T
// it cannot serve.
#pragma once

#include <concepts>
#include <ranges>

#include <algebra/semigroup.hpp>

namespace algebra {

/// Specialise with `static T mempty()`, an identity of T's combine.
template <class T>
struct MonoidImpl {};

/// T has a semigroup and a monoid implementation.
template <class T>
concept Monoid = Semigroup<T> && requires {
  { MonoidImpl<T>::mempty() } -> std::same_as<T>;
};

namespace detail {

// The build stops here when an operation needs a monoid of T and T has a
// semigroup but no identity.
template <class T>
struct TypeWithoutIdentity {
  static_assert(Monoid<T>,
                "algebra: the type has a combine but no identity: choose a wrapper that has one "
                "(algebra::monoid::First rather than algebra::First, Min and Max of a bounded "
                "type) or specialise algebra::MonoidImpl for it");
};

// Fails the build for T without a monoid, with T's own reason where its
// SemigroupImpl or MonoidImpl gives one.
template <class T>
T rejectMonoid() {
  if constexpr (!Semigroup<T>) {
    return rejectSemigroup<T>();
  } else {
    if constexpr (requires { MonoidImpl<T>::reject(); }) {
      MonoidImpl<T>::reject();
    } else {
      (void)TypeWithoutIdentity<T>{};
    }
    return unbuilt<T>();
  }
}

}  // namespace detail

/// The identity element of T.
template <Monoid T>
constexpr T mempty() {
  return MonoidImpl<T>::mempty();
}

/// Rejects a type without a monoid: fails the build, saying why.
template <class T>
requires(!Monoid<T>) T mempty() { return detail::rejectMonoid<T>(); }

/// The monoid's combine: the same as combine.
template <Monoid T>
constexpr T mappend(const T& a, const T& b) {
  return combine(a, b);
}

/// Rejects a type without a monoid: fails the build, saying why.
template <class T>
requires(!Monoid<T>) T mappend(const T&, const T&) { return detail::rejectMonoid<T>(); }

/// op(x1, op(x2, ... op(xn, last))) over the elements of xs: the right fold
/// that ends in `last`, combining without recursion.
template <class R, class T, class Op>
requires std::ranges::bidirectional_range<const R> && std::ranges::common_range<const R>
constexpr T foldRight(const R& xs, T last, const Op& op) {
  using Element = std::ranges::range_value_t<const R>;
  for (auto it = std::ranges::rbegin(xs); it != std::ranges::rend(xs); ++it) {
    last = op(static_cast<const Element&>(*it), last);
  }
  return last;
}

/// `x1 <> (x2 <> (... <> (xn <> mempty)))`; mempty for no elements. The identity
/// is computed once.
template <class R>
requires std::ranges::bidirectional_range<const R> && std::ranges::common_range<const R> &&
    Monoid<std::ranges::range_value_t<const R>>
constexpr std::ranges::range_value_t<const R> mconcat(const R& xs) {
  using T = std::ranges::range_value_t<const R>;
  return foldRight(xs, mempty<T>(), [](const T& x, const T& acc) { return combine(x, acc); });
}

/// Rejects elements without a monoid: fails the build, saying why.
template <class R>
requires std::ranges::bidirectional_range<const R> && std::ranges::common_range<const R> &&
    (!Monoid<std::ranges::range_value_t<const R>>)
        std::ranges::range_value_t<const R> mconcat(const R&) {
  return detail::rejectMonoid<std::ranges::range_value_t<const R>>();
}

}  // namespace algebra
