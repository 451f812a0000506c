// tallyline/records.hpp: the plain values a progress bar is described by.
//
// How far the work is, when it started and was last updated, how wide the
// line is and how it ends.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <chrono>
#include <cstdint>
#include <variant>

namespace tallyline {

/// A point on the UTC wall clock at nanosecond resolution.
using Timestamp = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

/// How much of a task is done, its total, and one value of the caller's own
/// type that labels and escapes may read. No field is range-checked.
template <class S = std::monostate>
struct Progress {
  std::int64_t progressDone;  ///< The amount of work done.
  std::int64_t progressTodo;  ///< The total amount of work.
  S progressCustom;           ///< The caller's value, carried along with the counts.
};

/// A progress is complete once done reaches to-do (so 0 of 0 is complete).
template <class S>
constexpr bool isComplete(const Progress<S>& progress) noexcept {
  return progress.progressDone >= progress.progressTodo;
}

/// The two instants a label may look at: creation of the bar and the update
/// being rendered (in either order when rendering directly).
struct Timing {
  Timestamp timingStart;       ///< When the bar was created.
  Timestamp timingLastUpdate;  ///< When the update being rendered happened.
};

/// A line of exactly n characters (unless the labels alone are wider).
struct ConstantWidth {
  std::int64_t n;  ///< The line's width in characters.
};

/// A line as wide as the terminal; n is used when the terminal width is unknown.
struct TerminalWidth {
  std::int64_t n;  ///< The width used while the terminal's is unknown.
};

/// The width of the whole rendered line.
using ProgressBarWidth = std::variant<ConstantWidth, TerminalWidth>;

/// What ends the line once the progress is complete: "\n" or "\r\x1b[K".
enum class OnComplete { WriteNewline, Clear };

}  // namespace tallyline
