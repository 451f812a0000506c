// A console's steady tick.
#include <tallyline/detail/console_tick.hpp>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "shared_owner.hpp"

namespace tallyline::detail {

// Shared by the ticker and its thread, so that whichever goes last frees it:
// the last copy of a console can go on the tick thread itself (a bar whose
// label holds a copy, dropped while a tick holds it), and a thread cannot
// join itself.
struct Ticker::State final : Shareable {
  explicit State(std::chrono::nanoseconds every) : interval(every) {}

  void tickOnce();
  void run();

  const std::chrono::nanoseconds interval;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::vector<WeakOwner> targets;  // each a TickTarget
  std::thread thread;
};

void Ticker::State::tickOnce() {
  std::vector<SharedOwner> live;
  {
    std::lock_guard lock(mutex);
    std::erase_if(targets, [](const WeakOwner& t) { return t.expired(); });
    for (const WeakOwner& target : targets) {
      if (SharedOwner bar = target.lock(); bar.get() != nullptr) live.push_back(std::move(bar));
    }
  }
  // Without the ticker's lock: a bar takes its own, then the console's. A
  // bar whose last copy is in `live` goes here, and may take the console's
  // last copy, and this ticker, with it.
  for (const SharedOwner& bar : live) static_cast<TickTarget&>(*bar.get()).tick();
}

void Ticker::State::run() {
  std::unique_lock lock(mutex);
  while (!wake.wait_for(lock, interval, [this] { return stopping; })) {
    lock.unlock();
    try {
      tickOnce();
    } catch (...) {  // NOLINT(bugprone-empty-catch): out of memory; the next round tries again
    }
    lock.lock();
  }
}

Ticker::Ticker(std::chrono::nanoseconds interval) : state_(new State(interval)) {
  state_->thread = std::thread([keep = state_] { keep->run(); });
}

Ticker::~Ticker() {
  State& state = *state_;
  {
    std::lock_guard lock(state.mutex);
    state.stopping = true;
  }
  state.wake.notify_all();
  if (state.thread.get_id() == std::this_thread::get_id()) {
    // Gone on the tick thread itself: it ends on its own once this returns,
    // and its copy of the state frees it.
    state.thread.detach();
  } else {
    // Elsewhere: no draw of this ticker runs once the console is gone.
    state.thread.join();
  }
}

void Ticker::add(const SharedOwner& target) {
  std::lock_guard lock(state_->mutex);
  state_->targets.emplace_back(target);
}

void Ticker::tickOnce() {
  // The round may take this ticker with it; the state stays till it ends.
  const SharedRef<State> keep = state_;
  keep->tickOnce();
}

}  // namespace tallyline::detail
