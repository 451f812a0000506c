// tallyline/console.hpp: several bars on one stream, each on its own line,
// and lines printed above them. On a terminal the console keeps its bars'
// lines at the bottom of the output and redraws them in place with cursor
// movement and erase sequences, at the terminal's current width. On any other
// stream (a pipe, a file) it writes plain lines: no "\r", no escapes, each
// bar's line at most once per plain-line interval, and its final line.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <tallyline/default_style.hpp>
#include <tallyline/detail/console_core.hpp>
#include <tallyline/detail/system_seam.hpp>
#include <tallyline/handle.hpp>
#include <tallyline/records.hpp>
#include <tallyline/style.hpp>

namespace tallyline {

namespace detail {
struct ConsoleAccess;
}  // namespace detail

// Whether what is written to `stream` reaches a terminal: std::cout, std::cerr
// and std::clog are asked by their descriptors (as long as their buffers are
// the ones the program started with); any other stream is not a terminal.
inline bool isTerminal(const std::ostream& stream) {
  return detail::realSystem().streamIsTerminal(stream);
}

// One stream's bars and printed lines. Cheap to copy; copies, and the bars
// made by any of them, share one lock over the stream, which the caller owns
// and must keep alive as long as any of them. While bars are live, write to
// the stream only through println.
class Console {
 public:
  // Where the stream is no terminal, an unfinished bar's line is written at
  // most this often.
  static constexpr std::chrono::seconds kPlainLineInterval{5};

  // A console on `stream` (standard error by default); whether it is a
  // terminal is asked once, here.
  explicit Console(std::ostream& stream = detail::standardError(),
                   std::chrono::nanoseconds plainLineInterval = kPlainLineInterval)
      : Console(detail::realSystem(), stream, plainLineInterval) {}

  // A bar on its own line below everything written so far, drawn at once:
  // hNewProgressBar's style, rate, initial progress, throttling and failures,
  // and the same updateProgress, incProgress and finishing. On a terminal a
  // TerminalWidth bar takes the width of this stream's terminal and follows
  // its resizes at the next draw; complete with OnComplete::Clear, its line is
  // removed; finished otherwise, it stays in place. Off a terminal the line
  // has its style's own width and no escapes.
  template <class S>
  ProgressBar<S> newProgressBar(std::type_identity_t<Style<S>> style, double refreshRate,
                                Progress<S> initial) const;

  // Writes text and a newline above all bars. Safe from any thread. Throws
  // std::ios_base::failure when the stream fails.
  void println(std::string_view text) const { core_->println(text); }

  // Whether the bars are drawn in place (the stream is a terminal).
  bool drawsInPlace() const noexcept { return core_->drawsInPlace(); }

  // The stream written to.
  std::ostream& stream() const noexcept { return core_->stream(); }

 private:
  friend struct detail::ConsoleAccess;

  Console(const detail::System& system, std::ostream& stream,
          std::chrono::nanoseconds plainLineInterval)
      : core_(std::make_shared<detail::ConsoleCore>(stream, system, plainLineInterval)) {}

  std::shared_ptr<detail::ConsoleCore> core_;
};

namespace detail {

// Consoles on a given clock and terminal, for tests.
struct ConsoleAccess {
  static Console make(const System& system, std::ostream& stream,
                      std::chrono::nanoseconds plainLineInterval = Console::kPlainLineInterval) {
    return Console(system, stream, plainLineInterval);
  }
};

}  // namespace detail

template <class S>
ProgressBar<S> Console::newProgressBar(std::type_identity_t<Style<S>> style, double refreshRate,
                                       Progress<S> initial) const {
  if (!core_->drawsInPlace()) {
    // Plain lines carry no control sequences.
    style.styleEscapeOpen = style.styleEscapeClose = style.styleEscapeDone =
        style.styleEscapeCurrent = style.styleEscapeTodo = style.styleEscapePrefix =
            style.styleEscapePostfix = detail::NoEscape{};
  } else if (std::holds_alternative<TerminalWidth>(style.styleWidth)) {
    if (const auto columns = core_->columns()) style.styleWidth = TerminalWidth{*columns};
  }
  const Timestamp start = core_->system().now();
  return detail::ProgressBarAccess::make(std::move(style), std::move(initial), 1.0 / refreshRate,
                                         start, core_->stream(), core_->system(), core_);
}

}  // namespace tallyline
