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
  return Pace{Int128{done} - base.done, Duration::fromPicoseconds(span * 1000)};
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
