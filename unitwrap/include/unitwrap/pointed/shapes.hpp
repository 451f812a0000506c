// unitwrap/pointed/shapes.hpp: `point` for the shapes of the structural representation, in its
// one-parameter view.
//
// The element (`Par1`), the alternative without fields (`U1`), and the shapes built around inner
// shapes or structures.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <concepts>
#include <type_traits>
#include <utility>

#include <generics/shapes.hpp>
#include <unitwrap/pointed/core.hpp>

namespace unitwrap {

/// The shape holding x.
template <class P>
struct PointedImpl<generics::Par1<P>> {
  using element_type = P;
  static constexpr generics::Par1<P> point(P x) { return {std::move(x)}; }
};

/// `U1`; x is not used. The plain view (P = void) has no element type.
template <class P>
requires(!std::is_void_v<P>) struct PointedImpl<generics::U1<P>> {
  using element_type = P;
  static constexpr generics::U1<P> point(P) { return {}; }
};

/// The shape around F's `point` of x.
template <template <class...> class F, class P>
requires Pointed<F<P>>
struct PointedImpl<generics::Rec1<F, P>> : detail::PointAround<generics::Rec1<F, P>, F<P>> {
};

/// The metadata shape around the inner shape's `point` of x.
template <class Meta, class F>
requires Pointed<F>
struct PointedImpl<generics::M1<Meta, F>> : detail::PointAround<generics::M1<Meta, F>, F> {
};

/// F's `point` of G's `point` of x (G first).
template <template <class...> class F, template <class...> class G, class P>
requires Pointed<G<P>> && Pointed<F<G<P>>>
struct PointedImpl<generics::Comp1<F, G, P>>
    : detail::PointNested<generics::Comp1<F, G, P>, F<G<P>>, G<P>> {
};

/// (F's `point` of x, G's `point` of x), F's part first and given a copy;
/// both shapes must share the element type.
template <class F, class G>
requires Pointed<F> && Pointed<G> && std::same_as<PointElement<F>, PointElement<G>> &&
    std::copy_constructible<PointElement<F>>
struct PointedImpl<generics::Prod1<F, G>> {
  using element_type = PointElement<F>;
  static constexpr generics::Prod1<F, G> point(element_type x) {
    F first = unitwrap::point<F>(x);
    return {std::move(first), unitwrap::point<G>(std::move(x))};
  }
};

}  // namespace unitwrap
