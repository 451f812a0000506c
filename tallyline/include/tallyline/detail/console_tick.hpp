// tallyline/detail/console_tick.hpp: a console's steady tick, the one thread that redraws its live
// bars while no update comes.
// Internal: not part of the public interface.
#pragma once

#include <chrono>

#include <tallyline/detail/shared_ref.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// What the tick calls: a bar, which draws itself if it is live and due.
class TickTarget : public Shareable {
 public:
  // Takes the bar's lock; never throws (a failure is kept for the bar's next
  // call from the application).
  virtual void tick() noexcept = 0;

 protected:
  TickTarget() = default;
};

// One thread that ticks the bars added to it every `interval`, from when it
// is made until it is destroyed, which stops it: joined where that happens
// on another thread, left to end on its own where it happens on the tick
// thread itself. It holds each bar only while it ticks it.
class TALLYLINE_EXPORT Ticker : public Shareable {
 public:
  explicit Ticker(std::chrono::nanoseconds interval);
  ~Ticker() override;

  // `target` owns a TickTarget; the ticker keeps it only while it ticks it.
  void add(const SharedOwner& target);
  // One round over the bars, as the thread does it (also for tests).
  void tickOnce();

 private:
  // The thread and what it shares, in the library, so that no user of a
  // console compiles <thread>.
  struct State;
  SharedRef<State> state_;
};

}  // namespace tallyline::detail
