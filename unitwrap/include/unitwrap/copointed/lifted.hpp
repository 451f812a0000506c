// unitwrap/copointed/lifted.hpp: `copoint` for wrappers around a structure of an inner type and for
// compositions.
//
// A wrapper gives the inner `copoint` of its structure; a composition applies the outer `copoint`
// first.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <utility>

#include <functors/lifted.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

/// F's `copoint` of the wrapped structure.
template <template <class...> class F, class A>
requires Copointed<F<A>>
struct CopointedImpl<functors::IdentityT<F, A>>
    : detail::CopointThrough<&functors::IdentityT<F, A>::runIdentityT> {
};

template <template <class...> class F, class A>
requires Copointed<F<A>>
struct CopointedImpl<functors::Reverse<F, A>>
    : detail::CopointThrough<&functors::Reverse<F, A>::getReverse> {
};

template <template <class...> class F, class A>
requires Copointed<F<A>>
struct CopointedImpl<functors::Backwards<F, A>>
    : detail::CopointThrough<&functors::Backwards<F, A>::forwards> {
};

template <template <class...> class F, class A>
requires Copointed<F<A>>
struct CopointedImpl<functors::WrappedApplicative<F, A>>
    : detail::CopointThrough<&functors::WrappedApplicative<F, A>::unwrapApplicative> {
};

template <template <class...> class M, class A>
requires Copointed<M<A>>
struct CopointedImpl<functors::WrappedMonad<M, A>>
    : detail::CopointThrough<&functors::WrappedMonad<M, A>::unwrapMonad> {
};

/// G's `copoint` of F's `copoint` of the value (F first).
template <template <class...> class F, template <class...> class G, class A>
requires Copointed<F<G<A>>> && Copointed<G<A>>
struct CopointedImpl<functors::Compose<F, G, A>> {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& compose) {
    return unitwrap::copoint(unitwrap::copoint(std::forward<Self>(compose).getCompose));
  }
};

}  // namespace unitwrap
