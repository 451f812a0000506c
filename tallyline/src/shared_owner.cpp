// Shared ownership through a std::shared_ptr held in place.
#include <tallyline/detail/shared_ref.hpp>

#include <memory>
#include <new>
#include <utility>

#include "shared_owner.hpp"

namespace tallyline::detail {

// The std::shared_ptr inside a SharedOwner.
struct SharedOwnerAccess {
  using Pointer = std::shared_ptr<Shareable>;
  // The pointer is built by placement new inside owner_, so the build must stop if it does not
  // fit.
  static_assert(sizeof(Pointer) <= sizeof(SharedOwner::owner_));
  static_assert(alignof(Pointer) <= alignof(SharedOwner));

  // Needs a live Pointer in owner_: the constructors build one, and a moved-from owner still holds
  // an empty one.
  static Pointer& pointer(SharedOwner& owner) noexcept {
    return *std::launder(reinterpret_cast<Pointer*>(owner.owner_));
  }
  static const Pointer& pointer(const SharedOwner& owner) noexcept {
    return *std::launder(reinterpret_cast<const Pointer*>(owner.owner_));
  }
  // An empty pointer gives a null object_. The address is read before the move empties shared.
  static SharedOwner adopt(Pointer shared) noexcept {
    SharedOwner owner;
    owner.object_ = shared.get();
    pointer(owner) = std::move(shared);
    return owner;
  }
};

namespace {
using Pointer = SharedOwnerAccess::Pointer;
}  // namespace

Shareable::~Shareable() = default;

SharedOwner::SharedOwner() noexcept : object_(nullptr) { new (owner_) Pointer(); }

// Takes ownership of object; if allocating the control block throws, std::shared_ptr deletes it.
SharedOwner::SharedOwner(Shareable* object) : object_(object) { new (owner_) Pointer(object); }

SharedOwner::SharedOwner(const SharedOwner& other) noexcept : object_(other.object_) {
  new (owner_) Pointer(SharedOwnerAccess::pointer(other));
}

// Nulls the source's object_ to match its emptied pointer.
SharedOwner::SharedOwner(SharedOwner&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)) {
  new (owner_) Pointer(std::move(SharedOwnerAccess::pointer(other)));
}

SharedOwner& SharedOwner::operator=(const SharedOwner& other) noexcept {
  SharedOwnerAccess::pointer(*this) = SharedOwnerAccess::pointer(other);
  object_ = other.object_;
  return *this;
}

// Moving an owner onto itself keeps its object: the exchange returns the old address before it is
// stored back.
SharedOwner& SharedOwner::operator=(SharedOwner&& other) noexcept {
  SharedOwnerAccess::pointer(*this) = std::move(SharedOwnerAccess::pointer(other));
  object_ = std::exchange(other.object_, nullptr);
  return *this;
}

// Storage filled by placement new is not destroyed by itself; this call gives up the share.
SharedOwner::~SharedOwner() { SharedOwnerAccess::pointer(*this).~Pointer(); }

WeakOwner::WeakOwner(const SharedOwner& owner) noexcept
    : pointer_(SharedOwnerAccess::pointer(owner)) {}

// Yields an owner with a null object once the target is gone, which Ticker's round tests for.
// Otherwise the result keeps the target alive while it is used.
SharedOwner WeakOwner::lock() const noexcept { return SharedOwnerAccess::adopt(pointer_.lock()); }

}  // namespace tallyline::detail
