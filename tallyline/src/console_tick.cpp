// A console's steady tick.
#include <tallyline/detail/console_tick.hpp>

#include <algorithm>
#include <utility>

namespace tallyline::detail {

Ticker::Ticker(std::chrono::nanoseconds interval)
    : interval_(interval), thread_([this] { run(); }) {}

Ticker::~Ticker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Ticker::add(std::weak_ptr<TickTarget> target) {
  std::lock_guard lock(mutex_);
  targets_.push_back(std::move(target));
}

void Ticker::tickOnce() {
  std::vector<std::shared_ptr<TickTarget>> live;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(targets_, [](const std::weak_ptr<TickTarget>& t) { return t.expired(); });
    for (const std::weak_ptr<TickTarget>& target : targets_) {
      if (std::shared_ptr<TickTarget> bar = target.lock()) live.push_back(std::move(bar));
    }
  }
  // Without the ticker's lock: a bar takes its own, then the console's.
  for (const std::shared_ptr<TickTarget>& bar : live) bar->tick();
}

void Ticker::run() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    lock.unlock();
    try {
      tickOnce();
    } catch (...) {  // NOLINT(bugprone-empty-catch): out of memory; the next round tries again
    }
    lock.lock();
  }
}

}  // namespace tallyline::detail
