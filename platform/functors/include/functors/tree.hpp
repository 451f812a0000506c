// functors/tree.hpp: `Tree`, rose trees: a value at every node and any number of children.
#pragma once

#include <vector>

namespace functors {

/// A node (`Node`): its value and its child trees, in order.
template <class A>
struct Tree {
  A rootLabel;                  ///< The node's value.
  std::vector<Tree> subForest;  ///< The child trees, in order.
  friend bool operator==(const Tree&, const Tree&) = default;
};

}  // namespace functors
