// unitwrap/copointed/tuples.hpp: `copoint` for pairs, triples, quadruples and `Arg`: the last
// component.
//
// std::tuple of two is served as std::pair is.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <cstddef>
#include <tuple>
#include <utility>

#include <algebra/wrappers.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

namespace detail {
// `copoint` of a tuple-like type: its component at `Index`.
template <std::size_t Index>
struct CopointComponent {
  template <class Self>
  static constexpr decltype(auto) copoint(Self&& structure) {
    return std::get<Index>(std::forward<Self>(structure));
  }
};
}  // namespace detail

/// The second component.
template <class C, class A>
struct CopointedImpl<std::pair<C, A>> : detail::CopointComponent<1> {};

/// The second component.
template <class C, class A>
struct CopointedImpl<std::tuple<C, A>> : detail::CopointComponent<1> {};

/// The third component.
template <class B, class C, class A>
struct CopointedImpl<std::tuple<B, C, A>> : detail::CopointComponent<2> {};

/// The fourth component.
template <class B, class C, class D, class A>
struct CopointedImpl<std::tuple<B, C, D, A>> : detail::CopointComponent<3> {};

/// The second field.
template <class C, class A>
struct CopointedImpl<algebra::Arg<C, A>> : detail::CopointField<&algebra::Arg<C, A>::second> {};

}  // namespace unitwrap
