// unitwrap/pointed/functions.hpp: `point` for function-like types.
//
// The function, arrow or action yields x whatever it is given; the continuation-passing computation
// hands x to its continuation.
#pragma once

#include <unitwrap/requires_cxx20.hpp>

#include <concepts>
#include <functional>
#include <utility>

#include <algebra/wrappers.hpp>
#include <functors/arrow.hpp>
#include <functors/functions.hpp>
#include <functors/functor.hpp>
#include <functors/io.hpp>
#include <functors/lifted.hpp>
#include <functors/transformers.hpp>
#include <unitwrap/pointed/core.hpp>

namespace unitwrap {

/// The function that returns x for every argument; each call copies x, as the other function-like
/// types' calls do.
template <class A, class R>
requires std::copy_constructible<A>
struct PointedImpl<std::function<A(R)>> {
  using element_type = A;
  static std::function<A(R)> point(A x) {
    return [x = std::move(x)](R) { return x; };
  }
};

/// The wrapper around the function that returns x for every argument.
template <class A>
requires std::copy_constructible<A>
struct PointedImpl<algebra::Endo<A>> {
  using element_type = A;
  static algebra::Endo<A> point(A x) {
    return {[x = std::move(x)](A) { return x; }};
  }
};

/// The wrapper around the function that returns x for every structure.
template <template <class...> class W, class A, class B>
requires std::copy_constructible<B>
struct PointedImpl<functors::Cokleisli<W, A, B>> {
  using element_type = B;
  static functors::Cokleisli<W, A, B> point(B x) {
    return {[x = std::move(x)](const W<A>&) { return x; }};
  }
};

/// The computation that applies its continuation to x.
template <class R, template <class...> class M, class A>
requires std::copy_constructible<A>
struct PointedImpl<functors::ContT<R, M, A>> {
  using element_type = A;
  static functors::ContT<R, M, A> point(A x) {
    return {[x = std::move(x)](std::function<M<R>(A)> k) { return k(x); }};
  }
};

/// The action without effects that yields x.
template <class A>
requires std::copy_constructible<A>
struct PointedImpl<functors::IO<A>> {
  using element_type = A;
  static functors::IO<A> point(A x) {
    return functors::IO<A>([x = std::move(x)] { return x; });
  }
};

/// The transactional action without effects that yields x.
template <class A>
requires std::copy_constructible<A>
struct PointedImpl<functors::STM<A>> {
  using element_type = A;
  static functors::STM<A> point(A x) {
    return functors::STM<A>([x = std::move(x)] { return x; });
  }
};

/// The constant arrow yielding x, made with the arrow's own `arr`.
template <template <class...> class Arr, class B, class C>
requires std::copy_constructible<C> && functors::Arrow<Arr<B, C>>
struct PointedImpl<functors::WrappedArrow<Arr, B, C>> {
  using element_type = C;
  static functors::WrappedArrow<Arr, B, C> point(C x) {
    return {functors::arr<Arr<B, C>>([x = std::move(x)](B) { return x; })};
  }
};

/// F's `point` of the function that returns x for every argument.
template <template <class...> class F, class R, class A>
requires Pointed<std::function<A(R)>> && Pointed<F<std::function<A(R)>>>
struct PointedImpl<functors::Static<F, R, A>> {
  using element_type = A;
  static functors::Static<F, R, A> point(A x) {
    return {unitwrap::point<F<std::function<A(R)>>>(
        unitwrap::point<std::function<A(R)>>(std::move(x)))};
  }
};

namespace detail {
// G's `fmap` takes a structure of functions from A to R to a structure of R.
template <template <class...> class G, class R, class A>
concept MapsFunctions = requires(const G<std::function<R(A)>>& functions,
                                 R (*apply)(const std::function<R(A)>&)) {
  { functors::fmap(apply, functions) } -> std::same_as<G<R>>;
};
}  // namespace detail

/// The function that maps a structure of G holding functions with G's `fmap`,
/// applying each function to x. H must be G itself.
template <template <class...> class G, template <class...> class H, class R, class A>
requires std::copy_constructible<A> && std::same_as<H<R>, G<R>> && detail::MapsFunctions<G, R, A>
struct PointedImpl<functors::Curried<G, H, R, A>> {
  using element_type = A;
  static functors::Curried<G, H, R, A> point(A x) {
    return {[x = std::move(x)](const G<std::function<R(A)>>& fs) {
      return functors::fmap([&x](const std::function<R(A)>& f) { return f(x); }, fs);
    }};
  }
};

}  // namespace unitwrap
