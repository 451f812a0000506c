// tallyline/detail/console_rows.hpp: the console's model of the terminal it draws on: what a row
// of the live region holds, how many of its rows lie above the cursor, and what of them a resize
// leaves.
// Internal: not part of the public interface.
//
// Live rows are drawn with the terminal's automatic wrap off and cut to its width, so each takes
// exactly one row however the terminal measures its characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tallyline/detail/system_seam.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// Columns `line` takes as a live row holds it: a tab reaches the next tab
// stop (every 8 columns), a line break is one space, the rest as
// displayWidth measures it.
TALLYLINE_EXPORT std::int64_t liveRowWidth(std::string_view line) noexcept;

// The rows of the live region as last drawn, the cursor at the start of the
// row below them.
class TALLYLINE_EXPORT RegionRows {
 public:
  // The region's rows above the cursor on a terminal of `size` now: its rows
  // as drawn, rewrapped at the width now as terminals rewrap them on a
  // resize (a wide character that does not fit the end of a row starts the
  // next), and no more than the rows above the cursor's own, the bottom one
  // at most: a terminal keeps those beyond in its history, out of reach.
  std::int64_t above(std::optional<TerminalSize> size) const;
  // The size of the terminal the rows were drawn for.
  std::optional<TerminalSize> drawnFor() const noexcept { return drawnFor_; }

  // Starts the rows of a draw; those drawn before stay on record until
  // commit.
  void begin() noexcept { nextCount_ = 0; }
  // Appends to `out` one row that holds `line`: "\r" (the column is known
  // with output processing off too), the row erased, the line with its tabs
  // expanded and line breaks as spaces, cut to `columns` (escape sequences
  // past the cut kept, so colours still close), and "\n". Meant for
  // automatic wrap off.
  void append(std::string& out, std::string_view line, std::optional<std::int64_t> columns);
  // How many rows were appended since begin().
  std::size_t appended() const noexcept { return nextCount_; }
  // The rows appended since begin() are on screen, drawn for `size`.
  void commit(std::optional<TerminalSize> size) noexcept;
  // The region is off the screen.
  void clear() noexcept;

 private:
  // Each row's text as written, kept to count its rows after a resize; the
  // strings are reused from draw to draw.
  std::vector<std::string> drawn_;
  std::size_t drawnCount_ = 0;
  std::vector<std::string> next_;
  std::size_t nextCount_ = 0;
  std::optional<TerminalSize> drawnFor_;
};

}  // namespace tallyline::detail
