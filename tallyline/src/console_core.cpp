// The console's region of live bar lines on a terminal and its plain lines
// elsewhere.
#include <tallyline/detail/console_core.hpp>

#include <algorithm>
#include <charconv>
#include <exception>
#include <iostream>
#include <iterator>
#include <utility>

#include <tallyline/detail/display_width.hpp>
#include <tallyline/detail/handle_output.hpp>

namespace tallyline::detail {
namespace {

// Whether TERM names a terminal that can move its cursor.
bool termAllowsCursor(const System& system) {
  const std::optional<std::string> term = system.environmentVariable("TERM");
  return term && !term->empty() && *term != "dumb";
}

bool noColorAsked(const System& system) {
  const std::optional<std::string> noColor = system.environmentVariable("NO_COLOR");
  return noColor && !noColor->empty();
}

std::optional<std::int64_t> columnsOf(std::optional<TerminalSize> size) noexcept {
  if (!size) return std::nullopt;
  return size->columns;
}

// Rows a line of `width` columns fills: a full-width line leaves the cursor
// on its last column, so it still takes one row. Unknown width: one row.
std::int64_t rowsOf(std::int64_t width, std::optional<std::int64_t> columns) noexcept {
  if (!columns || *columns <= 0 || width <= *columns) return 1;
  return (width + *columns - 1) / *columns;
}

std::int64_t widthOf(std::string_view text) noexcept {
  return static_cast<std::int64_t>(displayWidth(text));
}

// Cursor up by `rows`; nothing for none (a count of 0 would mean 1).
void appendCursorUp(std::string& out, std::int64_t rows) {
  if (rows <= 0) return;
  char digits[24];
  const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), rows);
  out += "\x1b[";
  out.append(digits, end.ptr);
  out += 'A';
}

// One line of `width` columns over the rows it lands on, each row left with
// nothing of what it showed before, and the move to the next row. The row is
// erased before the text, from its first column: terminals that keep
// erased cells as part of the line (tmux does, and rewraps them on a resize)
// forget the whole row then. A line over several rows has the rest of its
// last row erased too, unless it ends on the last column (an erase there
// would take that column's character, the cursor waits on it).
std::int64_t appendRow(std::string& out, std::string_view text, std::int64_t width,
                       std::optional<std::int64_t> columns) {
  const std::int64_t rows = rowsOf(width, columns);
  out += "\x1b[K";
  out += text;
  if (rows > 1 && width % *columns != 0) out += "\x1b[K";
  out += '\n';
  return rows;
}

}  // namespace

ConsoleCore::ConsoleCore(std::ostream& stream, const System& system, bool honourEnvironment,
                         std::chrono::nanoseconds plainInterval)
    : stream_(stream),
      system_(system),
      inPlace_(system.streamIsTerminal(stream) && (!honourEnvironment || termAllowsCursor(system))),
      noEscapes_(!inPlace_ || (honourEnvironment && noColorAsked(system))),
      plainInterval_(plainInterval) {}

ConsoleCore::BarId ConsoleCore::enrol() {
  std::lock_guard lock(mutex_);
  return nextBar_++;
}

std::size_t ConsoleCore::fitting(std::optional<TerminalSize> size) const {
  if (!size || size->rows <= 0) return live_.size();
  // One row stays free for the cursor, so a draw never scrolls its own top
  // line away.
  const std::int64_t room = size->rows - 1;
  const auto prefixWithin = [&](std::int64_t budget) {
    std::int64_t rows = 0;
    std::size_t count = 0;
    for (const Entry& entry : live_) {
      rows += rowsOf(entry.width, size->columns);
      if (rows > budget) break;
      ++count;
    }
    return count;
  };
  const std::size_t all = prefixWithin(room);
  if (all == live_.size()) return all;
  return prefixWithin(room - 1);  // the summary line takes a row
}

std::int64_t ConsoleCore::appendRows(std::string_view text, std::optional<std::int64_t> columns) {
  // Each line of the text on rows of its own, each row erased first.
  std::int64_t rows = 0;
  while (true) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    rows += appendRow(out_, line, widthOf(line), columns);
    if (newline == std::string_view::npos) return rows;
    text.remove_prefix(newline + 1);
  }
}

void ConsoleCore::redraw(std::optional<std::string_view> above, std::optional<TerminalSize> size) {
  const std::optional<std::int64_t> columns = columnsOf(size);
  std::int64_t drawnRows = 0;
  for (const std::int64_t width : shown_) drawnRows += rowsOf(width, columns);

  out_.clear();
  appendCursorUp(out_, drawnRows);
  std::int64_t rows = above ? appendRows(*above, columns) : 0;
  const std::size_t shows = fitting(size);
  nextShown_.clear();
  for (std::size_t i = 0; i < shows; ++i) {
    rows += appendRow(out_, live_[i].line, live_[i].width, columns);
    nextShown_.push_back(live_[i].width);
  }
  if (shows < live_.size() && size && size->rows >= 2) {
    const std::string summary = "... and " + std::to_string(live_.size() - shows) + " more";
    const std::int64_t width = widthOf(summary);
    rows += appendRow(out_, summary, width, columns);
    nextShown_.push_back(width);
  }
  // Rows the region had and the new lines do not cover: erased, and the
  // cursor brought back below the new lines.
  for (std::int64_t i = rows; i < drawnRows; ++i) out_ += "\x1b[K\n";
  appendCursorUp(out_, drawnRows - rows);
  writeAndFlush(stream_, out_);

  // Written: now this is what the screen shows.
  std::swap(shown_, nextShown_);
  shownBars_ = shows;
  shownSize_ = size;
}

void ConsoleCore::drawInRegion(BarId bar, std::string_view line, std::int64_t width,
                               RegionLine state, std::optional<TerminalSize> size) {
  std::lock_guard lock(mutex_);
  // Room for a new entry first, so that putting one back cannot fail.
  live_.reserve(live_.size() + 1);
  const auto found = std::find_if(live_.begin(), live_.end(),
                                  [bar](const Entry& entry) { return entry.bar == bar; });
  const auto index = static_cast<std::size_t>(found - live_.begin());
  const bool present = found != live_.end();

  if (state == RegionLine::kLive && present) {
    spare_.assign(line);
    std::swap(spare_, found->line);
    const std::int64_t previousWidth = std::exchange(found->width, width);
    // A bar summed up in the last line that stays there changes nothing on
    // screen.
    if (index >= shownBars_ && size == shownSize_ && fitting(size) == shownBars_) return;
    try {
      redraw(std::nullopt, size);
    } catch (...) {
      std::swap(spare_, live_[index].line);
      live_[index].width = previousWidth;
      throw;
    }
    return;
  }
  if (state == RegionLine::kLive) {
    live_.push_back(Entry{bar, std::string(line), width});
    try {
      redraw(std::nullopt, size);
    } catch (...) {
      live_.pop_back();
      throw;
    }
    return;
  }
  // An erased bar that is not on screen (never drawn, or ended already) has
  // nothing to take away.
  if (state == RegionLine::kErased && !present) return;
  std::optional<Entry> removed;
  if (present) {
    removed.emplace(std::move(*found));
    live_.erase(found);
  }
  try {
    redraw(state == RegionLine::kKept ? std::optional(line) : std::nullopt, size);
  } catch (...) {
    if (removed)
      live_.insert(live_.begin() + static_cast<std::ptrdiff_t>(index), std::move(*removed));
    throw;
  }
}

void ConsoleCore::writePlain(std::string_view line) {
  std::lock_guard lock(mutex_);
  writeAndFlush(stream_, line);
}

void ConsoleCore::println(std::string_view text) {
  std::lock_guard lock(mutex_);
  if (!inPlace_) {
    out_.assign(text);
    out_ += '\n';
    writeAndFlush(stream_, out_);
    return;
  }
  redraw(text, size());
}

void ConsoleCore::release(BarId bar) noexcept {
  std::lock_guard lock(mutex_);
  const auto found = std::find_if(live_.begin(), live_.end(),
                                  [bar](const Entry& entry) { return entry.bar == bar; });
  if (found == live_.end()) return;
  const Entry entry = std::move(*found);
  live_.erase(found);
  try {
    redraw(entry.line, size());
  } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor has no one to tell
  }
}

}  // namespace tallyline::detail

namespace tallyline::detail {

void ConsoleCore::suspend(void (*call)(void*), void* context) {
  std::lock_guard lock(mutex_);
  if (inPlace_) {
    // Up over the live rows, each erased, and back to the top of them.
    const std::optional<std::int64_t> columns = columnsOf(size());
    std::int64_t rows = 0;
    for (const std::int64_t width : shown_) rows += rowsOf(width, columns);
    out_.clear();
    appendCursorUp(out_, rows);
    for (std::int64_t i = 0; i < rows; ++i) out_ += "\x1b[K\n";
    appendCursorUp(out_, rows);
    writeAndFlush(stream_, out_);
    shown_.clear();
    shownBars_ = 0;
  }
  std::exception_ptr failure;
  try {
    call(context);
  } catch (...) {
    failure = std::current_exception();
  }
  std::cout.flush();
  std::cerr.flush();
  if (inPlace_) {
    try {
      redraw(std::nullopt, size());
    } catch (...) {
      if (!failure) throw;
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tallyline::detail
