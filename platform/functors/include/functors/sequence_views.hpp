// functors/sequence_views.hpp
//
// A sequence (`std::deque`) taken apart at one end: its first element and
// the rest, or its front part and its last element.
#pragma once

#include <deque>

namespace functors {

// A sequence seen from its front (`:<`).
template <class A>
struct ViewL {
  A first;
  std::deque<A> rest;
  friend bool operator==(const ViewL&, const ViewL&) = default;
};

// A sequence seen from its back (`:>`).
template <class A>
struct ViewR {
  std::deque<A> front;
  A last;
  friend bool operator==(const ViewR&, const ViewR&) = default;
};

}  // namespace functors
