// tallyline/console.hpp: several bars on one stream, each on its own line, and lines printed above
// them.
//
// On a terminal the console keeps its live bars' lines at the bottom of the output, one row each
// (drawn with the terminal's automatic wrap off and cut to its width now), no more rows of them
// than the terminal has, and redraws them in place with cursor movement and line erases; a bar
// that ends writes its final line once, above them. On any other stream (a pipe, a file) it writes
// plain lines: no "\r", no escapes, each bar's line at most once per plain-line interval, and its
// final line. Asked for one, the console's own thread redraws its live bars at a steady tick.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <chrono>
#include <concepts>
#include <functional>
#include <iosfwd>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <tallyline/default_style.hpp>
#include <tallyline/detail/console_core.hpp>
#include <tallyline/detail/console_tick.hpp>
#include <tallyline/detail/draw_target.hpp>
#include <tallyline/detail/shared_ref.hpp>
#include <tallyline/detail/system_seam.hpp>
#include <tallyline/handle.hpp>
#include <tallyline/records.hpp>
#include <tallyline/style.hpp>
#include <tallyline/tracked_range.hpp>

namespace tallyline {

namespace detail {
struct ConsoleAccess;
}  // namespace detail

/// Whether what is written to `stream` reaches a terminal: std::cout, std::cerr and std::clog are
/// asked by their descriptors (as long as their buffers are the ones the program started with); any
/// other stream is not a terminal.
inline bool isTerminal(const std::ostream& stream) {
  return detail::realSystem().streamIsTerminal(stream);
}

/// How a console behaves beyond its stream. Designated initialisers name the fields in this order.
struct ConsoleOptions {
  /// Where the stream is no terminal, an unfinished bar's line is written at most this often.
  std::chrono::nanoseconds plainLineInterval = std::chrono::seconds{5};
  /// Whether the console honours TERM (unset, empty or "dumb": plain lines, as off a terminal) and
  /// NO_COLOR (set and not empty: the styles' escape functions are not called; bars still redraw
  /// in place). The library reads no environment variable unless asked here.
  bool honourEnvironment = false;
  /// Above zero: the console's one thread redraws every live bar this often (each at most at its
  /// own refresh rate), so that time labels move and the latest progress shows while no update
  /// comes. It stops when the last copy of the console goes. A failure in a tick's draw stops that
  /// bar's ticks and is raised by its next updateProgress, incProgress or finishing. Zero, the
  /// default: no thread.
  std::chrono::nanoseconds tickInterval{0};
};

/// One stream's bars and printed lines. Cheap to copy; copies, and the bars made by any of them,
/// share one lock over the stream, which the caller owns and must keep alive as long as any of
/// them. While bars are live, write to the stream only through println.
class Console {
 public:
  /// A console on `stream` (standard error by default); whether it is a terminal, and the
  /// environment where the options ask for it, are read once, here.
  explicit Console(std::ostream& stream = detail::standardError(), ConsoleOptions options = {})
      : Console(detail::realSystem(), stream, options) {}

  /// A bar on its own line below everything written so far, drawn at once: hNewProgressBar's
  /// style, rate, initial progress, throttling and failures, and the same updateProgress,
  /// incProgress and finishing. On a terminal a TerminalWidth bar takes the width of this stream's
  /// terminal and follows its resizes at the next draw, its line fitted into one row; complete with
  /// OnComplete::Clear, its line is removed; ended otherwise, its final line is written once above
  /// the live ones. Off a terminal the line has its style's own width and no escapes.
  template <class S>
  ProgressBar<S> newProgressBar(std::type_identity_t<Style<S>> style, double refreshRate,
                                Progress<S> initial) const;

  /// A range whose iteration counts its elements on a new bar of this console (see TrackedRange):
  /// defStyle for a range with a size, a spinner for one without, unless a style is given.
  template <detail::InputRange R, class S = std::monostate>
  TrackedRange<R, S> track(R&& range,
                           std::type_identity_t<Style<S>> style = detail::trackStyle<R, S>(),
                           double refreshRate = 10) const {
    return TrackedRange<R, S>(std::forward<R>(range), [&](Progress<S> initial) {
      return newProgressBar<S>(std::move(style), refreshRate, std::move(initial));
    });
  }

  /// Writes text and a newline above all bars. Safe from any thread. Throws std::ios_base::failure
  /// when the stream fails.
  void println(std::string_view text) const { core_->println(text); }

  /// Takes the live bars off the screen, calls f (which may write to std::cout, std::cerr or this
  /// console's stream directly, whole lines), and draws them again below what f wrote; nothing of
  /// this console draws meanwhile. Safe from any thread; f must not use this console or its bars
  /// (they wait for f). An exception from f passes through, the bars drawn again first.
  template <std::invocable F>
  void suspend(F&& f) const {
    using Function = std::remove_reference_t<F>;
    core_->suspend([](void* fn) { std::invoke(*static_cast<Function*>(fn)); },
                   const_cast<void*>(static_cast<const void*>(__builtin_addressof(f))));
  }

  /// Whether the bars are drawn in place (the stream is a terminal, and TERM allows it where the
  /// options ask).
  bool drawsInPlace() const noexcept { return core_->drawsInPlace(); }

  /// The stream written to.
  std::ostream& stream() const noexcept { return core_->stream(); }

 private:
  friend struct detail::ConsoleAccess;

  Console(const detail::System& system, std::ostream& stream, ConsoleOptions options)
      : core_(new detail::ConsoleCore(stream, system, options.honourEnvironment,
                                      options.plainLineInterval)) {
    if (options.tickInterval > std::chrono::nanoseconds::zero()) {
      ticker_ = detail::SharedRef<detail::Ticker>(new detail::Ticker(options.tickInterval));
    }
  }

  detail::SharedRef<detail::ConsoleCore> core_;
  detail::SharedRef<detail::Ticker> ticker_;  // empty without a tick
};

namespace detail {

// Consoles on a given clock and terminal, for tests.
struct ConsoleAccess {
  static Console make(const System& system, std::ostream& stream, ConsoleOptions options = {}) {
    return Console(system, stream, options);
  }
  // One tick now, on the calling thread.
  static void tick(const Console& console) { console.ticker_->tickOnce(); }
};

}  // namespace detail

template <class S>
ProgressBar<S> Console::newProgressBar(std::type_identity_t<Style<S>> style, double refreshRate,
                                       Progress<S> initial) const {
  const auto make = [&]<class Target>(Style<S> resolved, std::in_place_type_t<Target> kind) {
    const Timestamp start = core_->system().now();
    return detail::ProgressBarAccess::make(std::move(resolved), std::move(initial),
                                           1.0 / refreshRate, start, core_->stream(),
                                           core_->system(), ticker_.get(), kind, core_);
  };
  if (core_->drawsInPlace()) {
    return make(detail::LiveTarget<S>::resolve(std::move(style), *core_),
                std::in_place_type<detail::LiveTarget<S>>);
  }
  return make(detail::PlainTarget<S>::resolve(std::move(style)),
              std::in_place_type<detail::PlainTarget<S>>);
}

}  // namespace tallyline
