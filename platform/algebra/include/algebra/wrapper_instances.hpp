// algebra/wrapper_instances.hpp: the semigroup and monoid implementations of the standard wrappers
// of algebra/wrappers.hpp.
//
// A wrapper's SemigroupImpl covers every element type, with combine constrained to the elements it
// serves, so that the wrapper keeps its own say: `Sum<std::string>` has no semigroup, rather than
// one borrowed from its field.
#pragma once

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include <algebra/monoid.hpp>
#include <algebra/semigroup.hpp>
#include <algebra/wrappers.hpp>

namespace algebra {

namespace detail {

// A number: closed under + and *, with 0 and 1.
template <class A>
concept Number = requires(const A& a, const A& b) {
  static_cast<A>(a + b);
  static_cast<A>(a * b);
  static_cast<A>(0);
  static_cast<A>(1);
};

template <class A>
concept Ordered = requires(const A& a, const A& b) {
  { a < b } -> std::convertible_to<bool>;
};

// A type with a least and a greatest value, told by std::numeric_limits
// (which a user may specialise for their own type).
template <class A>
concept Bounded =
    Ordered<A> && std::numeric_limits<A>::is_specialized && std::numeric_limits<A>::is_bounded;

// The greatest value of A; infinity where A has one, so that it stays an
// identity for every value of A.
template <Bounded A>
constexpr A greatest() {
  if constexpr (std::numeric_limits<A>::has_infinity) {
    return std::numeric_limits<A>::infinity();
  } else {
    return std::numeric_limits<A>::max();
  }
}

template <Bounded A>
constexpr A least() {
  if constexpr (std::numeric_limits<A>::has_infinity) {
    return -std::numeric_limits<A>::infinity();
  } else {
    return std::numeric_limits<A>::lowest();
  }
}

// The unsigned type integer arithmetic on A is done in: at least as wide as
// unsigned int, so that no operand is promoted back to a signed int.
template <class A>
using WrappingArithmetic = std::make_unsigned_t<std::common_type_t<A, int>>;

// Integers wrap around modulo 2^bits, as a fixed-width two's complement
// machine does, instead of overflowing (undefined for signed types, and for
// unsigned types narrower than int, which promote to int).
template <class A>
inline constexpr bool wraps = std::is_integral_v<A> && !std::is_same_v<A, bool>;

template <class A>
constexpr A add(const A& a, const A& b) {
  if constexpr (wraps<A>) {
    using U = WrappingArithmetic<A>;
    return static_cast<A>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
  } else {
    return static_cast<A>(a + b);
  }
}

template <class A>
constexpr A multiply(const A& a, const A& b) {
  if constexpr (wraps<A>) {
    using U = WrappingArithmetic<A>;
    return static_cast<A>(static_cast<U>(static_cast<U>(a) * static_cast<U>(b)));
  } else {
    return static_cast<A>(a * b);
  }
}

}  // namespace detail

/// Addition, for numbers.
template <class A>
struct SemigroupImpl<Sum<A>> {
  static constexpr Sum<A> combine(const Sum<A>& x, const Sum<A>& y) requires detail::Number<A> {
    return {detail::add(x.getSum, y.getSum)};
  }
};

/// 0.
template <detail::Number A>
struct MonoidImpl<Sum<A>> {
  static constexpr Sum<A> mempty() { return {static_cast<A>(0)}; }
};

/// Multiplication, for numbers.
template <class A>
struct SemigroupImpl<Product<A>> {
  static constexpr Product<A> combine(const Product<A>& x,
                                      const Product<A>& y) requires detail::Number<A> {
    return {detail::multiply(x.getProduct, y.getProduct)};
  }
};

/// 1.
template <detail::Number A>
struct MonoidImpl<Product<A>> {
  static constexpr Product<A> mempty() { return {static_cast<A>(1)}; }
};

/// The smaller value, the left one on a tie, for ordered types.
template <class A>
struct SemigroupImpl<Min<A>> {
  static constexpr Min<A> combine(const Min<A>& x, const Min<A>& y) requires detail::Ordered<A> {
    return y.getMin < x.getMin ? y : x;
  }
};

/// The greatest value (infinity where A has one), for bounded types.
template <detail::Bounded A>
struct MonoidImpl<Min<A>> {
  static constexpr Min<A> mempty() { return {detail::greatest<A>()}; }
};

/// The larger value, the left one on a tie, for ordered types.
template <class A>
struct SemigroupImpl<Max<A>> {
  static constexpr Max<A> combine(const Max<A>& x, const Max<A>& y) requires detail::Ordered<A> {
    return x.getMax < y.getMax ? y : x;
  }
};

/// The least value (minus infinity where A has one), for bounded types.
template <detail::Bounded A>
struct MonoidImpl<Max<A>> {
  static constexpr Max<A> mempty() { return {detail::least<A>()}; }
};

/// The left operand.
template <class A>
struct SemigroupImpl<First<A>> {
  static constexpr First<A> combine(const First<A>& x, const First<A>&) { return x; }
};

/// The right operand.
template <class A>
struct SemigroupImpl<Last<A>> {
  static constexpr Last<A> combine(const Last<A>&, const Last<A>& y) { return y; }
};

/// The left operand if it holds a value, else the right one.
template <class A>
struct SemigroupImpl<monoid::First<A>> {
  static constexpr monoid::First<A> combine(const monoid::First<A>& x, const monoid::First<A>& y) {
    return x.getFirst ? x : y;
  }
};

/// The absent value.
template <class A>
struct MonoidImpl<monoid::First<A>> {
  static constexpr monoid::First<A> mempty() { return {std::nullopt}; }
};

/// The right operand if it holds a value, else the left one.
template <class A>
struct SemigroupImpl<monoid::Last<A>> {
  static constexpr monoid::Last<A> combine(const monoid::Last<A>& x, const monoid::Last<A>& y) {
    return y.getLast ? y : x;
  }
};

/// The absent value.
template <class A>
struct MonoidImpl<monoid::Last<A>> {
  static constexpr monoid::Last<A> mempty() { return {std::nullopt}; }
};

/// A's combine with the operands swapped.
template <class A>
struct SemigroupImpl<Dual<A>> {
  static constexpr Dual<A> combine(const Dual<A>& x, const Dual<A>& y) requires Semigroup<A> {
    return {algebra::combine(y.getDual, x.getDual)};
  }
};

/// A's identity.
template <Monoid A>
struct MonoidImpl<Dual<A>> {
  static constexpr Dual<A> mempty() { return {algebra::mempty<A>()}; }
};

/// M's `mappend`.
template <class M>
struct SemigroupImpl<WrappedMonoid<M>> {
  static constexpr WrappedMonoid<M> combine(const WrappedMonoid<M>& x,
                                            const WrappedMonoid<M>& y) requires Monoid<M> {
    return {algebra::mappend(x.unwrapMonoid, y.unwrapMonoid)};
  }
};

/// M's identity.
template <Monoid M>
struct MonoidImpl<WrappedMonoid<M>> {
  static constexpr WrappedMonoid<M> mempty() { return {algebra::mempty<M>()}; }
};

/// Composition: the right operand is applied first.
template <class A>
struct SemigroupImpl<Endo<A>> {
  static Endo<A> combine(const Endo<A>& f, const Endo<A>& g) {
    return {[f, g](A a) { return f.appEndo(g.appEndo(std::move(a))); }};
  }
};

/// The identity function.
template <class A>
struct MonoidImpl<Endo<A>> {
  static Endo<A> mempty() {
    return {[](A a) { return a; }};
  }
};

namespace monoid {

// So that argument-dependent lookup finds combine for these wrappers too.
using algebra::combine;

}  // namespace monoid

}  // namespace algebra
