// unitwrap/pointed/core.hpp: the `Pointed` interface and `point`, which builds a value of a type
// from one element.
//
// Implementations are specialisations of `PointedImpl`; what an implementation needs of F's fixed
// parameters is a constraint of its specialisation, so a type whose needs are unmet is simply not
// `Pointed` and `point` does not compile for it.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <concepts>
#include <utility>

namespace unitwrap {

/// Specialise for a served type `T = F<A>` with `using element_type = A;` and
/// `static T point(A x)`, constrained by what the implementation needs.
template <class T>
struct PointedImpl {};

/// The element type A of a pointed type `F<A>`.
template <class T>
using PointElement = typename PointedImpl<T>::element_type;

/// Satisfied by the types that have a `point` implementation whose needs are
/// met.
template <class T>
concept Pointed = requires(PointElement<T> x) {
  { PointedImpl<T>::point(std::move(x)) } -> std::same_as<T>;
};

/// The value of T built from x: `point<std::optional<int>>(5)`.
template <Pointed T>
constexpr T point(PointElement<T> x) {
  return PointedImpl<T>::point(std::move(x));
}

namespace detail {
// `point` of a wrapper W around a structure Inner: the wrapper around Inner's
// `point` of x.
template <class W, class Inner>
struct PointAround {
  using element_type = PointElement<Inner>;
  static constexpr W point(element_type x) { return W{unitwrap::point<Inner>(std::move(x))}; }
};

// `point` of a wrapper W around a structure Outer of structures Inner:
// Outer's `point` of Inner's `point` of x, Inner's first.
template <class W, class Outer, class Inner>
struct PointNested {
  using element_type = PointElement<Inner>;
  static constexpr W point(element_type x) {
    return W{unitwrap::point<Outer>(unitwrap::point<Inner>(std::move(x)))};
  }
};
}  // namespace detail

}  // namespace unitwrap
