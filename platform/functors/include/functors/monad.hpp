// functors/monad.hpp: `return_`, the computation that yields a given value and does nothing else.
//
// `return` is a keyword, so the operation is spelled `return_`. Served for the standard list and
// optional, and for `Identity`.
#pragma once

#include <concepts>
#include <optional>
#include <utility>
#include <vector>

#include <functors/wrappers.hpp>

namespace functors {

/// Specialise for a computation type `T = M<A>` with `using element_type = A;`
/// and `static T return_(A x)`.
template <class T>
struct MonadImpl {};

/// The one-element list.
template <class A>
struct MonadImpl<std::vector<A>> {
  using element_type = A;
  static std::vector<A> return_(A x) {
    std::vector<A> result;
    result.push_back(std::move(x));
    return result;
  }
};

/// Present x.
template <class A>
struct MonadImpl<std::optional<A>> {
  using element_type = A;
  static constexpr std::optional<A> return_(A x) { return std::optional<A>(std::move(x)); }
};

/// x itself.
template <class A>
struct MonadImpl<Identity<A>> {
  using element_type = A;
  static constexpr Identity<A> return_(A x) { return Identity<A>{std::move(x)}; }
};

/// Satisfied by the computation types that have `return_`.
template <class T>
concept Monad = requires(typename MonadImpl<T>::element_type x) {
  { MonadImpl<T>::return_(std::move(x)) } -> std::same_as<T>;
};

/// The computation of type T that yields x.
template <Monad T>
constexpr T return_(typename MonadImpl<T>::element_type x) {
  return MonadImpl<T>::return_(std::move(x));
}

}  // namespace functors
