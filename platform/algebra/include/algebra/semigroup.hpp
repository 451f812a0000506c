// algebra/semigroup.hpp: the semigroup interface, an associative combine of two values of one type.
//
// A type opts in by specialising `SemigroupImpl` with `static T combine(const T&, const T&)`;
// `combine`, `sconcat` and `stimes` are then available for it. The implementations for the standard
// types and wrappers live in algebra/std_instances.hpp and algebra/wrapper_instances.hpp (all of
// them: algebra/algebra.hpp).
#pragma once

#include <concepts>
#include <stdexcept>
#include <utility>
#include <vector>

namespace algebra {

/// Specialise with `static T combine(const T&, const T&)`, which must be
/// associative. A specialisation may leave combine out (or constrain it away)
/// for some T and give `static void reject()` instead, which fails the build
/// with a message saying why T has no semigroup; every operation that needs one
/// calls it. The primary template alone carries `Unspecialised`.
template <class T>
struct SemigroupImpl {
  using Unspecialised = void;  ///< Marks the primary template: see SemigroupSpecialised.
};

/// T has a semigroup implementation.
template <class T>
concept Semigroup = requires(const T& a, const T& b) {
  { SemigroupImpl<T>::combine(a, b) } -> std::same_as<T>;
};

/// Someone has declared T's semigroup, whether or not it applies to T: a
/// specialisation of SemigroupImpl covers T.
template <class T>
concept SemigroupSpecialised = !requires {
  typename SemigroupImpl<T>::Unspecialised;
};

namespace detail {

// Never defined: stands for the result of an operation whose build has failed.
template <class T>
T unbuilt();

// The build stops here when an operation needs a semigroup of T and T has none.
template <class T>
struct TypeWithoutSemigroup {
  static_assert(Semigroup<T>,
                "algebra: the type has no semigroup: choose one through a wrapper (algebra::Sum, "
                "Product, Min, Max, First, Last) or specialise algebra::SemigroupImpl for it; "
                "a record takes the field-wise one of fieldfold (gmappend, gmconcat, "
                "GenericSemigroupMonoid)");
};

// Fails the build for T without a semigroup, with T's own reason where its
// SemigroupImpl gives one.
template <class T>
T rejectSemigroup() {
  if constexpr (requires { SemigroupImpl<T>::reject(); }) {
    SemigroupImpl<T>::reject();
  } else {
    (void)TypeWithoutSemigroup<T>{};
  }
  return unbuilt<T>();
}

}  // namespace detail

/// The semigroup combine of a and b (a on the left).
template <Semigroup T>
constexpr T combine(const T& a, const T& b) {
  return SemigroupImpl<T>::combine(a, b);
}

/// Rejects a type without a semigroup: fails the build, saying why. Each operation of this layer
/// has such a second overload for the types without the implementation it needs, so that their
/// use is told why rather than that no overload matches.
template <class T>
requires(!Semigroup<T>) T combine(const T&, const T&) { return detail::rejectSemigroup<T>(); }

/// A sequence of at least one value.
template <class T>
struct NonEmpty {
  T head;               ///< The first value.
  std::vector<T> tail;  ///< The values after it, possibly none.
  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;
};

/// `x1 <> (x2 <> (... <> xn))`; a single element is returned as it is, without
/// any combine.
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

/// Rejects a type without a semigroup: fails the build, saying why.
template <class T>
requires(!Semigroup<T>) T sconcat(const NonEmpty<T>&) { return detail::rejectSemigroup<T>(); }

/// x combined with itself n times, by repeated squaring (about 2 log2 n
/// combines). Throws std::invalid_argument for n below 1.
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

/// Rejects a type without a semigroup: fails the build, saying why.
template <std::integral N, class T>
requires(!Semigroup<T>) T stimesDefault(N, const T&) { return detail::rejectSemigroup<T>(); }

/// x combined with itself n times; see stimesDefault.
template <std::integral N, class T>
constexpr T stimes(N n, const T& x) {
  return stimesDefault(n, x);
}

}  // namespace algebra
