// The console's model of its terminal: what a live row holds and what a
// resize makes of the rows above the cursor.
#include <tallyline/detail/console_rows.hpp>

#include <algorithm>
#include <limits>
#include <utility>

#include "display_cells.hpp"

namespace tallyline::detail {
namespace {

constexpr std::int64_t kTabStop = 8;

bool isTab(const TextPiece& piece) noexcept {
  return piece.kind == TextPiece::Kind::kControl && piece.codePoint == '\t';
}

// Characters that would move the cursor off the row or back along it: a
// live row shows each as one space.
bool breaksRow(const TextPiece& piece) noexcept {
  switch (piece.codePoint) {
    case '\b':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x85:    // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
      return piece.kind != TextPiece::Kind::kEscape;
    default:
      return false;
  }
}

// Rows a row of `text` (no tabs or breaks left) fills at `columns`, filled
// as a terminal rewraps it: a character that does not fit the end of a row
// starts the next.
std::int64_t rowsAt(std::string_view text, std::int64_t columns) noexcept {
  std::int64_t rows = 1;
  std::int64_t column = 0;
  TextWalker walker(text);
  while (!walker.done()) {
    const auto width = static_cast<std::int64_t>(walker.next().columns);
    if (width == 0) continue;
    if (column + width > columns && column > 0) {
      ++rows;
      column = 0;
    }
    column += width;
  }
  return rows;
}

}  // namespace

std::int64_t liveRowWidth(std::string_view line) noexcept {
  std::int64_t column = 0;
  TextWalker walker(line);
  while (!walker.done()) {
    const TextPiece piece = walker.next();
    if (isTab(piece)) {
      column += kTabStop - column % kTabStop;
    } else if (breaksRow(piece)) {
      ++column;
    } else {
      column += static_cast<std::int64_t>(piece.columns);
    }
  }
  return column;
}

void RegionRows::append(std::string& out, std::string_view line,
                        std::optional<std::int64_t> columns) {
  out += "\r\x1b[K";
  const std::size_t from = out.size();
  const std::int64_t limit = columns ? *columns : std::numeric_limits<std::int64_t>::max();
  std::int64_t column = 0;
  bool cut = false;
  TextWalker walker(line);
  while (!walker.done()) {
    const std::size_t start = walker.at();
    const TextPiece piece = walker.next();
    const std::string_view bytes = line.substr(start, piece.end - start);
    if (piece.kind == TextPiece::Kind::kEscape) {
      out += bytes;
      continue;
    }
    if (cut) continue;
    if (isTab(piece)) {
      const std::int64_t spaces = std::min(kTabStop - column % kTabStop, limit - column);
      out.append(static_cast<std::size_t>(spaces), ' ');
      column += spaces;
      cut = column == limit;
      continue;
    }
    const bool breaks = breaksRow(piece);
    const auto width = breaks ? std::int64_t{1} : static_cast<std::int64_t>(piece.columns);
    if (column + width > limit) {
      cut = true;
      continue;
    }
    if (breaks) {
      out += ' ';
    } else {
      out += bytes;  // a control that moves nothing stays, as it is
    }
    column += width;
  }
  if (nextCount_ == next_.size()) next_.emplace_back();
  next_[nextCount_++].assign(out, from, out.size() - from);
  out += '\n';
}

std::int64_t RegionRows::above(std::optional<TerminalSize> size) const {
  auto rows = static_cast<std::int64_t>(drawnCount_);
  if (size && drawnFor_ && size->columns != drawnFor_->columns && size->columns > 0) {
    rows = 0;
    for (std::size_t i = 0; i < drawnCount_; ++i) rows += rowsAt(drawn_[i], size->columns);
  }
  if (size && size->rows > 0) rows = std::min(rows, size->rows - 1);
  return rows;
}

void RegionRows::commit(std::optional<TerminalSize> size) noexcept {
  std::swap(drawn_, next_);
  drawnCount_ = std::exchange(nextCount_, 0);
  drawnFor_ = size;
}

void RegionRows::clear() noexcept { drawnCount_ = 0; }

}  // namespace tallyline::detail
