// serial/enum.hpp: the codec of enumerations: written as their underlying type is.
//
// Every value of the underlying type reads back, named by an enumerator or not, as C++ lets an
// enumeration hold it.
#pragma once

#include <type_traits>

#include <serial/codec.hpp>
#include <serial/detail/converted.hpp>

namespace serial {

namespace detail {

template <class E>
struct EnumConversion {
  using Value = E;
  using Stored = std::underlying_type_t<E>;
  static constexpr bool keepsMemory = true;
  static Stored store(E e) noexcept { return static_cast<Stored>(e); }
  static E load(Stored u) noexcept { return static_cast<E>(u); }
};

}  // namespace detail

/// Enumerations: their underlying type's codec, fixed-width as that one is.
template <class E>
requires std::is_enum_v<E> && Serialize<std::underlying_type_t<E>>
struct SerializeImpl<E> : detail::ConvertedCodec<detail::EnumConversion<E>> {
};

}  // namespace serial
