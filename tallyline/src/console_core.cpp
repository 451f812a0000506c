// The console's region of live bar lines on a terminal and its plain lines
// elsewhere.
#include <tallyline/detail/console_core.hpp>

#include <algorithm>
#include <charconv>
#include <exception>
#include <iostream>
#include <iterator>
#include <utility>

#include <tallyline/detail/handle_output.hpp>

namespace tallyline::detail {
namespace {

constexpr std::string_view kWrapOff = "\x1b[?7l";
constexpr std::string_view kWrapOn = "\x1b[?7h";
// The start of a row, erased: "\r" first, as output processing may be off
// (a program reading keys in raw mode), where "\n" does not return.
constexpr std::string_view kErasedRow = "\r\x1b[K";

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

// Cursor up by `rows`; nothing for none (a count of 0 would mean 1).
void appendCursorUp(std::string& out, std::int64_t rows) {
  if (rows <= 0) return;
  char digits[24];
  const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), rows);
  out += "\x1b[";
  out.append(digits, end.ptr);
  out += 'A';
}

// `rows` rows from the cursor's down erased, and the cursor back on the
// first of them.
void appendErasedRows(std::string& out, std::int64_t rows) {
  for (std::int64_t i = 0; i < rows; ++i) {
    out += kErasedRow;
    out += '\n';
  }
  appendCursorUp(out, rows);
}

// Moves the cursor to the start of a row of its own, whatever column other
// output left it in: a row's worth of spaces, with wrap on, wraps to the next
// row only from a column past the first (from the first it fills the row and
// waits on its last column), and the "\r" and erase that start the next row
// written take the spaces away. The terminal's width is needed for it.
void appendFreshRow(std::string& out, std::optional<std::int64_t> columns) {
  if (!columns || *columns <= 0) return;
  out.append(static_cast<std::size_t>(*columns), ' ');
  out += kErasedRow;
}

// Each line of `text` on rows of its own, starting each with "\r" and an
// erase; with wrap on, a long one takes the rows the terminal gives it.
void appendLines(std::string& out, std::string_view text) {
  while (true) {
    const std::size_t newline = text.find('\n');
    out += kErasedRow;
    out += text.substr(0, newline);
    out += '\n';
    if (newline == std::string_view::npos) return;
    text.remove_prefix(newline + 1);
  }
}

}  // namespace

ConsoleCore::ConsoleCore(std::ostream& stream, const System& system, bool honourEnvironment,
                         std::chrono::nanoseconds plainInterval)
    : stream_(stream),
      system_(system),
      inPlace_(system.streamIsTerminal(stream) && (!honourEnvironment || termAllowsCursor(system))),
      noEscapes_(!inPlace_ || (honourEnvironment && noColorAsked(system))),
      plainInterval_(plainInterval) {}

ConsoleCore::~ConsoleCore() {
  if (!wrapUnknown_) return;
  try {
    writeAndFlush(stream_, kWrapOn);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor has no one to tell
  }
}

ConsoleCore::BarId ConsoleCore::enrol() {
  std::lock_guard lock(mutex_);
  return nextBar_++;
}

std::size_t ConsoleCore::fitting(std::optional<TerminalSize> size) const {
  if (!size || size->rows <= 0) return live_.size();
  // One row stays free for the cursor, so a draw never scrolls its own top
  // line away; each line takes one row, and a summary line takes one too.
  const auto room = static_cast<std::size_t>(size->rows - 1);
  if (live_.size() <= room) return live_.size();
  return room == 0 ? 0 : room - 1;
}

void ConsoleCore::write() {
  try {
    writeAndFlush(stream_, out_);
  } catch (...) {
    wrapUnknown_ = true;
    throw;
  }
  // Every draw ends with wrap on, and one after a failure starts with it on.
  wrapUnknown_ = false;
}

void ConsoleCore::redraw(std::optional<std::string_view> above, std::optional<TerminalSize> size) {
  const std::optional<std::int64_t> columns = columnsOf(size);
  const std::int64_t up = rows_.above(size);
  const std::size_t shows = fitting(size);
  const bool summary = shows < live_.size() && size && size->rows >= 2;
  if (!above && up == 0 && shows == 0 && !summary) {
    current_ = true;  // nothing on screen, nothing to show
    return;
  }
  current_ = false;

  out_.clear();
  if (wrapUnknown_) out_ += kWrapOn;
  if (up == 0) {
    // Nothing of the region on screen: the cursor is where other output
    // left it, perhaps after text that ends mid-row.
    appendFreshRow(out_, columns);
  }
  appendCursorUp(out_, up);
  if (above) {
    // The region's rows erased first: the lines above take what rows the
    // terminal gives them, however wide it measures them.
    appendErasedRows(out_, up);
    appendLines(out_, *above);
  }
  rows_.begin();
  if (shows > 0 || summary) {
    out_ += kWrapOff;
    for (std::size_t i = 0; i < shows; ++i) rows_.append(out_, live_[i].line, columns);
    if (summary) {
      rows_.append(out_, "... and " + std::to_string(live_.size() - shows) + " more", columns);
    }
  }
  // Rows the region had and the new ones do not cover: erased, and the
  // cursor brought back below the new ones.
  if (!above) appendErasedRows(out_, up - static_cast<std::int64_t>(rows_.appended()));
  if (shows > 0 || summary) out_ += kWrapOn;
  out_ += '\r';
  write();

  // Written: now this is what the screen shows.
  rows_.commit(size);
  shownBars_ = shows;
  current_ = true;
}

void ConsoleCore::drawInRegion(BarId bar, std::string_view line, RegionLine state,
                               std::optional<TerminalSize> size) {
  std::lock_guard lock(mutex_);
  // Room for a new entry first, so that putting one back cannot fail.
  live_.reserve(live_.size() + 1);
  const auto found = entryOf(bar);
  const auto index = static_cast<std::size_t>(found - live_.begin());
  const bool present = found != live_.end();

  if (state == RegionLine::kLive && present) {
    // Nothing changed on screen: a tick that finds so writes nothing.
    if (showsAlready(*found, line, size)) return;
    spare_.assign(line);
    std::swap(spare_, found->line);
    // A bar summed up in the last line that stays there changes nothing on
    // screen.
    if (index >= shownBars_ && size == rows_.drawnFor() && fitting(size) == shownBars_) return;
    try {
      redraw(std::nullopt, size);
    } catch (...) {
      std::swap(spare_, live_[index].line);
      throw;
    }
    return;
  }
  if (state == RegionLine::kLive) {
    live_.push_back(Entry{bar, std::string(line)});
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

std::vector<ConsoleCore::Entry>::iterator ConsoleCore::entryOf(BarId bar) {
  return std::find_if(live_.begin(), live_.end(),
                      [bar](const Entry& entry) { return entry.bar == bar; });
}

bool ConsoleCore::showsAlready(const Entry& entry, std::string_view line,
                               std::optional<TerminalSize> size) const {
  return current_ && size == rows_.drawnFor() && entry.line == line;
}

bool ConsoleCore::shows(BarId bar, std::string_view line, std::optional<TerminalSize> size) {
  std::lock_guard lock(mutex_);
  const auto found = entryOf(bar);
  return found != live_.end() && showsAlready(*found, line, size);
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
  const auto found = entryOf(bar);
  if (found == live_.end()) return;
  const Entry entry = std::move(*found);
  live_.erase(found);
  try {
    redraw(entry.line, size());
  } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor has no one to tell
  }
}

void ConsoleCore::suspend(void (*call)(void*), void* context) {
  std::lock_guard lock(mutex_);
  if (inPlace_) {
    current_ = false;
    // Up over the live rows, each erased, and back to the top of them.
    const std::int64_t up = rows_.above(size());
    out_.clear();
    if (wrapUnknown_) out_ += kWrapOn;
    appendCursorUp(out_, up);
    appendErasedRows(out_, up);
    write();
    rows_.clear();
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
