// functors/sequence_views.hpp: `ViewL` and `ViewR`, a sequence (`std::deque`) taken apart at its
// front or at its back.
#pragma once

#include <deque>

namespace functors {

/// A sequence seen from its front (`:<`).
template <class A>
struct ViewL {
  A first;             ///< The first element.
  std::deque<A> rest;  ///< The elements after it.
  friend bool operator==(const ViewL&, const ViewL&) = default;
};

/// A sequence seen from its back (`:>`).
template <class A>
struct ViewR {
  std::deque<A> front;  ///< The elements before the last.
  A last;               ///< The last element.
  friend bool operator==(const ViewR&, const ViewR&) = default;
};

}  // namespace functors
