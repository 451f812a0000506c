// tallyline/detail/handle_lock.hpp: the lock of a bar's state.
// Internal: not part of the public interface.
//
// One word, so that it shares a cache line with the state it guards and the flags every update
// writes: with many threads on one bar, one line passes from core to core per update, as with a
// bare mutex.
#pragma once

#include <tallyline/export.hpp>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define TALLYLINE_KNOWS_SINGLE_THREADED 1
#endif

namespace tallyline::detail {

// A mutual-exclusion lock (BasicLockable, so std::lock_guard releases it as
// an exception passes): taken with one compare-and-swap when free; a thread
// that finds it taken marks it contended and sleeps until an unlock wakes
// it, as a futex-based mutex does. Not recursive, not fair. While the process
// has one thread it takes and frees the word without atomic instructions, as
// glibc's own mutexes do: nothing can contend then, and glibc stops saying
// so before a second thread starts.
class BarLock {
 public:
  BarLock() noexcept = default;
  BarLock(const BarLock&) = delete;
  BarLock& operator=(const BarLock&) = delete;

  void lock() noexcept {
    if (singleThreaded() && __atomic_load_n(&word_, __ATOMIC_RELAXED) == kFree) {
      __atomic_store_n(&word_, kLocked, __ATOMIC_RELAXED);
      return;
    }
    int expected = kFree;
    if (!__atomic_compare_exchange_n(&word_, &expected, kLocked, false, __ATOMIC_ACQUIRE,
                                     __ATOMIC_RELAXED)) [[unlikely]] {
      waitAndLock();
    }
  }
  void unlock() noexcept {
    if (singleThreaded()) {
      __atomic_store_n(&word_, kFree, __ATOMIC_RELAXED);
      return;
    }
    if (__atomic_exchange_n(&word_, kFree, __ATOMIC_RELEASE) == kContended) [[unlikely]] {
      wakeOne();
    }
  }

 private:
  static constexpr int kFree = 0;
  static constexpr int kLocked = 1;
  static constexpr int kContended = 2;  // locked, and a thread may be waiting

  static bool singleThreaded() noexcept {
#ifdef TALLYLINE_KNOWS_SINGLE_THREADED
    return __libc_single_threaded != 0;
#else
    return false;
#endif
  }

  // In the library, so that no user compiles the waiting machinery.
  TALLYLINE_EXPORT void waitAndLock() noexcept;
  TALLYLINE_EXPORT void wakeOne() noexcept;

  int word_ = kFree;  // only ever accessed atomically
};

}  // namespace tallyline::detail
