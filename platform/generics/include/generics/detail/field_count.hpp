// generics/detail/field_count.hpp: the field count of an aggregate: the largest number of
// initialisers, each convertible to any type, that brace-initialise it.
// Internal: not part of the public interface.

#pragma once

#include <cstddef>
#include <exception>
#include <type_traits>
#include <utility>

#include <generics/detail/field_bindings.hpp>

namespace generics::detail {

// An initialiser for a field of any type. It only appears in unevaluated
// operands; the body exists because some compilers instantiate it there.
struct AnyField {
  template <class U>
  [[noreturn]] operator U() const noexcept {
    std::terminate();
  }
};

template <std::size_t>
using AnyFieldAt = AnyField;

// An initialiser only for a base class of T: T{AnyBaseOf<T>{}} is valid
// exactly when T has a base, as bases are initialised before the fields.
template <class T>
struct AnyBaseOf {
  template <class U>
  requires(std::is_base_of_v<U, T> && !std::is_same_v<U, T>) [[noreturn]] operator U()
      const noexcept {
    std::terminate();
  }
};

template <class T>
concept HasBase = requires {
  T{AnyBaseOf<T>{}};
};

template <class T, class Indices>
inline constexpr bool initialisableWith = false;

template <class T, std::size_t... Is>
inline constexpr bool initialisableWith<T, std::index_sequence<Is...>> = requires {
  T{AnyFieldAt<Is>{}...};
};

// The field count of T, or maxFields + 1 when it has more than maxFields.
template <class T, std::size_t N = 0>
consteval std::size_t countFields() {
  if constexpr (N > maxFields || !initialisableWith<T, std::make_index_sequence<N + 1>>) {
    return N;
  } else {
    return countFields<T, N + 1>();
  }
}

}  // namespace generics::detail
