// tallyline/smoothed_labels.hpp: a rate and a remaining time over the recent
// past of a bar rather than its whole life.
//
// They follow a change of pace (a slow start, a stall, a faster link) within
// one window. Unlike the other labels they keep state: each remembers the
// progress it was rendered with at a few instants, behind a lock of its own,
// and a copy goes its own way from the checkpoints of the original. How they
// follow, and why they are safe from any thread, is told in their source.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <tallyline/builtin_labels.hpp>
#include <tallyline/detail/int128.hpp>
#include <tallyline/detail/text_sink.hpp>
#include <tallyline/duration.hpp>
#include <tallyline/export.hpp>
#include <tallyline/label.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

/// The window a smoothed label looks back over unless told otherwise.
inline constexpr std::chrono::seconds kDefaultPaceWindow{10};

namespace detail {

// The progress made over a span of time, span > 0.
struct Pace {
  Int128 count;
  Duration span;
  std::int64_t nanoseconds = -1;  // the span's, or -1 beyond 64 bits
};

// The lock of one label's checkpoints. It is held for a few dozen
// instructions that neither block nor allocate, so it is taken with one
// atomic exchange and given back with a plain store, where a mutex spends
// an atomic operation on each; a thread that finds it taken yields.
class PaceLock {
 public:
  void lock() noexcept {
    while (locked_.exchange(true, std::memory_order_acquire)) {
      while (locked_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
  }
  bool try_lock() noexcept {  // NOLINT(readability-identifier-naming): Lockable
    return !locked_.load(std::memory_order_relaxed) &&
           !locked_.exchange(true, std::memory_order_acquire);
  }
  void unlock() noexcept { locked_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> locked_{false};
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

  mutable PaceLock mutex_;
  State state_;
};

// The remaining time at a pace: (todo - done) * span / count rounded down;
// zero once done reaches todo, nothing while the pace is not forward.
TALLYLINE_EXPORT std::optional<Duration> remainingAtPace(std::int64_t done, std::int64_t todo,
                                                         const std::optional<Pace>& pace);

// The smoothed rates write the usual pace inline, as the rate labels do.
struct SmoothedRateText {
  ConstantText suffix;
  ConstantText alternative;
  mutable RecentPace pace;

  std::size_t maxLength() const noexcept {
    return std::max(alternative.maxLength(), kMaxNarrowScaledLength + suffix.maxLength());
  }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& progress,
                                      const Timing& timing) const {
    const std::optional<Pace> recent = pace.observe(progress.progressDone, timing);
    if (!recent) {
      alternative.writeTo(out);
    } else if (char* const end =
                   narrowRateAt<Scale::kSiPrefixes>(out.at(), recent->count, recent->nanoseconds)) {
      out.putAscii(end);
      suffix.writeTo(out);
    } else {
      out.viaSink([&](TextSink& sink) {
        appendRate(sink, recent->count, recent->span, suffix, alternative);
      });
    }
  }
};

struct SmoothedByteRateText {
  ConstantText alternative;
  mutable RecentPace pace;

  std::size_t maxLength() const noexcept {
    return std::max(alternative.maxLength(), kMaxNarrowScaledLength + 2);
  }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& progress,
                                      const Timing& timing) const {
    const std::optional<Pace> recent = pace.observe(progress.progressDone, timing);
    if (!recent) {
      alternative.writeTo(out);
    } else if (char* const end = narrowRateAt<Scale::kBinaryBytes>(out.at(), recent->count,
                                                                   recent->nanoseconds)) {
      end[0] = '/';
      end[1] = 's';
      out.putAscii(end + 2);
    } else {
      out.viaSink(
          [&](TextSink& sink) { appendByteRate(sink, recent->count, recent->span, alternative); });
    }
  }
};

struct SmoothedRemainingText {
  DurationText render;
  ConstantText alternative;
  mutable RecentPace pace;

  template <class S>
  void appendTo(TextSink& out, const Progress<S>& progress, const Timing& timing) const {
    const std::optional<Duration> remaining = remainingAtPace(
        progress.progressDone, progress.progressTodo, pace.observe(progress.progressDone, timing));
    if (!remaining) {
      alternative.appendTo(out);
    } else {
      render.appendTo(out, *remaining);
    }
  }
};

}  // namespace detail

/// Done per second over about the last `window`, with an SI prefix and the
/// caller's unit as rate shows it ("3.2k items/s"); alternative until a second
/// render at a later time.
inline PolyLabel<detail::SmoothedRateText> smoothedRate(
    std::string unit, std::string alternative,
    std::chrono::nanoseconds window = kDefaultPaceWindow) {
  return PolyLabel<detail::SmoothedRateText>(detail::SmoothedRateText{
      detail::rateSuffix(unit), detail::ConstantText(std::move(alternative)),
      detail::RecentPace(window)});
}

/// Done bytes per second over about the last `window` in binary units, as
/// byteRate shows them ("12.5 MiB/s"); alternative until a second render at a
/// later time.
inline PolyLabel<detail::SmoothedByteRateText> smoothedByteRate(
    std::string alternative, std::chrono::nanoseconds window = kDefaultPaceWindow) {
  return PolyLabel<detail::SmoothedByteRateText>(detail::SmoothedByteRateText{
      detail::ConstantText(std::move(alternative)), detail::RecentPace(window)});
}

/// Time still to go at the pace of about the last `window`, or alternative
/// while that pace is not forward (no second render yet, a stall, progress
/// going back); zero once done reaches to-do.
inline PolyLabel<detail::SmoothedRemainingText> smoothedRemainingTime(
    DurationRenderer render, std::string alternative,
    std::chrono::nanoseconds window = kDefaultPaceWindow) {
  return PolyLabel<detail::SmoothedRemainingText>(detail::SmoothedRemainingText{
      detail::DurationText(std::move(render)), detail::ConstantText(std::move(alternative)),
      detail::RecentPace(window)});
}

}  // namespace tallyline
