// unitwrap/copointed/shapes.hpp: `copoint` for the shapes of the structural representation, in its
// one-parameter view.
//
// The element (`Par1`), the shapes around an inner shape or structure, the choice of two shapes
// (only the held side is read) and compositions (outer `copoint` first).
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <concepts>
#include <utility>

#include <generics/shapes.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

/// The element.
template <class P>
struct CopointedImpl<generics::Par1<P>> : detail::CopointField<&generics::Par1<P>::unPar1> {};

/// F's `copoint` of the structure.
template <template <class...> class F, class P>
requires Copointed<F<P>>
struct CopointedImpl<generics::Rec1<F, P>> : detail::CopointThrough<&generics::Rec1<F, P>::unRec1> {
};

/// The inner shape's `copoint`.
template <class Meta, class F>
requires Copointed<F>
struct CopointedImpl<generics::M1<Meta, F>> : detail::CopointThrough<&generics::M1<Meta, F>::unM1> {
};

/// The left shape: F's `copoint` of it; the right one: G's. Both shapes must
/// share the element type.
template <class F, class G>
requires Copointed<F> && Copointed<G> && std::same_as<CopointElement<F>, CopointElement<G>>
struct CopointedImpl<generics::Sum1<F, G>> {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& sum) {
    return detail::copointChoice(
        std::forward<Self>(sum).value,
        [](auto&& left) -> decltype(auto) {
          return unitwrap::copoint(std::forward<decltype(left)>(left).unL1);
        },
        [](auto&& right) -> decltype(auto) {
          return unitwrap::copoint(std::forward<decltype(right)>(right).unR1);
        });
  }
};

/// G's `copoint` of F's `copoint` of the value (F first).
template <template <class...> class F, template <class...> class G, class P>
requires Copointed<F<G<P>>> && Copointed<G<P>>
struct CopointedImpl<generics::Comp1<F, G, P>> {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& comp) {
    return unitwrap::copoint(unitwrap::copoint(std::forward<Self>(comp).unComp1));
  }
};

}  // namespace unitwrap
