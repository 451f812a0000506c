// The smoothed labels' checkpoints and the remaining time at their pace.
//
// Each label remembers the progress it has been rendered with at a few
// instants (checkpoints, at most one per window / 16) and shows the pace from
// the newest checkpoint at least one window old (early on: the first render)
// to the render now. That span L is between the window and 1/16 of it more
// (plus the time between two renders) while renders come at least every
// window / 16; when they come less often it reaches back to the last
// checkpoint before the window. Counts and times are exact integers, and
// every estimate is the difference of two exact samples, so nothing drifts.
//
// How fast they follow: at t after a change of pace from r1 to r2, the rate
// shows r2 + (r1 - r2) (L - t) / L, and r2 itself once t >= L. It is within
// 10% of r2 once t >= (1 - r2 / (10 |r1 - r2|)) L: after 0.9 L for a halving
// or a stall ending, 0.8 L for a doubling, 0.99 L for a tenth. With the
// default 10 s window and renders every 100 ms that is 9 to 9.7 s (some 90
// to 97 renders) for a halving, 8 to 8.6 s for a doubling. During a stall,
// renders (a steady tick's, or updates that add nothing) show a falling rate that
// reaches 0 one span after progress stopped; without renders in between, the
// first one after it shows the pace over the whole gap. The remaining
// time is (to-do - done) L / (progress over L): within 11% of the new pace's
// once the rate is within 10%.
//
// State: unlike the other labels, a smoothed label is not a pure function.
// It is safe to render from any thread: it takes a lock of its own once per
// render, which within a bar is taken inside the bar's lock (that already
// orders the renders) and around nothing else, so it adds no lock order. A copy
// of a label, as every copy of a style carries one, starts with the
// checkpoints of the original and then goes its own way, so each bar made
// from one style keeps its own estimate. A label rendered with another
// timingStart than before starts afresh, and rendering the same progress and
// time again gives the same text.

#include <tallyline/smoothed_labels.hpp>

#include <stdexcept>

namespace tallyline::detail {

namespace {

// to - from in nanoseconds, exactly, for any two timestamps.
Int128 nanosecondsBetween(Timestamp from, Timestamp to) noexcept {
  return static_cast<Int128>(to.time_since_epoch().count()) -
         static_cast<Int128>(from.time_since_epoch().count());
}

std::chrono::nanoseconds checkedWindow(std::chrono::nanoseconds window) {
  if (window <= std::chrono::nanoseconds::zero()) {
    throw std::invalid_argument("tallyline: a smoothed label needs a window longer than zero");
  }
  return window;
}

}  // namespace

RecentPace::RecentPace(std::chrono::nanoseconds window) {
  state_.window = checkedWindow(window);
  // Rounded up, so that the checkpoints within one window never outnumber
  // kCheckpointsPerWindow.
  state_.spacing =
      (state_.window + std::chrono::nanoseconds(kCheckpointsPerWindow - 1)) / kCheckpointsPerWindow;
}

RecentPace::RecentPace(const RecentPace& other) {
  const std::lock_guard lock(other.mutex_);
  state_ = other.state_;
}

RecentPace& RecentPace::operator=(const RecentPace& other) {
  if (this == &other) return *this;
  const std::scoped_lock lock(mutex_, other.mutex_);
  state_ = other.state_;
  return *this;
}

void RecentPace::push(Checkpoint checkpoint) noexcept {
  state_.ring[(state_.first + state_.size) % state_.ring.size()] = checkpoint;
  ++state_.size;
}

std::optional<Pace> RecentPace::observe(std::int64_t done, const Timing& timing) {
  const std::lock_guard lock(mutex_);
  const Timestamp now = timing.timingLastUpdate;
  if (state_.size == 0 || timing.timingStart != state_.start) {
    state_.start = timing.timingStart;
    state_.first = state_.size = 0;
    push({done, now});
    return std::nullopt;
  }
  // The oldest checkpoint goes once the next one is itself a window old.
  const Int128 window = state_.window.count();
  while (state_.size >= 2 && nanosecondsBetween(at(1).at, now) >= window) {
    state_.first = (state_.first + 1) % state_.ring.size();
    --state_.size;
  }
  const Checkpoint base = at(0);
  // The checkpoints after the oldest, and one taken now, lie within the
  // window and state_.spacing apart, so they are at most kCheckpointsPerWindow: the
  // ring has room for the new one whenever it is due.
  if (nanosecondsBetween(at(state_.size - 1).at, now) >= state_.spacing.count()) {
    push({done, now});
  }
  const Int128 span = nanosecondsBetween(base.at, now);
  if (span <= 0) return std::nullopt;
  return Pace{Int128{done} - base.done, Duration::fromPicoseconds(span * 1000),
              span <= INT64_MAX ? static_cast<std::int64_t>(span) : -1};
}

std::optional<Duration> remainingAtPace(std::int64_t done, std::int64_t todo,
                                        const std::optional<Pace>& pace) {
  const Int128 left = Int128{todo} - done;
  if (left <= 0) return Duration();
  if (!pace || pace->count <= 0) return std::nullopt;
  // left < 2^64 and the span < 2^74 ps: their product needs up to 138 bits.
  const UInt128 remaining =
      mulDivFloor(static_cast<UInt128>(left), static_cast<UInt128>(pace->span.picoseconds()),
                  static_cast<std::uint64_t>(pace->count));
  if (remaining > static_cast<UInt128>(kInt128Max)) {
    throw std::overflow_error("tallyline: estimated time out of range");
  }
  return Duration::fromPicoseconds(static_cast<Int128>(remaining));
}

}  // namespace tallyline::detail
