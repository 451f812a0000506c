// unitwrap/pointed/transformers.hpp: `point` for computations layered over an inner computation
// type M.
//
// Each is M's `point` of the layer's own trivial result.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <concepts>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <functors/choices.hpp>
#include <functors/default_value.hpp>
#include <functors/transformers.hpp>
#include <unitwrap/pointed/containers.hpp>
#include <unitwrap/pointed/core.hpp>

namespace unitwrap {

/// M's `point` of present x.
template <template <class...> class M, class A>
requires Pointed<M<std::optional<A>>>
struct PointedImpl<functors::MaybeT<M, A>>
    : detail::PointNested<functors::MaybeT<M, A>, M<std::optional<A>>, std::optional<A>> {
};

/// M's `point` of the right alternative holding x.
template <class E, template <class...> class M, class A>
requires Pointed<M<functors::Either<E, A>>>
struct PointedImpl<functors::ExceptT<E, M, A>>
    : detail::PointNested<functors::ExceptT<E, M, A>, M<functors::Either<E, A>>,
                          functors::Either<E, A>> {
};

/// M's `point` of the right alternative holding x.
template <class E, template <class...> class M, class A>
requires Pointed<M<functors::Either<E, A>>>
struct PointedImpl<functors::ErrorT<E, M, A>>
    : detail::PointNested<functors::ErrorT<E, M, A>, M<functors::Either<E, A>>,
                          functors::Either<E, A>> {
};

/// M's `point` of the one-element list.
template <template <class...> class M, class A>
requires Pointed<M<std::vector<A>>>
struct PointedImpl<functors::ListT<M, A>>
    : detail::PointNested<functors::ListT<M, A>, M<std::vector<A>>, std::vector<A>> {
};

/// The function that ignores the environment and returns M's `point` of x.
/// The inner value is made here, once, and every run returns a copy of it.
template <class R, template <class...> class M, class A>
requires Pointed<M<A>> && std::copy_constructible<M<A>>
struct PointedImpl<functors::ReaderT<R, M, A>> {
  using element_type = A;
  static functors::ReaderT<R, M, A> point(A x) {
    return {[inner = unitwrap::point<M<A>>(std::move(x))](R) { return inner; }};
  }
};

namespace detail {
// `point` of a state transformer T over M: s goes to M's `point` of (x, s).
template <class T, class S, template <class...> class M, class A>
struct PointState {
  using element_type = A;
  static T point(A x) {
    return {[x = std::move(x)](S s) {
      return unitwrap::point<M<std::pair<A, S>>>({x, std::move(s)});
    }};
  }
};

// `point` of a writer transformer T over M: M's `point` of (x, default of W).
template <class T, class W, template <class...> class M, class A>
struct PointWriter {
  using element_type = A;
  static constexpr T point(A x) {
    return {unitwrap::point<M<std::pair<A, W>>>({std::move(x), functors::defaultValue<W>()})};
  }
};

// `point` of a reader-writer-state transformer T over M: (environment, s)
// goes to M's `point` of (x, s, default of W).
template <class T, class R, class W, class S, template <class...> class M, class A>
struct PointRWS {
  using element_type = A;
  static T point(A x) {
    return {[x = std::move(x)](R, S s) {
      return unitwrap::point<M<std::tuple<A, S, W>>>(
          {x, std::move(s), functors::defaultValue<W>()});
    }};
  }
};
}  // namespace detail

/// s goes to M's `point` of (x, s), for both state transformers. Every run
/// copies x, as does every run of a reader-writer-state transformer.
template <class S, template <class...> class M, class A>
requires std::copy_constructible<A> && Pointed<M<std::pair<A, S>>>
struct PointedImpl<functors::lazy::StateT<S, M, A>>
    : detail::PointState<functors::lazy::StateT<S, M, A>, S, M, A> {
};

template <class S, template <class...> class M, class A>
requires std::copy_constructible<A> && Pointed<M<std::pair<A, S>>>
struct PointedImpl<functors::strict::StateT<S, M, A>>
    : detail::PointState<functors::strict::StateT<S, M, A>, S, M, A> {
};

/// M's `point` of (x, default of W), for both writer transformers.
template <class W, template <class...> class M, class A>
requires functors::HasDefaultValue<W> && Pointed<M<std::pair<A, W>>>
struct PointedImpl<functors::lazy::WriterT<W, M, A>>
    : detail::PointWriter<functors::lazy::WriterT<W, M, A>, W, M, A> {
};

template <class W, template <class...> class M, class A>
requires functors::HasDefaultValue<W> && Pointed<M<std::pair<A, W>>>
struct PointedImpl<functors::strict::WriterT<W, M, A>>
    : detail::PointWriter<functors::strict::WriterT<W, M, A>, W, M, A> {
};

/// (environment, s) goes to M's `point` of (x, s, default of W), for both
/// reader-writer-state transformers.
template <class R, class W, class S, template <class...> class M, class A>
requires std::copy_constructible<A> && functors::HasDefaultValue<W> &&
    Pointed<M<std::tuple<A, S, W>>>
struct PointedImpl<functors::lazy::RWST<R, W, S, M, A>>
    : detail::PointRWS<functors::lazy::RWST<R, W, S, M, A>, R, W, S, M, A> {
};

template <class R, class W, class S, template <class...> class M, class A>
requires std::copy_constructible<A> && functors::HasDefaultValue<W> &&
    Pointed<M<std::tuple<A, S, W>>>
struct PointedImpl<functors::strict::RWST<R, W, S, M, A>>
    : detail::PointRWS<functors::strict::RWST<R, W, S, M, A>, R, W, S, M, A> {
};

}  // namespace unitwrap
