// tallyline/detail/draw_target.hpp: where and how a bar draws, chosen once when the bar is made: a
// stream of its own, a console's live region, or a console's plain lines.
// Internal: not part of the public interface.
//
// Each target resolves the style's width, ends the line, decides when a draw writes, and writes;
// the bar keeps only what it knows of its line between draws (DrawStatus).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <tallyline/detail/console_core.hpp>
#include <tallyline/detail/console_rows.hpp>
#include <tallyline/detail/handle_output.hpp>
#include <tallyline/detail/shared_ref.hpp>
#include <tallyline/detail/system_seam.hpp>
#include <tallyline/detail/utf8.hpp>
#include <tallyline/records.hpp>
#include <tallyline/render.hpp>
#include <tallyline/style.hpp>

namespace tallyline::detail {

// What asks for a draw: an update (setMessage too), a console's tick, or
// finishing, which ends the line even when the progress is incomplete.
enum class DrawCall { kUpdate, kTick, kFinish };

// "\r" keeps the cursor on the line so the next render overwrites it; a
// complete progress ends the line as the style says, and finishing ends an
// incomplete one with a newline.
inline std::string_view lineEnding(OnComplete onComplete, bool complete, bool finishing) noexcept {
  if (!complete) return finishing ? "\n" : "\r";
  return onComplete == OnComplete::Clear ? std::string_view("\r\x1b[K") : std::string_view("\n");
}

// A bar of its own: every draw writes the line and its ending to the stream.
template <class S>
class StreamTarget {
 public:
  // The style a bar of its own draws with: a TerminalWidth takes the width
  // of the terminal on standard output, in the one terminal query of the
  // bar's life; without an answer its own n is the fallback.
  static Style<S> resolve(Style<S> style, const System& system) {
    if (std::holds_alternative<TerminalWidth>(style.styleWidth)) {
      if (const auto columns = system.terminalColumns()) style.styleWidth = TerminalWidth{*columns};
    }
    return style;
  }

  StreamTarget(const Style<S>& /*style*/, std::ostream& stream) noexcept : stream_(stream) {}
  StreamTarget(const StreamTarget&) = delete;
  StreamTarget& operator=(const StreamTarget&) = delete;

  void draw(const Style<S>& style, const Progress<S>& progress, const Timing& timing,
            DrawCall call) {
    buffer_.clear();
    renderProgressBarInto(
        buffer_, style, progress, timing,
        lineEnding(style.styleOnComplete, isComplete(progress), call == DrawCall::kFinish));
    writeAndFlush(stream_, buffer_);
  }

 private:
  std::ostream& stream_;
  std::string buffer_;  // reused from draw to draw
};

// The style with escape functions that write nothing.
template <class S>
Style<S> withoutEscapes(Style<S> style) {
  style.styleEscapeOpen = style.styleEscapeClose = style.styleEscapeDone =
      style.styleEscapeCurrent = style.styleEscapeTodo = style.styleEscapePrefix =
          style.styleEscapePostfix = StyleEscape<S>();
  return style;
}

// A console bar writes a line that ends it once: ending it again at the same
// counts, with no line drawn in between, writes nothing.
class EndedOnce {
 public:
  template <class S>
  bool repeats(const Progress<S>& progress, bool ends) const noexcept {
    return ends && last_ && *last_ == Counts{progress.progressDone, progress.progressTodo};
  }
  template <class S>
  void note(const Progress<S>& progress, bool ends) noexcept {
    last_ =
        ends ? std::optional(Counts{progress.progressDone, progress.progressTodo}) : std::nullopt;
  }

 private:
  using Counts = std::pair<std::int64_t, std::int64_t>;
  std::optional<Counts> last_;
};

// When a plain line that does not end the bar is written: the first at
// once, any other at most once per interval.
class PlainLineSchedule {
 public:
  explicit PlainLineSchedule(std::chrono::nanoseconds interval) noexcept : interval_(interval) {}

  bool admits(Timestamp now) const noexcept {
    return !lastWrite_ || now - *lastWrite_ >= interval_;
  }
  // Notes a line written at `now`.
  void record(Timestamp now) noexcept { lastWrite_ = now; }

 private:
  std::chrono::nanoseconds interval_;
  std::optional<Timestamp> lastWrite_;
};

// A console bar on a stream that is no terminal: whole lines, each ended by
// "\n", no escapes, the style's own width, on the plain-line schedule. A
// line whose labels leave its bar fewer than kPlainBarCells cells grows to
// keep them (fewer where the style's width has no room for them without
// labels: a spinner's has none), since no terminal bounds it.
template <class S>
class PlainTarget {
 public:
  static constexpr std::int64_t kPlainBarCells = 10;

  static Style<S> resolve(Style<S> style) { return withoutEscapes(std::move(style)); }

  PlainTarget(const Style<S>& style, SharedRef<ConsoleCore> core)
      : core_(std::move(core)), schedule_(core_->plainInterval()), width_(widthOf(style)) {
    const auto delimiters = static_cast<std::int64_t>(codePointCount(style.styleOpen) +
                                                      codePointCount(style.styleClose));
    keep_ = std::clamp(width_ - delimiters, std::int64_t{0}, kPlainBarCells);
    if (keep_ > 0) sized_.emplace(style);
  }
  PlainTarget(const PlainTarget&) = delete;
  PlainTarget& operator=(const PlainTarget&) = delete;

  void draw(const Style<S>& style, const Progress<S>& progress, const Timing& timing,
            DrawCall call) {
    const bool ends = isComplete(progress) || call == DrawCall::kFinish;
    if (endedOnce_.repeats(progress, ends)) return;
    const Timestamp now = timing.timingLastUpdate;
    if (ends || schedule_.admits(now)) {
      renderKeepingBar(style, progress, timing);
      core_->writePlain(buffer_);
      schedule_.record(now);
    }
    endedOnce_.note(progress, ends);
  }

 private:
  static std::int64_t widthOf(const Style<S>& style) noexcept {
    return std::visit([](auto width) { return width.n; }, style.styleWidth);
  }

  // Renders the line into buffer_, "\n" ended. Rendered at width 0, a line
  // is only what it needs besides its bar (no escapes here take columns), so
  // that gives the width that keeps the bar's cells.
  void renderKeepingBar(const Style<S>& style, const Progress<S>& progress, const Timing& timing) {
    const auto renderAt = [&](const Style<S>& at, std::string_view ending) {
      buffer_.clear();
      renderProgressBarInto(buffer_, at, progress, timing, ending);
    };
    if (!sized_) {
      renderAt(style, "\n");
      return;
    }
    sized_->styleWidth = ConstantWidth{0};
    renderAt(*sized_, {});
    const auto needs = static_cast<std::int64_t>(codePointCount(buffer_));
    sized_->styleWidth = ConstantWidth{std::max(width_, needs + keep_)};
    renderAt(*sized_, "\n");
  }

  SharedRef<ConsoleCore> core_;
  PlainLineSchedule schedule_;
  EndedOnce endedOnce_;
  std::string buffer_;
  const std::int64_t width_;  // the style's own
  std::int64_t keep_ = 0;     // the bar's cells a line keeps
  // The style, rendered at the width that keeps the bar's cells; the labels
  // of one copy only, so that a smoothed one sees every render.
  std::optional<Style<S>> sized_;
};

// A console bar on a terminal: a line in the console's live region, and
// once it ends, a final line above it (or none, complete with Clear). A
// TerminalWidth line follows the terminal's width at every draw.
template <class S>
class LiveTarget {
 public:
  // Escapes dropped where the console drops them; a TerminalWidth takes the
  // width of the console's terminal now.
  static Style<S> resolve(Style<S> style, const ConsoleCore& core) {
    if (core.dropsEscapes()) style = withoutEscapes(std::move(style));
    if (std::holds_alternative<TerminalWidth>(style.styleWidth)) {
      if (const auto size = core.size()) style.styleWidth = TerminalWidth{size->columns};
    }
    return style;
  }

  LiveTarget(const Style<S>& style, SharedRef<ConsoleCore> core)
      : core_(std::move(core)), bar_(core_->enrol()) {
    if (std::holds_alternative<TerminalWidth>(style.styleWidth)) following_.emplace(style);
  }
  LiveTarget(const LiveTarget&) = delete;
  LiveTarget& operator=(const LiveTarget&) = delete;
  // The last copy of the bar is gone: a live line of it stays, as last drawn,
  // above the live ones.
  ~LiveTarget() { core_->release(bar_); }

  void draw(const Style<S>& style, const Progress<S>& progress, const Timing& timing,
            DrawCall call) {
    const bool complete = isComplete(progress);
    const bool ends = complete || call == DrawCall::kFinish;
    if (endedOnce_.repeats(progress, ends)) return;
    const Timestamp now = timing.timingLastUpdate;
    // Asking the size is a system call, most of what an idle tick would
    // cost: a tick first renders at the size asked last, and where that
    // is the line on screen it writes nothing and asks nothing, so a resize
    // shows to an idle console within kIdleSizeCheck. Any line written is
    // measured at the size now.
    if (call == DrawCall::kTick && !ends && sizeAskedAt_ && now >= *sizeAskedAt_ &&
        now - *sizeAskedAt_ < kIdleSizeCheck) {
      renderFitted(style, progress, timing, size_);
      if (core_->shows(bar_, buffer_, size_)) return;
    }
    size_ = core_->size();
    sizeAskedAt_ = now;
    renderFitted(style, progress, timing, size_);
    const RegionLine state = !ends ? RegionLine::kLive
                             : complete && style.styleOnComplete == OnComplete::Clear
                                 ? RegionLine::kErased
                                 : RegionLine::kKept;
    core_->drawInRegion(bar_, buffer_, state, size_);
    endedOnce_.note(progress, ends);
  }

 private:
  // Renders into buffer_. A TerminalWidth line is fitted into one row of
  // the terminal's width now: the renderer counts code points, so it is
  // given that width less the columns the row takes beyond its count (wide
  // characters and expanded tabs add, zero-width ones and escapes take
  // away). That difference is kept from draw to draw, so a line renders
  // once unless its labels change it. Without a size the last width stays.
  void renderFitted(const Style<S>& style, const Progress<S>& progress, const Timing& timing,
                    std::optional<TerminalSize> size) {
    const auto renderAt = [&](const Style<S>& at) {
      buffer_.clear();
      renderProgressBarInto(buffer_, at, progress, timing, {});
      return liveRowWidth(buffer_);
    };
    if (!following_) {
      renderAt(style);
      return;
    }
    if (!size) {
      renderAt(*following_);
      return;
    }
    const std::int64_t columns = size->columns;
    const auto renderWithin = [&](std::int64_t n) {
      following_->styleWidth = TerminalWidth{n};
      return renderAt(*following_);
    };
    std::int64_t width = renderWithin(columns - extra_);
    if (width != columns) {
      // Measured at the full width, where the bar has room, the difference
      // is the line's own; where even that overflows, the console cuts it.
      if (extra_ != 0) width = renderWithin(columns);
      extra_ = width - columns;
      if (extra_ != 0) renderWithin(columns - extra_);
    }
  }

  static constexpr std::chrono::seconds kIdleSizeCheck{1};

  SharedRef<ConsoleCore> core_;
  ConsoleCore::BarId bar_;
  EndedOnce endedOnce_;
  std::string buffer_;
  // The terminal's size as last asked, and when.
  std::optional<TerminalSize> size_;
  std::optional<Timestamp> sizeAskedAt_;
  // A TerminalWidth bar's style, rendered `extra_` columns narrower than
  // the terminal.
  std::optional<Style<S>> following_;
  std::int64_t extra_ = 0;
};

// A bar's draw target.
template <class S>
using DrawTarget = std::variant<StreamTarget<S>, PlainTarget<S>, LiveTarget<S>>;

// What a bar knows of its line between draws: whether the last draw ended
// it, whether a progress was stored since without a draw, and whether a tick
// failed on it. Guarded by the bar's lock.
class DrawStatus {
 public:
  // A draw wrote the latest progress; `ended` when it ended the line.
  void drawn(bool ended) noexcept {
    ended_ = ended;
    pending_ = false;
  }
  // A progress was stored without a draw.
  void stored() noexcept { pending_ = true; }

  // Whether the last draw ended the line and shows the progress stored now,
  // so that finishing has nothing left to do.
  bool finished() const noexcept { return ended_ && !pending_; }

  // Whether the last draw left the line open for redraws.
  bool live() const noexcept { return !ended_; }
  // Whether a console's tick may draw the bar: its line is live, and no tick
  // failed on it.
  bool ticks() const noexcept { return live() && !tickStopped_; }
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
  std::exception_ptr tickFailure_;
  bool ended_ = false;
  bool pending_ = false;
  bool tickStopped_ = false;
};

}  // namespace tallyline::detail
