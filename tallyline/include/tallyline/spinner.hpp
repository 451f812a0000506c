// tallyline/spinner.hpp: bars for work of unknown total.
//
// A spinner is a bar whose to-do count is kUnknownTotal (so it never
// completes on its own) and whose style shows a turning frame, the count, the
// rate and the elapsed time instead of a bar; finishProgressBar or a guard
// ends it.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <tallyline/builtin_labels.hpp>
#include <tallyline/default_style.hpp>
#include <tallyline/detail/int128.hpp>
#include <tallyline/detail/text_sink.hpp>
#include <tallyline/duration.hpp>
#include <tallyline/label.hpp>
#include <tallyline/records.hpp>
#include <tallyline/style.hpp>

namespace tallyline {

/// The to-do count of work whose total is not known: no done count reaches it.
inline constexpr std::int64_t kUnknownTotal = std::numeric_limits<std::int64_t>::max();

namespace detail {

struct SpinnerFrameText {
  std::vector<ConstantText> frames;  // measured once
  std::chrono::nanoseconds period;
  std::size_t longest = 0;  // the bytes of the longest frame

  std::size_t maxLength() const noexcept { return longest; }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& /*progress*/,
                                      const Timing& timing) const {
    if (frames.empty()) return;
    // In 64 bits, written here rather than called, for timestamps less than
    // three centuries apart; exact for any two.
    const std::int64_t span = narrowNanosecondsBetween(timing.timingStart, timing.timingLastUpdate);
    const std::int64_t tick = period.count();
    std::size_t frame = 0;
    if (span > 0 && tick > 0) {
      frame = static_cast<std::size_t>(static_cast<std::uint64_t>(span) /
                                       static_cast<std::uint64_t>(tick) % frames.size());
    } else if (span < 0 && tick > 0) [[unlikely]] {
      const Int128 elapsed = Int128{timing.timingLastUpdate.time_since_epoch().count()} -
                             timing.timingStart.time_since_epoch().count();
      if (elapsed > 0) {
        frame = static_cast<std::size_t>(elapsed / tick % static_cast<Int128>(frames.size()));
      }
    }
    frames[frame].writeTo(out);
  }
};

struct CountText {
  ConstantText suffix;  // " unit", measured once

  std::size_t maxLength() const noexcept { return kMaxCountLength + suffix.maxLength(); }
  template <class S>
  [[gnu::always_inline]] void writeTo(TextCursor& out, const Progress<S>& progress,
                                      const Timing& /*timing*/) const {
    writeCount(out, progress.progressDone, suffix);
  }
};

// The frames as the label holds them: each measured once, its bytes as given.
inline std::vector<ConstantText> measuredFrames(std::vector<std::string> frames) {
  std::vector<ConstantText> measured;
  measured.reserve(frames.size());
  for (std::string& frame : frames) measured.emplace_back(std::move(frame));
  return measured;
}

}  // namespace detail

/// Braille dots turning once every 0.8 s.
inline std::vector<std::string> defaultSpinnerFrames() {
  return {"⠋", "⠙", "⠹", "⠸", "⠼", "⠴", "⠦", "⠧", "⠇", "⠏"};
}

/// The frame for the time elapsed: frames[k % size] after k whole periods.
inline PolyLabel<detail::SpinnerFrameText> spinnerFrame(
    std::vector<std::string> frames = defaultSpinnerFrames(),
    std::chrono::nanoseconds period = std::chrono::milliseconds{80}) {
  std::size_t longest = 0;
  for (const std::string& frame : frames) longest = std::max(longest, frame.size());
  return PolyLabel<detail::SpinnerFrameText>(
      detail::SpinnerFrameText{detail::measuredFrames(std::move(frames)), period, longest});
}

/// The done count and a unit, e.g. "3500 files".
inline PolyLabel<detail::CountText> count(std::string unit) {
  return PolyLabel<detail::CountText>(
      detail::CountText{detail::ConstantText(unit.empty() ? std::string() : " " + unit)});
}

/// A spinner's style: "⠹ name 3500 files, 1.2k files/s, 3s", no bar, one
/// line whatever the terminal's width. Start its bar at
/// Progress{0, kUnknownTotal, ...}. Change stylePrefix to show other labels
/// (spinnerFrame(frames, period) for other frames).
template <class S = std::monostate>
Style<S> spinnerStyle(const std::string& name, const std::string& unit = "items") {
  Style<S> style = defStyle;
  style.styleOpen.clear();
  style.styleClose.clear();
  style.styleWidth = ConstantWidth{0};
  style.stylePrefix = spinnerFrame() + (name.empty() ? " " : " " + name + " ") + count(unit) +
                      ", " + rate(unit, "..") + ", " + elapsedTime(renderDurationWithUnits);
  style.stylePostfix = Label<S>();
  return style;
}

}  // namespace tallyline
