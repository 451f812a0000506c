// tallyline/detail/console_link.hpp: what a bar made by a console keeps of
// it, and how such a bar draws: into the console's region on a terminal, as
// plain lines elsewhere. Internal: not part of the public interface.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <tallyline/detail/console_core.hpp>
#include <tallyline/records.hpp>
#include <tallyline/render.hpp>
#include <tallyline/style.hpp>

namespace tallyline::detail {

// A console bar's side of the console. Guarded by the bar's lock; it calls
// into the console only while that lock is held.
template <class S>
class ConsoleLink {
 public:
  // `style` is the bar's style as made (width resolved, escapes dropped off
  // a terminal).
  ConsoleLink(std::shared_ptr<ConsoleCore> core, const Style<S>& style)
      : core_(std::move(core)), bar_(core_->enrol()), schedule_(core_->plainInterval()) {
    if (core_->drawsInPlace() && std::holds_alternative<TerminalWidth>(style.styleWidth)) {
      followingStyle_.emplace(style);
    }
  }
  ConsoleLink(const ConsoleLink&) = delete;
  ConsoleLink& operator=(const ConsoleLink&) = delete;
  // The last copy of the bar is gone: its line stays as it was last drawn.
  ~ConsoleLink() { core_->release(bar_); }

  // Draws `progress`; `finishing` ends the bar's line even when incomplete.
  // `buffer` is the bar's own, reused from draw to draw.
  void draw(std::string& buffer, const Style<S>& style, const Progress<S>& progress,
            const Timing& timing, bool finishing) {
    const bool complete = isComplete(progress);
    const bool ends = complete || finishing;
    if (!core_->drawsInPlace()) {
      const Timestamp now = timing.timingLastUpdate;
      const bool writes = schedule_.admits(now, ends);
      if (writes) {
        buffer.clear();
        renderProgressBarInto(buffer, style, progress, timing, "\n");
        core_->writePlain(buffer);
      }
      schedule_.record(now, ends, writes);
      return;
    }
    const std::optional<std::int64_t> columns = core_->columns();
    buffer.clear();
    renderProgressBarInto(buffer, followingStyle_ ? follow(columns) : style, progress, timing, {});
    const RegionLine state = !ends ? RegionLine::kLive
                             : complete && style.styleOnComplete == OnComplete::Clear
                                 ? RegionLine::kErased
                                 : RegionLine::kKept;
    core_->drawInRegion(bar_, buffer, state, columns);
  }

 private:
  // The terminal-wide style at the terminal's width now; a width that cannot
  // be found keeps the last one known.
  const Style<S>& follow(std::optional<std::int64_t> columns) {
    if (columns && std::get<TerminalWidth>(followingStyle_->styleWidth).n != *columns) {
      followingStyle_->styleWidth = TerminalWidth{*columns};
    }
    return *followingStyle_;
  }

  std::shared_ptr<ConsoleCore> core_;
  ConsoleCore::BarId bar_;
  PlainLineSchedule schedule_;
  // A TerminalWidth bar on a terminal follows its resizes with this copy of
  // its style.
  std::optional<Style<S>> followingStyle_;
};

}  // namespace tallyline::detail
