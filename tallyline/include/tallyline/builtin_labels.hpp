// tallyline: the ready-made labels -- the amount of work (percentage, exact)
// and time (elapsed, remaining, total). They read only the counts and the
// timing, so each works for every custom type.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <tallyline/duration.hpp>
#include <tallyline/export.hpp>
#include <tallyline/label.hpp>
#include <tallyline/records.hpp>

namespace tallyline {

// Turns a duration into text for the time labels, e.g. renderDuration.
using DurationRenderer = std::function<std::string(Duration)>;

namespace detail {

// " 25%": done / todo in percent, rounded half to even, at least four wide.
TALLYLINE_EXPORT std::string percentageText(std::int64_t done, std::int64_t todo);

// " 5/100": done right-aligned to the width of todo.
TALLYLINE_EXPORT std::string exactText(std::int64_t done, std::int64_t todo);

// The estimated total time, in the truncating fixed-point steps the labels
// have always shown; empty while nothing is done, while no more than one
// second has passed, or while the done fraction is below one picosecond unit.
TALLYLINE_EXPORT std::optional<Duration> estimateTotal(std::int64_t done, std::int64_t todo,
                                                       Duration elapsed);

struct PercentageText {
  template <class S>
  std::string operator()(const Progress<S>& progress, const Timing& /*timing*/) const {
    return percentageText(progress.progressDone, progress.progressTodo);
  }
};

struct ExactText {
  template <class S>
  std::string operator()(const Progress<S>& progress, const Timing& /*timing*/) const {
    return exactText(progress.progressDone, progress.progressTodo);
  }
};

struct ElapsedText {
  DurationRenderer render;

  template <class S>
  std::string operator()(const Progress<S>& /*progress*/, const Timing& timing) const {
    return render(durationBetween(timing.timingStart, timing.timingLastUpdate));
  }
};

// remainingTime and totalTime differ only in what they show of the estimate.
template <bool kRemaining>
struct EstimateText {
  DurationRenderer render;
  std::string alternative;

  template <class S>
  std::string operator()(const Progress<S>& progress, const Timing& timing) const {
    const Duration elapsed = durationBetween(timing.timingStart, timing.timingLastUpdate);
    const std::optional<Duration> total =
        estimateTotal(progress.progressDone, progress.progressTodo, elapsed);
    if (!total) return alternative;
    return render(kRemaining ? *total - elapsed : *total);
  }
};

}  // namespace detail

// Percent done, e.g. " 25%"; "100%" when to-do is 0.
inline constexpr PolyLabel<detail::PercentageText> percentage{detail::PercentageText{}};

// Done and to-do counts, e.g. " 42/100".
inline constexpr PolyLabel<detail::ExactText> exact{detail::ExactText{}};

// Time from the bar's start to the update being rendered.
inline PolyLabel<detail::ElapsedText> elapsedTime(DurationRenderer render) {
  return PolyLabel<detail::ElapsedText>(detail::ElapsedText{std::move(render)});
}

// Estimated time still to go, or alternative while there is no estimate.
inline PolyLabel<detail::EstimateText<true>> remainingTime(DurationRenderer render,
                                                           std::string alternative) {
  return PolyLabel<detail::EstimateText<true>>(
      detail::EstimateText<true>{std::move(render), std::move(alternative)});
}

// Estimated time of the whole task, or alternative while there is no estimate.
inline PolyLabel<detail::EstimateText<false>> totalTime(DurationRenderer render,
                                                        std::string alternative) {
  return PolyLabel<detail::EstimateText<false>>(
      detail::EstimateText<false>{std::move(render), std::move(alternative)});
}

}  // namespace tallyline
