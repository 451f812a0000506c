// tallyline/detail/handle_draw.hpp: the step a bar shares between creation and
// update: drawing one line with its ending. Internal: not part of the public
// interface.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include <tallyline/detail/handle_output.hpp>
#include <tallyline/records.hpp>
#include <tallyline/render.hpp>
#include <tallyline/style.hpp>

namespace tallyline::detail {

// "\r" keeps the cursor on the line so the next render overwrites it; a
// complete progress ends the line as the style says.
template <class S>
std::string_view lineEnding(const Style<S>& style, const Progress<S>& progress) noexcept {
  if (!isComplete(progress)) {
    return "\r";
  }
  return style.styleOnComplete == OnComplete::Clear ? std::string_view("\r\x1b[K")
                                                    : std::string_view("\n");
}

// Renders, writes the line and its ending in one write, and flushes.
template <class S>
void drawProgressBar(std::ostream& stream, const Style<S>& style, const Progress<S>& progress,
                     const Timing& timing) {
  std::string line;
  renderProgressBarInto(line, style, progress, timing, lineEnding(style, progress));
  writeAndFlush(stream, line);
}

}  // namespace tallyline::detail
