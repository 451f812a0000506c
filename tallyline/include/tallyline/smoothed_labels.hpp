// tallyline: smoothed estimates -- a rate and a remaining time over the
// recent past of a bar instead of its whole life, so that they follow a change
// of pace (a slow start, a stall, a faster link) within one window.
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
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <tallyline/builtin_labels.hpp>
#include <tallyline/detail/int128.hpp>
#include <tallyline/duration.hpp>
#include <tallyline/export.hpp>
#include <tallyline/label.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

// The window a smoothed label looks back over unless told otherwise.
inline constexpr std::chrono::seconds kDefaultPaceWindow{10};

namespace detail {

// The progress made over a span of time, span > 0.
struct Pace {
  Int128 count;
  Duration span;
};

// The checkpoints of one smoothed label, behind a lock of their own.
class TALLYLINE_EXPORT RecentPace {
 public:
  static constexpr std::size_t kCheckpointsPerWindow = 16;

  // Throws std::invalid_argument unless window > 0.
  explicit RecentPace(std::chrono::nanoseconds window);
  RecentPace(const RecentPace& other);
  RecentPace& operator=(const RecentPace& other);
  ~RecentPace() = default;

  // Notes `done` at timing.timingLastUpdate and gives the progress from the
  // checkpoint that starts the window to then; nothing when no time has
  // passed since that checkpoint (the first render, or a render at or before it).
  std::optional<Pace> observe(std::int64_t done, const Timing& timing);

 private:
  struct Checkpoint {
    std::int64_t done;
    Timestamp at;
  };

  const Checkpoint& at(std::size_t i) const noexcept {
    return state_.ring[(state_.first + i) % state_.ring.size()];
  }
  void push(Checkpoint checkpoint) noexcept;

  // Everything but the lock, so that a copy takes it whole.
  struct State {
    std::chrono::nanoseconds window;
    std::chrono::nanoseconds spacing;  // least time between two checkpoints
    Timestamp start{};                 // the timingStart the checkpoints belong to
    // At most one checkpoint before the window and, spaced as they are, no
    // more than kCheckpointsPerWindow within it.
    std::array<Checkpoint, kCheckpointsPerWindow + 1> ring{};
    std::size_t first = 0;
    std::size_t size = 0;
  };

  mutable std::mutex mutex_;
  State state_;
};

// The remaining time at a pace: (todo - done) * span / count rounded down;
// zero once done reaches todo, nothing while the pace is not forward.
TALLYLINE_EXPORT std::optional<Duration> remainingAtPace(std::int64_t done, std::int64_t todo,
                                                         const std::optional<Pace>& pace);

struct SmoothedRateText {
  std::string unit;
  std::string alternative;
  mutable RecentPace pace;

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& timing) const {
    const std::optional<Pace> recent = pace.observe(progress.progressDone, timing);
    if (!recent) {
      out.append(alternative);
    } else {
      appendRate(out, recent->count, recent->span, unit, alternative);
    }
  }
};

struct SmoothedByteRateText {
  std::string alternative;
  mutable RecentPace pace;

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& timing) const {
    const std::optional<Pace> recent = pace.observe(progress.progressDone, timing);
    if (!recent) {
      out.append(alternative);
    } else {
      appendByteRate(out, recent->count, recent->span, alternative);
    }
  }
};

struct SmoothedRemainingText {
  DurationRenderer render;
  std::string alternative;
  mutable RecentPace pace;

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& timing) const {
    const std::optional<Duration> remaining = remainingAtPace(
        progress.progressDone, progress.progressTodo, pace.observe(progress.progressDone, timing));
    if (!remaining) {
      out.append(alternative);
    } else {
      out.append(render(*remaining));
    }
  }
};

}  // namespace detail

// Done per second over about the last `window`, with an SI prefix and the
// caller's unit as rate shows it ("3.2k items/s"); alternative until a second
// render at a later time.
inline PolyLabel<detail::SmoothedRateText> smoothedRate(
    std::string unit, std::string alternative,
    std::chrono::nanoseconds window = kDefaultPaceWindow) {
  return PolyLabel<detail::SmoothedRateText>(detail::SmoothedRateText{
      std::move(unit), std::move(alternative), detail::RecentPace(window)});
}

// Done bytes per second over about the last `window` in binary units, as
// byteRate shows them ("12.5 MiB/s"); alternative until a second render at a
// later time.
inline PolyLabel<detail::SmoothedByteRateText> smoothedByteRate(
    std::string alternative, std::chrono::nanoseconds window = kDefaultPaceWindow) {
  return PolyLabel<detail::SmoothedByteRateText>(
      detail::SmoothedByteRateText{std::move(alternative), detail::RecentPace(window)});
}

// Time still to go at the pace of about the last `window`, or alternative
// while that pace is not forward (no second render yet, a stall, progress
// going back); zero once done reaches to-do.
inline PolyLabel<detail::SmoothedRemainingText> smoothedRemainingTime(
    DurationRenderer render, std::string alternative,
    std::chrono::nanoseconds window = kDefaultPaceWindow) {
  return PolyLabel<detail::SmoothedRemainingText>(detail::SmoothedRemainingText{
      std::move(render), std::move(alternative), detail::RecentPace(window)});
}

}  // namespace tallyline
