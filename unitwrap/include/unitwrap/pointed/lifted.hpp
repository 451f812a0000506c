// unitwrap/pointed/lifted.hpp: `point` for wrappers around structures of inner types, and for
// compositions and pairs of two.
//
// A wrapper holds the inner `point` (or the inner `return_`) of x.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <concepts>
#include <utility>

#include <functors/lifted.hpp>
#include <functors/monad.hpp>
#include <unitwrap/pointed/core.hpp>

namespace unitwrap {

/// The wrapper around F's `point` of x.
template <template <class...> class F, class A>
requires Pointed<F<A>>
struct PointedImpl<functors::IdentityT<F, A>>
    : detail::PointAround<functors::IdentityT<F, A>, F<A>> {
};

template <template <class...> class F, class A>
requires Pointed<F<A>>
struct PointedImpl<functors::Reverse<F, A>> : detail::PointAround<functors::Reverse<F, A>, F<A>> {
};

template <template <class...> class F, class A>
requires Pointed<F<A>>
struct PointedImpl<functors::Backwards<F, A>>
    : detail::PointAround<functors::Backwards<F, A>, F<A>> {
};

template <template <class...> class F, class A>
requires Pointed<F<A>>
struct PointedImpl<functors::WrappedApplicative<F, A>>
    : detail::PointAround<functors::WrappedApplicative<F, A>, F<A>> {
};

/// The wrapper around M's `return_` of x.
template <template <class...> class M, class A>
requires functors::Monad<M<A>>
struct PointedImpl<functors::WrappedMonad<M, A>> {
  using element_type = A;
  static constexpr functors::WrappedMonad<M, A> point(A x) {
    return {functors::return_<M<A>>(std::move(x))};
  }
};

/// F's `point` of G's `point` of x (G first).
template <template <class...> class F, template <class...> class G, class A>
requires Pointed<G<A>> && Pointed<F<G<A>>>
struct PointedImpl<functors::Compose<F, G, A>>
    : detail::PointNested<functors::Compose<F, G, A>, F<G<A>>, G<A>> {
};

/// (F's `point` of x, G's `point` of x), F's part first; F's part gets a copy.
template <template <class...> class F, template <class...> class G, class A>
requires std::copy_constructible<A> && Pointed<F<A>> && Pointed<G<A>>
struct PointedImpl<functors::Product<F, G, A>> {
  using element_type = A;
  static constexpr functors::Product<F, G, A> point(A x) {
    F<A> first = unitwrap::point<F<A>>(x);
    return {std::move(first), unitwrap::point<G<A>>(std::move(x))};
  }
};

}  // namespace unitwrap
