// The std::shared_ptr inside a SharedOwner, for the library's own use.
#pragma once

#include <memory>
#include <new>

#include <tallyline/detail/shared_ref.hpp>

namespace tallyline::detail {

struct SharedOwnerAccess {
  using Pointer = std::shared_ptr<Shareable>;
  // The Pointer is built inside owner_, so a standard library with a larger shared_ptr must fail
  // to compile here.
  static_assert(sizeof(Pointer) <= sizeof(SharedOwner::owner_));
  static_assert(alignof(Pointer) <= alignof(SharedOwner));

  // Valid only once a constructor has placed a Pointer in owner_; std::launder gets from the
  // storage's address to that object.
  static Pointer& pointer(SharedOwner& owner) noexcept {
    return *std::launder(reinterpret_cast<Pointer*>(owner.owner_));
  }
  static const Pointer& pointer(const SharedOwner& owner) noexcept {
    return *std::launder(reinterpret_cast<const Pointer*>(owner.owner_));
  }
};

}  // namespace tallyline::detail
