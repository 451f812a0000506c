// generics/detail/type_list.hpp: a list of types, and its element I.
// Internal: not part of the public interface.

#pragma once

#include <cstddef>
#include <tuple>

namespace generics::detail {

// A list of types, never instantiated as a value with data.
template <class... Ts>
struct TypeList {
  static constexpr std::size_t size = sizeof...(Ts);
};

// Element I of a TypeList.
template <std::size_t I, class List>
struct TypeAt;

template <std::size_t I, class... Ts>
struct TypeAt<I, TypeList<Ts...>> {
  using type = std::tuple_element_t<I, std::tuple<Ts...>>;
};

template <std::size_t I, class List>
using TypeAtT = typename TypeAt<I, List>::type;

}  // namespace generics::detail
