// tallyline/detail/handle_draw.hpp: drawing one line of a bar with its
// ending, the step shared by creation, update and finishing, and what a bar
// remembers of its last draw. Internal: not part of the public interface.
#pragma once

#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <tallyline/detail/console_core.hpp>
#include <tallyline/detail/console_link.hpp>
#include <tallyline/detail/handle_output.hpp>
#include <tallyline/detail/shared_ref.hpp>
#include <tallyline/records.hpp>
#include <tallyline/render.hpp>
#include <tallyline/style.hpp>

namespace tallyline::detail {

// "\r" keeps the cursor on the line so the next render overwrites it; a
// complete progress ends the line as the style says, and finishing ends an
// incomplete one with a newline.
inline std::string_view lineEnding(OnComplete onComplete, bool complete, bool finishing) noexcept {
  if (!complete) return finishing ? "\n" : "\r";
  return onComplete == OnComplete::Clear ? std::string_view("\r\x1b[K") : std::string_view("\n");
}

// Draws a bar's lines, straight to its stream or through its console, from
// one buffer reused by every draw. Guarded by the bar's lock.
template <class S>
class BarDrawer {
 public:
  // A console bar when `console` is set, otherwise a plain one.
  BarDrawer(SharedRef<ConsoleCore> console, const Style<S>& style) {
    if (console) console_.emplace(std::move(console), style);
  }

  // Draws `progress` at `timing`; `finishing` ends the line even when the
  // progress is incomplete. Throws what a label, an escape or the stream
  // throws; what the bar remembers is unchanged then. Kept out of line so
  // that an update which does not draw stays a short function.
  [[gnu::noinline]] void draw(std::ostream& stream, const Style<S>& style,
                              const Progress<S>& progress, const Timing& timing, bool finishing) {
    const bool complete = isComplete(progress);
    if (console_) {
      console_->draw(buffer_, style, progress, timing, finishing);
    } else {
      buffer_.clear();
      renderProgressBarInto(buffer_, style, progress, timing,
                            lineEnding(style.styleOnComplete, complete, finishing));
      writeAndFlush(stream, buffer_);
    }
    ended_ = complete || finishing;
    pending_ = false;
  }

  // A progress was stored without a draw.
  void notePending() noexcept { pending_ = true; }

  // Whether the last draw ended the line and shows the progress stored now,
  // so that finishing has nothing left to do.
  bool finished() const noexcept { return ended_ && !pending_; }

  // Whether a console's tick may draw the bar: its line is live, and no tick
  // failed on it.
  bool ticks() const noexcept { return !ended_ && !tickStopped_; }
  // A tick's draw failed: the bar ticks no more, and its next call from the
  // application raises the failure.
  void failTick(std::exception_ptr failure) noexcept {
    tickFailure_ = std::move(failure);
    tickStopped_ = true;
  }
  void raiseTickFailure() {
    if (tickFailure_) [[unlikely]] {
      std::rethrow_exception(std::exchange(tickFailure_, nullptr));
    }
  }

 private:
  std::string buffer_;
  bool ended_ = false;
  bool pending_ = false;
  bool tickStopped_ = false;
  std::exception_ptr tickFailure_;
  std::optional<ConsoleLink<S>> console_;
};

}  // namespace tallyline::detail
