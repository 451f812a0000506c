// The slow paths of a bar's lock: waiting for it and waking a waiter.
#include <tallyline/detail/handle_lock.hpp>

#include <atomic>

namespace tallyline::detail {

void BarLock::waitAndLock() noexcept {
  std::atomic_ref<int> word(word_);
  // Marked contended before sleeping, so that the holder's unlock wakes one
  // waiter; taken once an exchange finds it free.
  while (word.exchange(kContended, std::memory_order_acquire) != kFree) {
    word.wait(kContended, std::memory_order_relaxed);
  }
}

void BarLock::wakeOne() noexcept { std::atomic_ref<int>(word_).notify_one(); }

}  // namespace tallyline::detail
