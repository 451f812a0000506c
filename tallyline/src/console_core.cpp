// The console's region of bar lines on a terminal and its plain lines
// elsewhere.
#include <tallyline/detail/console_core.hpp>

#include <algorithm>

#include <tallyline/detail/handle_output.hpp>

namespace tallyline::detail {
namespace {

// Columns text takes on a terminal: one per code point, none for control
// characters and for escape sequences (CSI "ESC [ ... final", OSC "ESC ] ...
// BEL or ESC \", and two-character "ESC x").
std::int64_t displayWidth(std::string_view text) noexcept {
  std::int64_t width = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c != 0x1B) {
      // A code point starts at every byte that is neither a continuation
      // byte nor a C0 control or DEL.
      width += (c & 0xC0U) != 0x80U && c >= 0x20 && c != 0x7F;
      ++i;
      continue;
    }
    if (++i == text.size()) break;
    const char kind = text[i++];
    if (kind == '[') {
      while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E)) ++i;
      ++i;
    } else if (kind == ']') {
      while (i < text.size() && text[i] != '\a' &&
             !(text[i] == 0x1B && i + 1 < text.size() && text[i + 1] == '\\')) {
        ++i;
      }
      i += i < text.size() && text[i] == 0x1B ? 2 : 1;
    }
  }
  return width;
}

// Rows a line of `width` columns fills: a full-width line leaves the cursor
// on its last column, so it still takes one row. Unknown width: one row.
std::int64_t rowsOf(std::int64_t width, std::optional<std::int64_t> columns) noexcept {
  if (!columns || *columns <= 0 || width <= *columns) return 1;
  return (width + *columns - 1) / *columns;
}

}  // namespace

ConsoleCore::ConsoleCore(std::ostream& stream, const System& system,
                         std::chrono::nanoseconds plainInterval)
    : stream_(stream),
      system_(system),
      inPlace_(system.streamIsTerminal(stream)),
      plainInterval_(plainInterval) {}

ConsoleCore::BarId ConsoleCore::enrol() {
  std::lock_guard lock(mutex_);
  return nextBar_++;
}

void ConsoleCore::beginRedraw(std::optional<std::int64_t> columns) {
  out_.clear();
  if (region_.empty()) return;
  std::int64_t rows = 0;
  for (const Entry& entry : region_) rows += rowsOf(entry.width, columns);
  // Cursor up by `rows` (never 0, which would mean 1), then erase below.
  out_ += "\x1b[";
  out_ += std::to_string(rows);
  out_ += "A\x1b[J";
}

void ConsoleCore::appendRegion(const Entry* skip) {
  for (const Entry& entry : region_) {
    if (&entry == skip) continue;
    out_ += entry.line;
    out_ += '\n';
  }
}

void ConsoleCore::retireIfAllKept() noexcept {
  if (std::all_of(region_.begin(), region_.end(), [](const Entry& e) { return e.kept; })) {
    region_.clear();
  }
}

void ConsoleCore::drawInRegion(BarId bar, std::string_view line, RegionLine state,
                               std::optional<std::int64_t> columns) {
  std::lock_guard lock(mutex_);
  // Room for a new entry first, so that nothing after the write can fail.
  region_.reserve(region_.size() + 1);
  const auto found = std::find_if(region_.begin(), region_.end(),
                                  [bar](const Entry& entry) { return entry.bar == bar; });
  const bool present = found != region_.end();
  // An erased bar that is not on screen (never drawn, or left in place
  // already) has nothing to take away.
  if (state == RegionLine::kErased && !present) return;
  Entry drawn{bar, std::string(present ? std::string_view() : line), displayWidth(line),
              state == RegionLine::kKept};
  if (present) found->line.reserve(line.size());

  beginRedraw(columns);
  for (auto it = region_.begin(); it != region_.end(); ++it) {
    if (it != found) {
      out_ += it->line;
      out_ += '\n';
    } else if (state != RegionLine::kErased) {
      out_ += line;
      out_ += '\n';
    }
  }
  if (!present) {
    out_ += line;
    out_ += '\n';
  }
  writeAndFlush(stream_, out_);

  // Written: now the region is what the screen shows.
  if (state == RegionLine::kErased) {
    region_.erase(found);
  } else if (present) {
    found->line.assign(line);
    found->width = drawn.width;
    found->kept = drawn.kept;
  } else {
    region_.push_back(std::move(drawn));
  }
  retireIfAllKept();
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
  } else {
    beginRedraw(columns());
    out_ += text;
    out_ += '\n';
    appendRegion(nullptr);
  }
  writeAndFlush(stream_, out_);
}

void ConsoleCore::release(BarId bar) noexcept {
  std::lock_guard lock(mutex_);
  for (Entry& entry : region_) {
    if (entry.bar == bar) entry.kept = true;
  }
  retireIfAllKept();
}

}  // namespace tallyline::detail
