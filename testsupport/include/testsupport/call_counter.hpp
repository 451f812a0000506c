// Wraps a callable and counts its calls through a shared counter, so copies
// of the wrapper (as a library may make) still count into one place.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace testsupport {

template <class F>
class CallCounter {
 public:
  explicit CallCounter(F f) : f_(std::move(f)), calls_(std::make_shared<std::size_t>(0)) {}

  template <class... Args>
  decltype(auto) operator()(Args&&... args) const {
    ++*calls_;
    return f_(std::forward<Args>(args)...);
  }

  std::size_t calls() const noexcept { return *calls_; }
  void reset() const noexcept { *calls_ = 0; }

 private:
  F f_;
  std::shared_ptr<std::size_t> calls_;
};

}  // namespace testsupport
