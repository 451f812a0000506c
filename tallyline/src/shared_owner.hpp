// tallyline/src/shared_owner.hpp: the weak counterpart of a SharedOwner, for the library's own use.
//
// The tick refers to its bars without keeping them alive.
#pragma once

#include <memory>

#include <tallyline/detail/shared_ref.hpp>

namespace tallyline::detail {

// Refers to what a SharedOwner owns without owning it.
class WeakOwner {
 public:
  explicit WeakOwner(const SharedOwner& owner) noexcept;

  // An owner of the object while any other still owns it, an empty one
  // once the last has gone.
  SharedOwner lock() const noexcept;
  bool expired() const noexcept { return pointer_.expired(); }

 private:
  std::weak_ptr<Shareable> pointer_;
};

}  // namespace tallyline::detail
