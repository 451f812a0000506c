// functors/default_value.hpp: the default-value interface, one designated value of a type.
//
// It is what a served type's implementation needs when it must make a value of a fixed parameter
// out of nothing (a map key, the first component of a pair, the argument at which a function is
// read).
#pragma once

#include <concepts>
#include <type_traits>

namespace functors {

/// The designated value of T: value-initialisation unless specialised. A type
/// that cannot be value-initialised has none until this is specialised for it.
template <class T>
struct DefaultValue {
  /// `T()`.
  static constexpr T value() requires std::is_default_constructible_v<T> { return T(); }
};

/// Satisfied by the types that have a designated value.
template <class T>
concept HasDefaultValue = requires {
  { DefaultValue<T>::value() } -> std::same_as<T>;
};

/// The designated value of T.
template <HasDefaultValue T>
constexpr T defaultValue() {
  return DefaultValue<T>::value();
}

}  // namespace functors
