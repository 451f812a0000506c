// functors/functor.hpp: `fmap`, the operation that applies a function to every element of a
// structure, keeping its shape.
//
// Served for the standard list and optional.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace functors {

/// Specialise for a structure type `T = F<A>` with
/// `template <class Fn> static F<B> fmap(Fn&& f, const T& structure)`.
template <class T>
struct FunctorImpl {};

/// The list of the results, in order.
template <class A>
struct FunctorImpl<std::vector<A>> {
  template <class Fn>
  static auto fmap(Fn&& f, const std::vector<A>& elements) {
    std::vector<std::decay_t<std::invoke_result_t<Fn&, const A&>>> mapped;
    mapped.reserve(elements.size());
    for (const A& element : elements) mapped.push_back(std::invoke(f, element));
    return mapped;
  }
};

/// The result if a value is present, else none.
template <class A>
struct FunctorImpl<std::optional<A>> {
  template <class Fn>
  static auto fmap(Fn&& f, const std::optional<A>& element) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return element ? std::optional<B>(std::invoke(f, *element)) : std::optional<B>();
  }
};

/// Satisfied when T can be mapped with Fn.
template <class T, class Fn>
concept MapsWith = requires(Fn f, const T& structure) {
  FunctorImpl<T>::fmap(f, structure);
};

/// `structure` with f applied to every element.
template <class Fn, class T>
requires MapsWith<T, Fn>
auto fmap(Fn&& f, const T& structure) {
  return FunctorImpl<T>::fmap(std::forward<Fn>(f), structure);
}

}  // namespace functors
