// tallyline/detail/handle_lock.hpp: the lock of a bar's state.
// Internal: not part of the public interface.
//
// One word, so that it shares a cache line with the state it guards and the flags every update
// writes: with many threads on one bar, one line passes from core to core per update, as with a
// bare mutex.
#pragma once

#include <tallyline/export.hpp>

namespace tallyline::detail {

// A mutual-exclusion lock (BasicLockable, so std::lock_guard releases it as
// an exception passes): taken with one compare-and-swap when free; a thread
// that finds it taken marks it contended and sleeps until an unlock wakes
// it, as a futex-based mutex does. Not recursive, not fair.
class BarLock {
 public:
  BarLock() noexcept = default;
  BarLock(const BarLock&) = delete;
  BarLock& operator=(const BarLock&) = delete;

  void lock() noexcept {
    int expected = kFree;
    if (!__atomic_compare_exchange_n(&word_, &expected, kLocked, false, __ATOMIC_ACQUIRE,
                                     __ATOMIC_RELAXED)) [[unlikely]] {
      waitAndLock();
    }
  }
  void unlock() noexcept {
    if (__atomic_exchange_n(&word_, kFree, __ATOMIC_RELEASE) == kContended) [[unlikely]] {
      wakeOne();
    }
  }

 private:
  static constexpr int kFree = 0;
  static constexpr int kLocked = 1;
  static constexpr int kContended = 2;  // locked, and a thread may be waiting

  // In the library, so that no user compiles the waiting machinery.
  TALLYLINE_EXPORT void waitAndLock() noexcept;
  TALLYLINE_EXPORT void wakeOne() noexcept;

  int word_ = kFree;  // only ever accessed atomically
};

}  // namespace tallyline::detail
