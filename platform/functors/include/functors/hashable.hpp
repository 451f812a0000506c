// functors/hashable.hpp: `Hashable`, the hashing need of hashed containers.
//
// `std::hash` gives a key its machine-word hash, and a key type without an enabled `std::hash` has
// none.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>

namespace functors {

/// Satisfied by the key types whose `std::hash` is enabled.
template <class K>
concept Hashable = std::default_initializable<std::hash<K>> && requires(const K& key) {
  { std::hash<K>{}(key) } -> std::same_as<std::size_t>;
};

}  // namespace functors
