// unitwrap/copointed/choices.hpp: `copoint` for the choice types (`Lift`, `MaybeApply`, `Sum`).
//
// It looks at the alternative held and applies only its rule; the other side's `copoint` is never
// called.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <utility>

#include <functors/choices.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

/// `Pure`: its value; the structure: F's `copoint` of it.
template <template <class...> class F, class A>
requires Copointed<F<A>>
struct CopointedImpl<functors::Lift<F, A>> {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& lift) {
    return detail::copointChoice(
        std::forward<Self>(lift).value,
        [](auto&& pure) -> decltype(auto) { return (std::forward<decltype(pure)>(pure).value); },
        [](auto&& other) -> decltype(auto) {
          return unitwrap::copoint(std::forward<decltype(other)>(other).value);
        });
  }
};

/// The structure (left): F's `copoint` of it; the plain value (right): itself.
template <template <class...> class F, class A>
requires Copointed<F<A>>
struct CopointedImpl<functors::MaybeApply<F, A>> {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& maybeApply) {
    return detail::copointChoice(
        std::forward<Self>(maybeApply).runMaybeApply.value,
        [](auto&& left) -> decltype(auto) {
          return unitwrap::copoint(std::forward<decltype(left)>(left).value);
        },
        [](auto&& right) -> decltype(auto) {
          return (std::forward<decltype(right)>(right).value);
        });
  }
};

/// The left structure: F's `copoint` of it; the right one: G's.
template <template <class...> class F, template <class...> class G, class A>
requires Copointed<F<A>> && Copointed<G<A>>
struct CopointedImpl<functors::Sum<F, G, A>> {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& sum) {
    return detail::copointChoice(
        std::forward<Self>(sum).value,
        [](auto&& left) -> decltype(auto) {
          return unitwrap::copoint(std::forward<decltype(left)>(left).value);
        },
        [](auto&& right) -> decltype(auto) {
          return unitwrap::copoint(std::forward<decltype(right)>(right).value);
        });
  }
};

}  // namespace unitwrap
