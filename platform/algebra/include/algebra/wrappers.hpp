// algebra/wrappers.hpp: the standard wrappers, each picking one of the semigroups or monoids a type
// could have.
//
// Numbers under addition or multiplication, the smaller or larger of two values, the first or last
// of them, a flipped combine, and function composition; their implementations live in
// algebra/wrapper_instances.hpp. Their defaulted comparisons are constexpr exactly when the wrapped
// type's are.
#pragma once

#include <compare>
#include <concepts>
#include <functional>
#include <optional>

namespace algebra {

/// Numbers under addition; the identity is 0. Integers wrap around on
/// overflow.
template <class A>
struct Sum {
  A getSum;  ///< The number.
  friend bool operator==(const Sum&, const Sum&) = default;
};

/// Numbers under multiplication; the identity is 1. Integers wrap around on
/// overflow.
template <class A>
struct Product {
  A getProduct;  ///< The number.
  friend bool operator==(const Product&, const Product&) = default;
};

/// The smaller of two values (the left one on a tie); the identity is the
/// largest value of a bounded type.
template <class A>
struct Min {
  A getMin;  ///< The value.
  friend bool operator==(const Min&, const Min&) = default;
};

/// The larger of two values (the left one on a tie, as for std::max); the
/// identity is the smallest value of a bounded type.
template <class A>
struct Max {
  A getMax;  ///< The value.
  friend bool operator==(const Max&, const Max&) = default;
};

/// The left of two values; a semigroup without identity.
template <class A>
struct First {
  A getFirst;  ///< The value.
  friend bool operator==(const First&, const First&) = default;
};

/// The right of two values; a semigroup without identity.
template <class A>
struct Last {
  A getLast;  ///< The value.
  friend bool operator==(const Last&, const Last&) = default;
};

/// The semigroup of A with its operands swapped.
template <class A>
struct Dual {
  A getDual;  ///< The value, combined with its operands swapped.
  friend bool operator==(const Dual&, const Dual&) = default;
};

/// The wrappers whose identity is the absent value: `First` and `Last` of an optional.
namespace monoid {

/// The leftmost present value; the identity is the absent value.
template <class A>
struct First {
  std::optional<A> getFirst;  ///< The value, or none.
  friend bool operator==(const First&, const First&) = default;
};

/// The rightmost present value; the identity is the absent value.
template <class A>
struct Last {
  std::optional<A> getLast;  ///< The value, or none.
  friend bool operator==(const Last&, const Last&) = default;
};

}  // namespace monoid

/// Takes the semigroup of a monoid M from M's own monoid operations.
template <class M>
struct WrappedMonoid {
  M unwrapMonoid;  ///< The monoid value.
  friend bool operator==(const WrappedMonoid&, const WrappedMonoid&) = default;
};

/// A key with a payload. Equality and order look at the key alone, so that
/// `Min<Arg<K, V>>` / `Max<Arg<K, V>>` find the payload of the least / greatest
/// key.
template <class A, class B>
struct Arg {
  A first;   ///< The key.
  B second;  ///< The payload.
  friend constexpr bool operator==(const Arg& x,
                                   const Arg& y) requires std::equality_comparable<A> {
    return x.first == y.first;
  }
  /// The order of the keys.
  friend constexpr auto operator<=>(const Arg& x,
                                    const Arg& y) requires std::three_way_comparable<A> {
    return x.first <=> y.first;
  }
};

/// Functions from A to A under composition: the left operand is applied last.
/// Functions have no equality, so neither has Endo.
template <class A>
struct Endo {
  std::function<A(A)> appEndo;  ///< The function.
};

}  // namespace algebra
