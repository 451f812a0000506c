// tallyline/detail/console_link.hpp: what a bar made by a console keeps of
// it, and how such a bar draws: into the console's region on a terminal, as
// plain lines elsewhere. Internal: not part of the public interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <tallyline/detail/console_core.hpp>
#include <tallyline/detail/display_width.hpp>
#include <tallyline/detail/shared_ref.hpp>
#include <tallyline/records.hpp>
#include <tallyline/render.hpp>
#include <tallyline/style.hpp>

namespace tallyline::detail {

// A console bar's side of the console. Guarded by the bar's lock; it calls
// into the console only while that lock is held.
template <class S>
class ConsoleLink {
 public:
  // `style` is the bar's style as made (width resolved, escapes dropped
  // where the console drops them).
  ConsoleLink(SharedRef<ConsoleCore> core, const Style<S>& style)
      : core_(std::move(core)), bar_(core_->enrol()), schedule_(core_->plainInterval()) {
    if (core_->drawsInPlace() && std::holds_alternative<TerminalWidth>(style.styleWidth)) {
      followingStyle_.emplace(style);
    }
  }
  ConsoleLink(const ConsoleLink&) = delete;
  ConsoleLink& operator=(const ConsoleLink&) = delete;
  // The last copy of the bar is gone: a live line of it stays, as last drawn,
  // above the live ones.
  ~ConsoleLink() { core_->release(bar_); }

  // Draws `progress`; `finishing` ends the bar's line even when incomplete.
  // `buffer` is the bar's own, reused from draw to draw. A line that ends
  // the bar is written once: ending it again at the same counts, with no
  // line drawn in between, writes nothing.
  void draw(std::string& buffer, const Style<S>& style, const Progress<S>& progress,
            const Timing& timing, bool finishing) {
    const bool complete = isComplete(progress);
    const bool ends = complete || finishing;
    const Counts counts{progress.progressDone, progress.progressTodo};
    if (ends && lastEnd_ == counts) return;
    if (!core_->drawsInPlace()) {
      const Timestamp now = timing.timingLastUpdate;
      if (ends || schedule_.admits(now)) {
        buffer.clear();
        renderProgressBarInto(buffer, style, progress, timing, "\n");
        core_->writePlain(buffer);
        schedule_.record(now);
      }
    } else {
      const std::optional<TerminalSize> size = core_->size();
      const std::int64_t width = renderFitted(buffer, style, progress, timing, size);
      const RegionLine state = !ends ? RegionLine::kLive
                               : complete && style.styleOnComplete == OnComplete::Clear
                                   ? RegionLine::kErased
                                   : RegionLine::kKept;
      core_->drawInRegion(bar_, buffer, width, state, size);
    }
    lastEnd_ = ends ? std::optional(counts) : std::nullopt;
  }

 private:
  using Counts = std::pair<std::int64_t, std::int64_t>;

  // Renders into `buffer`; returns the columns the line takes. A
  // TerminalWidth line is fitted into one row of the terminal's width now:
  // the renderer counts code points, so it is given that width less the
  // columns the line takes beyond its count (wide characters add, zero-width
  // ones and escapes in labels take away). That difference is kept from draw
  // to draw, so a line renders once unless its labels change it. A width that
  // cannot be found keeps the last one.
  std::int64_t renderFitted(std::string& buffer, const Style<S>& style, const Progress<S>& progress,
                            const Timing& timing, std::optional<TerminalSize> size) {
    const auto renderAt = [&](const Style<S>& at) {
      buffer.clear();
      renderProgressBarInto(buffer, at, progress, timing, {});
      return static_cast<std::int64_t>(displayWidth(buffer));
    };
    if (!followingStyle_) return renderAt(style);
    if (!size) return renderAt(*followingStyle_);
    const std::int64_t columns = size->columns;
    const auto renderWithin = [&](std::int64_t n) {
      followingStyle_->styleWidth = TerminalWidth{n};
      return renderAt(*followingStyle_);
    };
    std::int64_t width = renderWithin(columns - extra_);
    if (width != columns) {
      // Measured at the full width, where the bar has room, the difference
      // is the line's own; where even that overflows, the line cannot fit.
      if (extra_ != 0) width = renderWithin(columns);
      extra_ = width - columns;
      if (extra_ != 0) width = renderWithin(columns - extra_);
    }
    return width;
  }

  SharedRef<ConsoleCore> core_;
  ConsoleCore::BarId bar_;
  PlainLineSchedule schedule_;
  // The counts of the last line written that ended the bar, until a line
  // that does not end it is drawn.
  std::optional<Counts> lastEnd_;
  // A TerminalWidth bar on a terminal follows its resizes with this copy of
  // its style, rendered `extra_` columns narrower than the terminal.
  std::optional<Style<S>> followingStyle_;
  std::int64_t extra_ = 0;
};

}  // namespace tallyline::detail
