// The std::shared_ptr inside a SharedOwner, for the library's own use.
#pragma once

#include <memory>

#include <tallyline/detail/shared_ref.hpp>

namespace tallyline::detail {

struct SharedOwnerAccess {
  static std::shared_ptr<Shareable>& pointer(SharedOwner& owner) noexcept {
    return *std::launder(reinterpret_cast<std::shared_ptr<Shareable>*>(owner.owner_));
  }
  static const std::shared_ptr<Shareable>& pointer(const SharedOwner& owner) noexcept {
    return *std::launder(reinterpret_cast<const std::shared_ptr<Shareable>*>(owner.owner_));
  }
};

}  // namespace tallyline::detail
