// tallyline/bench/hand_renderers.hpp: the render benchmark's baselines, one
// hand-written renderer per style.
//
// Each writes the bytes the library renders for its one style, from the same
// progress and timing, as an application that needed only that line would
// write it. They live in a source of their own and are called out of line,
// as the library's renderer is: a baseline inlined into the benchmark loop
// would measure placement, not rendering.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <tallyline/records.hpp>

namespace tallyline::bench {

// Each renders the line of its style `width` columns wide, for
// 0 <= progressDone <= progressTodo and timingStart <= timingLastUpdate.

// defStyle: "[===>....]  37%".
struct DefStyleLine {
  std::string render(std::int64_t width, const Progress<>& progress, const Timing& timing) const;
};

// Bold "copying  37/100" before a bar of block characters with a colour
// around each piece, the percentage after it.
struct RichStyleLine {
  std::string render(std::int64_t width, const Progress<>& progress, const Timing& timing) const;
};

// "copying" before the bar; "12s 37.2 MiB / 100 MiB 3.1 MiB/s" after it.
struct ByteStyleLine {
  std::string render(std::int64_t width, const Progress<>& progress, const Timing& timing) const;
};

// "⠋ scan 35000 files, 2.9k files/s, 12s ": the spinner of "scan" in "files".
struct SpinnerLine {
  std::string render(std::int64_t width, const Progress<>& progress, const Timing& timing) const;
};

// "copying" before the bar; "37.2 MiB / 100 MiB 3.1 MiB/s eta 21s" after it,
// the rate and the time left over about the last ten seconds: it keeps the
// progress seen at a few instants, as the smoothed labels do, behind a lock,
// as a renderer called from any thread must.
class SmoothedByteStyleLine {
 public:
  std::string render(std::int64_t width, const Progress<>& progress, const Timing& timing);

 private:
  struct Checkpoint {
    std::int64_t done;
    std::int64_t at;  // nanoseconds since the epoch
  };
  struct Pace {
    std::int64_t count;
    std::int64_t nanoseconds;
  };
  std::optional<Pace> observe(std::int64_t done, const Timing& timing);
  const Checkpoint& at(std::size_t i) const { return ring_[(first_ + i) % ring_.size()]; }

  std::mutex mutex_;
  std::int64_t start_ = 0;
  std::array<Checkpoint, 17> ring_{};
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tallyline::bench
