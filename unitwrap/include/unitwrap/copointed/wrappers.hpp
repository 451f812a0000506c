// unitwrap/copointed/wrappers.hpp
//
// `copoint` for single-value wrappers (the wrapped value) and for the
// non-empty containers (the head of a non-empty list, the root of a tree).
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <algebra/wrappers.hpp>
#include <functors/non_empty.hpp>
#include <functors/tree.hpp>
#include <functors/wrappers.hpp>
#include <unitwrap/copointed/core.hpp>

namespace unitwrap {

// The wrapped value.
template <class A>
struct CopointedImpl<functors::Identity<A>>
    : detail::CopointField<&functors::Identity<A>::runIdentity> {};
// Only one layer is removed: copoint of a Dual<Sum<int>> gives the Sum<int>, not the int. A needs
// no copoint of its own, hence no requires clause.
template <class A>
struct CopointedImpl<algebra::Dual<A>> : detail::CopointField<&algebra::Dual<A>::getDual> {};
template <class A>
struct CopointedImpl<algebra::Sum<A>> : detail::CopointField<&algebra::Sum<A>::getSum> {};
// Nothing is multiplied; the stored factor is read as it stands, so a Product holding 5 gives 5.
template <class A>
struct CopointedImpl<algebra::Product<A>> : detail::CopointField<&algebra::Product<A>::getProduct> {
};
template <class A>
struct CopointedImpl<algebra::First<A>> : detail::CopointField<&algebra::First<A>::getFirst> {};
template <class A>
struct CopointedImpl<algebra::Last<A>> : detail::CopointField<&algebra::Last<A>::getLast> {};
// For a non-const lvalue the result is a reference to the field itself, so assigning to copoint(m)
// changes m; for an rvalue, unitwrap::copoint returns a value instead.
template <class A>
struct CopointedImpl<algebra::Max<A>> : detail::CopointField<&algebra::Max<A>::getMax> {};
template <class A>
struct CopointedImpl<algebra::Min<A>> : detail::CopointField<&algebra::Min<A>::getMin> {};
template <class M>
struct CopointedImpl<algebra::WrappedMonoid<M>>
    : detail::CopointField<&algebra::WrappedMonoid<M>::unwrapMonoid> {};
// Tag takes part only in matching the type: the same field is read whatever Tag is, and the
// element type is that of unTagged.
template <class Tag, class A>
struct CopointedImpl<functors::Tagged<Tag, A>>
    : detail::CopointField<&functors::Tagged<Tag, A>::unTagged> {};

// The head.
template <class A>
struct CopointedImpl<functors::NonEmpty<A>> : detail::CopointField<&functors::NonEmpty<A>::head> {};

// The root's value.
template <class A>
struct CopointedImpl<functors::Tree<A>> : detail::CopointField<&functors::Tree<A>::rootLabel> {};

}  // namespace unitwrap
