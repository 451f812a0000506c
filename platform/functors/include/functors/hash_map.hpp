// functors/hash_map.hpp: `HashMap`, a hash map in the node form of a hash trie.
//
// The map is a root node, and a `Leaf` node keeps the entry together with the hash it is filed
// under. The stored hash is exactly what `std::hash` returned for the key (no further mixing), and
// it stays observable, which `std::unordered_map` does not allow. Only the node kinds a map of at
// most one entry needs are modelled.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <variant>

namespace functors {

/// The root of an empty map.
struct Empty {
  friend constexpr bool operator==(Empty, Empty) = default;
};

/// One entry and the hash of its key.
template <class K, class V>
struct Leaf {
  std::size_t hash;  ///< `std::hash<K>{}(key)`.
  K key;             ///< The key.
  V value;           ///< The value.
  friend bool operator==(const Leaf&, const Leaf&) = default;
};

/// A map from keys K (hashed with `std::hash<K>`) to values V. The key type is
/// not constrained here so that a use with an unhashable key fails that use's
/// own constraints.
template <class K, class V>
class HashMap {
 public:
  /// A node: the empty root, or a leaf.
  using Node = std::variant<Empty, Leaf<K, V>>;

  /// The empty map.
  HashMap() = default;

  /// The map of one leaf; `leaf.hash` must be `std::hash<K>{}(leaf.key)`.
  explicit HashMap(Leaf<K, V> leaf) : root_(std::move(leaf)) {}

  /// The root node.
  const Node& root() const { return root_; }

  /// The value filed under `key`, or null.
  const V* lookup(const K& key) const {
    const auto* leaf = std::get_if<Leaf<K, V>>(&root_);
    if (leaf == nullptr || leaf->hash != std::hash<K>{}(key) || !(leaf->key == key)) return nullptr;
    return &leaf->value;
  }

  /// The entry count.
  std::size_t size() const { return std::holds_alternative<Leaf<K, V>>(root_) ? 1 : 0; }

  friend bool operator==(const HashMap&, const HashMap&) = default;

 private:
  Node root_;
};

}  // namespace functors
