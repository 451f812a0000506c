// unitwrap/copointed/wrappers.hpp: `copoint` for single-value wrappers and the non-empty
// containers.
//
// A wrapper gives its value, a non-empty list its head, a tree its root's value.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <algebra/wrappers.hpp>
#include <functors/non_empty.hpp>
#include <functors/tree.hpp>
#include <functors/wrappers.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

/// The wrapped value.
template <class A>
struct CopointedImpl<functors::Identity<A>>
    : detail::CopointField<&functors::Identity<A>::runIdentity> {};
/// The wrapped value.
template <class A>
struct CopointedImpl<algebra::Dual<A>> : detail::CopointField<&algebra::Dual<A>::getDual> {};
/// The wrapped value.
template <class A>
struct CopointedImpl<algebra::Sum<A>> : detail::CopointField<&algebra::Sum<A>::getSum> {};
/// The wrapped value.
template <class A>
struct CopointedImpl<algebra::Product<A>> : detail::CopointField<&algebra::Product<A>::getProduct> {
};
/// The wrapped value.
template <class A>
struct CopointedImpl<algebra::First<A>> : detail::CopointField<&algebra::First<A>::getFirst> {};
/// The wrapped value.
template <class A>
struct CopointedImpl<algebra::Last<A>> : detail::CopointField<&algebra::Last<A>::getLast> {};
/// The wrapped value.
template <class A>
struct CopointedImpl<algebra::Max<A>> : detail::CopointField<&algebra::Max<A>::getMax> {};
/// The wrapped value.
template <class A>
struct CopointedImpl<algebra::Min<A>> : detail::CopointField<&algebra::Min<A>::getMin> {};
/// The wrapped value.
template <class M>
struct CopointedImpl<algebra::WrappedMonoid<M>>
    : detail::CopointField<&algebra::WrappedMonoid<M>::unwrapMonoid> {};
/// The wrapped value.
template <class Tag, class A>
struct CopointedImpl<functors::Tagged<Tag, A>>
    : detail::CopointField<&functors::Tagged<Tag, A>::unTagged> {};

/// The head.
template <class A>
struct CopointedImpl<functors::NonEmpty<A>> : detail::CopointField<&functors::NonEmpty<A>::head> {};

/// The root's value.
template <class A>
struct CopointedImpl<functors::Tree<A>> : detail::CopointField<&functors::Tree<A>::rootLabel> {};

}  // namespace unitwrap
