// serial/tuple.hpp: the codec of std::tuple: its components in order, each through its own codec,
// as std::pair is; nothing else.
//
// A tuple whose components all have fixed-width codecs has one itself.
#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

#include <serial/codec.hpp>
#include <serial/detail/product.hpp>

namespace serial {

namespace detail {

template <class... Ts>
struct TupleAccess {
  using Value = std::tuple<Ts...>;
  using Components = std::tuple<Ts...>;

  template <class F>
  static void withComponents(const Value& x, F&& f) {
    std::apply(f, x);
  }
  template <class Make>
  static Value construct(const Make& make) {
    return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      return Value{make(std::integral_constant<std::size_t, Is>{})...};
    }
    (std::index_sequence_for<Ts...>{});
  }
};

}  // namespace detail

/// std::tuple<Ts...>: the components in order; fixed-width when every component is.
template <Serialize... Ts>
struct SerializeImpl<std::tuple<Ts...>> : detail::ProductCodec<detail::TupleAccess<Ts...>> {};

}  // namespace serial
