// A console's steady tick.
#include <tallyline/detail/console_tick.hpp>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "shared_owner.hpp"

namespace tallyline::detail {

struct Ticker::State {
  explicit State(std::chrono::nanoseconds every) : interval(every), thread([this] { run(); }) {}

  void tickOnce();
  void run();

  const std::chrono::nanoseconds interval;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::vector<std::weak_ptr<Shareable>> targets;  // each a TickTarget
  std::thread thread;                             // last: started once everything above is made
};

void Ticker::State::tickOnce() {
  std::vector<std::shared_ptr<Shareable>> live;
  {
    std::lock_guard lock(mutex);
    std::erase_if(targets, [](const std::weak_ptr<Shareable>& t) { return t.expired(); });
    for (const std::weak_ptr<Shareable>& target : targets) {
      if (std::shared_ptr<Shareable> bar = target.lock()) live.push_back(std::move(bar));
    }
  }
  // Without the ticker's lock: a bar takes its own, then the console's.
  for (const std::shared_ptr<Shareable>& bar : live) static_cast<TickTarget&>(*bar).tick();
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

Ticker::Ticker(std::chrono::nanoseconds interval) : state_(new State(interval)) {}

Ticker::~Ticker() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  state_->thread.join();
  delete state_;
}

void Ticker::add(const SharedOwner& target) {
  std::lock_guard lock(state_->mutex);
  state_->targets.emplace_back(SharedOwnerAccess::pointer(target));
}

void Ticker::tickOnce() { state_->tickOnce(); }

}  // namespace tallyline::detail
