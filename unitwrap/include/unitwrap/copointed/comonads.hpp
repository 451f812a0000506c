// unitwrap/copointed/comonads.hpp: `copoint` for context-carrying structures (`EnvT`, `StoreT`,
// `TracedT`).
//
// The environment is ignored, a store's accessor is read at its current position, a traced function
// at the default of its argument.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <functional>
#include <type_traits>

#include <functors/comonads.hpp>
#include <functors/default_value.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

/// W's `copoint` of the structure; the environment is not used.
template <class E, template <class...> class W, class A>
requires Copointed<W<A>>
struct CopointedImpl<functors::EnvT<E, W, A>>
    : detail::CopointThrough<&functors::EnvT<E, W, A>::structure> {
};

/// The accessor, taken out with W's `copoint`, applied to the current
/// position.
template <class S, template <class...> class W, class A>
requires Copointed<W<std::function<A(S)>>>
struct CopointedImpl<functors::StoreT<S, W, A>> {
  static A copoint(const functors::StoreT<S, W, A>& store) {
    return unitwrap::copoint(store.accessor)(store.position);
  }
};

/// The function, taken out with W's `copoint`, applied to the default of M.
template <class M, template <class...> class W, class A>
requires functors::HasDefaultValue<M> && Copointed<W<std::function<A(M)>>>
struct CopointedImpl<functors::TracedT<M, W, A>> {
  static A copoint(const functors::TracedT<M, W, A>& traced) {
    return unitwrap::copoint(traced.runTracedT)(functors::defaultValue<M>());
  }
};

}  // namespace unitwrap
