// tallyline/track.hpp: track(range), a loop over a range that drives a bar on a console of its own
// on standard error.
//
// The bar is redrawn in place on a terminal and written as plain lines into a file or a pipe, so
// that a log never fills with redraws.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <type_traits>
#include <utility>
#include <variant>

#include <tallyline/console.hpp>
#include <tallyline/style.hpp>
#include <tallyline/tracked_range.hpp>

namespace tallyline {

/// A range whose iteration counts its elements on a bar of a new console on standard error (see
/// TrackedRange): defStyle for a range with a size, a spinner for one without, unless a style is
/// given. `refreshRate` as for newProgressBar. For several bars, or lines printed above them, make
/// the Console and call its track.
template <detail::InputRange R, class S = std::monostate>
TrackedRange<R, S> track(R&& range,
                         std::type_identity_t<Style<S>> style = detail::trackStyle<R, S>(),
                         double refreshRate = 10) {
  return Console().track<R, S>(std::forward<R>(range), std::move(style), refreshRate);
}

}  // namespace tallyline
