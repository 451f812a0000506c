// functors/arrow.hpp: `arr`, the operation that lifts a plain function from B to C into an arrow
// type `Arr<B, C>`.
//
// Served for plain functions (`Function`).
#pragma once

#include <concepts>
#include <functional>
#include <utility>

namespace functors {

/// The function arrow, with the argument type first as arrow types take it.
template <class B, class C>
using Function = std::function<C(B)>;

/// Specialise for an arrow type T from B to C with `using input_type = B;`,
/// `using output_type = C;` and `static T arr(std::function<C(B)> f)`.
template <class T>
struct ArrowImpl {};

/// The function itself.
template <class B, class C>
struct ArrowImpl<std::function<C(B)>> {
  using input_type = B;
  using output_type = C;
  static std::function<C(B)> arr(std::function<C(B)> f) { return f; }
};

/// Satisfied by the arrow types that have `arr`.
template <class T>
concept Arrow = requires(
    std::function<typename ArrowImpl<T>::output_type(typename ArrowImpl<T>::input_type)> f) {
  { ArrowImpl<T>::arr(std::move(f)) } -> std::same_as<T>;
};

/// The arrow of type T that behaves as f.
template <Arrow T>
T arr(std::function<typename ArrowImpl<T>::output_type(typename ArrowImpl<T>::input_type)> f) {
  return ArrowImpl<T>::arr(std::move(f));
}

}  // namespace functors
