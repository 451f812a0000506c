// Shared ownership through a std::shared_ptr held in place.
#include <tallyline/detail/shared_ref.hpp>

#include <memory>
#include <new>
#include <utility>

#include "shared_owner.hpp"

namespace tallyline::detail {

using Pointer = SharedOwnerAccess::Pointer;

Shareable::~Shareable() = default;

SharedOwner::SharedOwner() noexcept : object_(nullptr) { new (owner_) Pointer(); }

// Starts a new reference count, so the object must not already have an owner. If allocating the
// count throws, std::shared_ptr deletes the object.
SharedOwner::SharedOwner(Shareable* object) : object_(object) { new (owner_) Pointer(object); }

SharedOwner::SharedOwner(const SharedOwner& other) noexcept : object_(other.object_) {
  new (owner_) Pointer(SharedOwnerAccess::pointer(other));
}

// The source keeps an empty but live Pointer beside its null object_, so its destructor can still
// run.
SharedOwner::SharedOwner(SharedOwner&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)) {
  new (owner_) Pointer(std::move(SharedOwnerAccess::pointer(other)));
}

SharedOwner& SharedOwner::operator=(const SharedOwner& other) noexcept {
  SharedOwnerAccess::pointer(*this) = SharedOwnerAccess::pointer(other);
  object_ = other.object_;
  return *this;
}

// Self-move keeps the object: the shared_ptr survives it, and std::exchange hands the old address
// back to object_.
SharedOwner& SharedOwner::operator=(SharedOwner&& other) noexcept {
  SharedOwnerAccess::pointer(*this) = std::move(SharedOwnerAccess::pointer(other));
  object_ = std::exchange(other.object_, nullptr);
  return *this;
}

// owner_ is raw storage, so the Pointer built there must be destroyed by hand.
SharedOwner::~SharedOwner() { SharedOwnerAccess::pointer(*this).~Pointer(); }

}  // namespace tallyline::detail
