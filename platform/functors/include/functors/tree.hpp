// functors/tree.hpp
//
// Rose trees: a value at every node and any number of children.
#pragma once

#include <vector>

namespace functors {

// A node (`Node`): its value and its child trees, in order.
template <class A>
struct Tree {
  A rootLabel;
  std::vector<Tree> subForest;
  friend bool operator==(const Tree&, const Tree&) = default;
};

}  // namespace functors
