// functors/non_empty.hpp
//
// Lists that cannot be empty: a head and a (possibly empty) tail.
#pragma once

#include <vector>

namespace functors {

// A list with at least one element: `head` followed by `tail` (`:|`).
template <class A>
struct NonEmpty {
  A head;
  std::vector<A> tail;
  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;
};

}  // namespace functors
