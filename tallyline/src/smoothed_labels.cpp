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

RecentPace::RecentPace(std::chrono::nanoseconds window)
    : window_(checkedWindow(window)),
      // Rounded up, so that the checkpoints within one window never outnumber
      // kCheckpointsPerWindow.
      spacing_((window_ + std::chrono::nanoseconds(kCheckpointsPerWindow - 1)) /
               kCheckpointsPerWindow) {}

RecentPace::RecentPace(const RecentPace& other) {
  const std::lock_guard lock(other.mutex_);
  window_ = other.window_;
  spacing_ = other.spacing_;
  start_ = other.start_;
  ring_ = other.ring_;
  first_ = other.first_;
  size_ = other.size_;
}

RecentPace& RecentPace::operator=(const RecentPace& other) {
  if (this == &other) return *this;
  const std::scoped_lock lock(mutex_, other.mutex_);
  window_ = other.window_;
  spacing_ = other.spacing_;
  start_ = other.start_;
  ring_ = other.ring_;
  first_ = other.first_;
  size_ = other.size_;
  return *this;
}

void RecentPace::push(Checkpoint checkpoint) noexcept {
  ring_[(first_ + size_) % ring_.size()] = checkpoint;
  ++size_;
}

std::optional<Pace> RecentPace::observe(std::int64_t done, const Timing& timing) {
  const std::lock_guard lock(mutex_);
  const Timestamp now = timing.timingLastUpdate;
  if (size_ == 0 || timing.timingStart != start_) {
    start_ = timing.timingStart;
    first_ = size_ = 0;
    push({done, now});
    return std::nullopt;
  }
  // The oldest checkpoint goes once the next one is itself a window old.
  const Int128 window = window_.count();
  while (size_ >= 2 && nanosecondsBetween(at(1).at, now) >= window) {
    first_ = (first_ + 1) % ring_.size();
    --size_;
  }
  const Checkpoint base = at(0);
  // The checkpoints after the oldest, and one taken now, lie within the
  // window and spacing_ apart, so they are at most kCheckpointsPerWindow: the
  // ring has room for the new one whenever it is due.
  if (nanosecondsBetween(at(size_ - 1).at, now) >= spacing_.count()) {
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
