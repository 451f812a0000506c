// unitwrap/pointed/wrappers.hpp: `point` for single-value wrappers, pairs, and the types that carry
// no element.
//
// The types without an element ignore x.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <tuple>
#include <utility>

#include <algebra/wrappers.hpp>
#include <functors/default_value.hpp>
#include <functors/wrappers.hpp>
#include <unitwrap/pointed/core.hpp>

namespace unitwrap {

namespace detail {
// `point` of a wrapper W<A> whose one field holds x.
template <class W, class A>
struct PointWrapper {
  using element_type = A;
  static constexpr W point(A x) { return W{std::move(x)}; }
};
}  // namespace detail

/// The wrapper holding x.
template <class A>
struct PointedImpl<functors::Identity<A>> : detail::PointWrapper<functors::Identity<A>, A> {};
/// The wrapper holding x.
template <class A>
struct PointedImpl<algebra::Dual<A>> : detail::PointWrapper<algebra::Dual<A>, A> {};
/// The wrapper holding x.
template <class A>
struct PointedImpl<algebra::Sum<A>> : detail::PointWrapper<algebra::Sum<A>, A> {};
/// The wrapper holding x.
template <class A>
struct PointedImpl<algebra::Product<A>> : detail::PointWrapper<algebra::Product<A>, A> {};
/// The wrapper holding x.
template <class A>
struct PointedImpl<algebra::First<A>> : detail::PointWrapper<algebra::First<A>, A> {};
/// The wrapper holding x.
template <class A>
struct PointedImpl<algebra::Last<A>> : detail::PointWrapper<algebra::Last<A>, A> {};
/// The wrapper holding x.
template <class A>
struct PointedImpl<algebra::Max<A>> : detail::PointWrapper<algebra::Max<A>, A> {};
/// The wrapper holding x.
template <class A>
struct PointedImpl<algebra::Min<A>> : detail::PointWrapper<algebra::Min<A>, A> {};
/// The wrapper holding x.
template <class M>
struct PointedImpl<algebra::WrappedMonoid<M>> : detail::PointWrapper<algebra::WrappedMonoid<M>, M> {
};
/// The wrapper holding x.
template <class Tag, class A>
struct PointedImpl<functors::Tagged<Tag, A>> : detail::PointWrapper<functors::Tagged<Tag, A>, A> {};

/// `Proxy`; x is not used.
template <class A>
struct PointedImpl<functors::Proxy<A>> {
  using element_type = A;
  static constexpr functors::Proxy<A> point(A) { return {}; }
};

/// The wrapper storing the default of C; x is not used.
template <class C, class A>
requires functors::HasDefaultValue<C>
struct PointedImpl<functors::Const<C, A>> {
  using element_type = A;
  static constexpr functors::Const<C, A> point(A) { return {functors::defaultValue<C>()}; }
};

/// The wrapper storing the default of C; x is not used.
template <class C, class A>
requires functors::HasDefaultValue<C>
struct PointedImpl<functors::Constant<C, A>> {
  using element_type = A;
  static constexpr functors::Constant<C, A> point(A) { return {functors::defaultValue<C>()}; }
};

namespace detail {
// `point` of a two-part type P of C and A: (default of C, x).
template <class P, class C, class A>
struct PointAfterDefault {
  using element_type = A;
  static constexpr P point(A x) { return {functors::defaultValue<C>(), std::move(x)}; }
};
}  // namespace detail

/// The pair (default of C, x).
template <class C, class A>
requires functors::HasDefaultValue<C>
struct PointedImpl<std::pair<C, A>> : detail::PointAfterDefault<std::pair<C, A>, C, A> {
};

/// The tuple of two (default of C, x).
template <class C, class A>
requires functors::HasDefaultValue<C>
struct PointedImpl<std::tuple<C, A>> : detail::PointAfterDefault<std::tuple<C, A>, C, A> {
};

/// `Arg` with first field the default of C, second field x.
template <class C, class A>
requires functors::HasDefaultValue<C>
struct PointedImpl<algebra::Arg<C, A>> : detail::PointAfterDefault<algebra::Arg<C, A>, C, A> {
};

}  // namespace unitwrap
