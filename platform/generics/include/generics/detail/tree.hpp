// generics/detail/tree.hpp: balanced trees of `Prod1` (fields side by side) and `Sum1`
// (alternatives) over the leaves Lo..Hi-1.
// Internal: not part of the public interface.
//
// Balanced, so that the nesting depth grows with the log of the field or alternative count.

#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include <generics/shapes.hpp>

namespace generics::detail {

constexpr std::size_t middle(std::size_t lo, std::size_t hi) { return lo + (hi - lo) / 2; }

// The Prod1 (or Sum1) tree whose leaf I is Leaf<I>::type.
template <template <class, class> class Node, template <std::size_t> class Leaf, std::size_t Lo,
          std::size_t Hi>
consteval auto treeType() {
  static_assert(Lo < Hi);
  if constexpr (Hi - Lo == 1) {
    return std::type_identity<typename Leaf<Lo>::type>{};
  } else {
    using Left = typename decltype(treeType<Node, Leaf, Lo, middle(Lo, Hi)>())::type;
    using Right = typename decltype(treeType<Node, Leaf, middle(Lo, Hi), Hi>())::type;
    return std::type_identity<Node<Left, Right>>{};
  }
}

template <template <class, class> class Node, template <std::size_t> class Leaf, std::size_t Lo,
          std::size_t Hi>
using Tree = typename decltype(treeType<Node, Leaf, Lo, Hi>())::type;

// Builds the Prod1 tree whose leaf I is makeLeaf(index_constant<I>).
template <std::size_t Lo, std::size_t Hi, class MakeLeaf>
constexpr auto buildProduct(const MakeLeaf& makeLeaf) {
  if constexpr (Hi - Lo == 1) {
    return makeLeaf(std::integral_constant<std::size_t, Lo>{});
  } else {
    using Left = decltype(buildProduct<Lo, middle(Lo, Hi)>(makeLeaf));
    using Right = decltype(buildProduct<middle(Lo, Hi), Hi>(makeLeaf));
    return Prod1<Left, Right>{buildProduct<Lo, middle(Lo, Hi)>(makeLeaf),
                              buildProduct<middle(Lo, Hi), Hi>(makeLeaf)};
  }
}

// Leaf I of a Prod1 tree over Lo..Hi-1.
template <std::size_t I, std::size_t Lo, std::size_t Hi, class Product>
constexpr auto& productLeaf(Product& tree) noexcept {
  if constexpr (Hi - Lo == 1) {
    return tree;
  } else if constexpr (I < middle(Lo, Hi)) {
    return productLeaf<I, Lo, middle(Lo, Hi)>(tree.first);
  } else {
    return productLeaf<I, middle(Lo, Hi), Hi>(tree.second);
  }
}

}  // namespace generics::detail
