// tallyline/tests/console_screen.hpp: a terminal of a given size, as the
// console sees one, modelled on tmux 3.3a with its default options: UTF-8
// text in cells of the columns a width function gives (the library's table
// unless the test says otherwise: wide characters take two, marks and
// selectors join the cell before), lines that wrap at the right margin with
// the cursor waiting on the last column, or, with automatic wrap off ("ESC [
// ? 7 l"), characters at the last column written over it; scrolling into a
// history; "\n" (a line feed, from the first column too unless output
// processing is off), "\r", tabs to the next stop of 8, cursor up ("ESC [ n
// A", stopping at the top of the screen), erase to the end of the row ("ESC [
// K": from the first column the row is forgotten, and it and the row before
// it are no longer wrapped; from any other column the erased cells stay blank
// parts of the line; on a waiting cursor it takes the last column), colours
// ("ESC [ ... m", which take no cells), line and paragraph separators
// (dropped), and resizes that rewrap every line and keep the cursor's row on
// the screen. Anything else fails the test, a screen clear ("ESC [ J")
// included, and so does a cursor up beyond the top of the screen unless the
// screen was resized since the last output (the console cannot know the
// cursor's row then, and a terminal stops it at the top), so a stray sequence
// cannot pass unseen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tallyline/detail/display_width.hpp>

namespace tallyline::testing {

class Screen {
 public:
  // Columns a character (with the marks that join it) takes on this terminal.
  using WidthOf = std::function<std::size_t(std::string_view)>;

  struct Options {
    // Whether "\n" also returns to the first column, as a terminal's output
    // processing (ONLCR) makes it.
    bool outputProcessing = true;
    WidthOf widthOf = [](std::string_view text) { return detail::displayWidth(text); };
  };

  explicit Screen(std::size_t columns = 1000, std::size_t height = 1000)
      : Screen(columns, height, Options{}) {}
  Screen(std::size_t columns, std::size_t height, Options options)
      : columns_(columns), height_(height), options_(std::move(options)), lines_(1) {}

  // Applies output as a terminal would.
  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\n') {
        lines_[row_].wrapped = false;  // an explicit newline ends the line here
        lineFeed();
        if (options_.outputProcessing) column_ = 0;
        column_ = std::min(column_, columns_ - 1);
        ++i;
      } else if (c == '\r') {
        column_ = 0;
        ++i;
      } else if (c == '\t') {
        column_ = std::min((std::min(column_, columns_ - 1) / 8 + 1) * 8, columns_ - 1);
        ++i;
      } else if (c == '\x1b') {
        i = escape(bytes, i);
      } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        ADD_FAILURE() << "unexpected control character at byte " << i;
        return;
      } else {
        i = cluster(bytes, i);
      }
    }
    resized_ = false;
  }

  // Gives the terminal a new size, rewrapping every line (the history's too)
  // at the new width; the cursor stays with the text it was at.
  void resize(std::size_t columns, std::size_t height) {
    struct Logical {
      std::vector<std::string> cells;
    };
    std::vector<Logical> logical;
    const std::size_t cursorScreenRow = std::min(row_ - top_, height - 1);
    std::size_t cursorLine = 0;
    std::size_t cursorOffset = 0;
    const std::size_t last = std::max(row_, lastNonEmpty());
    for (std::size_t r = 0; r <= last; ++r) {
      if (r == 0 || !lines_[r - 1].wrapped) logical.emplace_back();
      if (r == row_) {
        cursorLine = logical.size() - 1;
        cursorOffset = logical.back().cells.size() + std::min(column_, lines_[r].cells.size());
      }
      const std::vector<std::string>& cells = lines_[r].cells;
      logical.back().cells.insert(logical.back().cells.end(), cells.begin(), cells.end());
    }
    columns_ = columns;
    height_ = height;
    lines_.clear();
    for (std::size_t l = 0; l < logical.size(); ++l) {
      const std::vector<std::string>& cells = logical[l].cells;
      lines_.emplace_back();
      std::size_t at = 0;
      while (true) {
        if (l == cursorLine && at == cursorOffset) {
          row_ = lines_.size() - 1;
          column_ = lines_.back().cells.size();
        }
        if (at == cells.size()) break;
        // A wide character that does not fit the end of a row starts the next.
        const std::size_t width = at + 1 < cells.size() && cells[at + 1].empty() ? 2 : 1;
        if (lines_.back().cells.size() + width > columns_) {
          lines_.back().wrapped = true;
          lines_.emplace_back();
        }
        for (std::size_t k = 0; k < width; ++k) lines_.back().cells.push_back(cells[at + k]);
        at += width;
      }
    }
    // Like tmux, the cursor keeps its row on the screen: rows the rewrap
    // adds above it push the top of the screen into the history.
    top_ = row_ >= cursorScreenRow ? row_ - cursorScreenRow : 0;
    resized_ = true;
  }

  // The rows from the top of the history down to the last written one, each
  // without its trailing blanks.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const Line& line : lines_) {
      std::string text;
      for (const std::string& cell : line.cells) text += cell;
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(std::move(text));
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }

  // The lines as capture-pane -J gives them: wrapped rows joined.
  std::vector<std::string> joinedRows() const {
    std::vector<std::string> out;
    bool continues = false;
    for (const Line& line : lines_) {
      std::string text;
      for (const std::string& cell : line.cells) text += cell;
      if (continues) {
        out.back() += text;
      } else {
        out.push_back(std::move(text));
      }
      continues = line.wrapped;
    }
    for (std::string& text : out) text.erase(text.find_last_not_of(' ') + 1);
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }

  // How many rows have scrolled off the top into the history.
  std::size_t historySize() const { return top_; }

  // The cursor's row, counted from the top of the screen, and its column.
  std::size_t cursorRow() const { return row_ - top_; }
  std::size_t cursorColumn() const { return column_; }

  // Whether automatic wrap is on.
  bool wraps() const { return autowrap_; }

 private:
  struct Line {
    std::vector<std::string> cells;  // a wide character's second cell is ""
    bool wrapped = false;            // the text goes on in the row below
  };

  std::size_t lastNonEmpty() const {
    std::size_t last = 0;
    for (std::size_t r = 0; r < lines_.size(); ++r) {
      if (!lines_[r].cells.empty()) last = r;
    }
    return last;
  }

  void lineFeed() {
    ++row_;
    if (row_ == lines_.size()) lines_.emplace_back();
    if (row_ - top_ == height_) ++top_;
  }

  // One character with the marks and selectors that follow it, in the cells
  // its width takes.
  std::size_t cluster(std::string_view bytes, std::size_t at) {
    std::size_t end = next(bytes, at);
    const std::size_t width = options_.widthOf(bytes.substr(at, end - at));
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x80) {
      const std::size_t after = next(bytes, end);
      if (options_.widthOf(bytes.substr(at, after - at)) != width) break;
      if (isSeparator(bytes.substr(end, after - end))) break;
      end = after;
    }
    const std::string_view text = bytes.substr(at, end - at);
    // tmux keeps nothing of a character glibc gives no width, such as the
    // line and paragraph separators.
    if (isSeparator(text)) return end;
    Line* line = &lines_[row_];
    if (width == 0) {
      if (column_ > 0 && column_ <= line->cells.size()) line->cells[column_ - 1] += text;
      return end;
    }
    if (column_ + width > columns_) {
      if (!autowrap_) return end;  // no room left at the last column: dropped
      line->wrapped = true;
      lineFeed();
      column_ = 0;
      line = &lines_[row_];
    }
    if (line->cells.size() < column_ + width) line->cells.resize(column_ + width, " ");
    line->cells[column_] = std::string(text);
    if (width == 2) line->cells[column_ + 1].clear();
    // Without wrap the cursor stays on the last column, and the next
    // character is written over it.
    column_ = autowrap_ ? column_ + width : std::min(column_ + width, columns_ - 1);
    return end;
  }

  static bool isSeparator(std::string_view text) { return text == "\u2028" || text == "\u2029"; }

  // The index past the UTF-8 sequence at `at` (one byte where ill-formed).
  static std::size_t next(std::string_view bytes, std::size_t at) {
    std::size_t end = at + 1;
    while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0U) == 0x80U &&
           end - at < 4) {
      ++end;
    }
    return end;
  }

  std::size_t escape(std::string_view bytes, std::size_t at) {
    std::size_t i = at + 1;
    if (i >= bytes.size() || bytes[i] != '[') {
      ADD_FAILURE() << "unexpected escape at byte " << at;
      return bytes.size();
    }
    if (bytes.substr(i, 4) == "[?7l" || bytes.substr(i, 4) == "[?7h") {
      autowrap_ = bytes[i + 3] == 'h';
      column_ = std::min(column_, columns_ - 1);
      return i + 4;
    }
    std::size_t count = 0;
    bool digits = false;
    bool parameters = false;  // more than one number
    while (++i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
      if (bytes[i] == ';') {
        parameters = true;
        continue;
      }
      count = count * 10 + static_cast<std::size_t>(bytes[i] - '0');
      digits = true;
    }
    if (i < bytes.size() && bytes[i] == 'm') return i + 1;  // colours take no cells
    // The cursor waits on the last column after filling it; a move or an
    // erase acts on that column.
    const std::size_t column = std::min(column_, columns_ - 1);
    if (i < bytes.size() && bytes[i] == 'A' && digits && !parameters && count > 0) {
      if (!resized_) {
        EXPECT_LE(count, row_ - top_) << "cursor up beyond the top of the screen at byte " << at;
      }
      row_ -= std::min(count, row_ - top_);
      column_ = column;
    } else if (i < bytes.size() && bytes[i] == 'K' && !digits && !parameters) {
      // From the first column the row is forgotten, and no longer goes on
      // from the row before; from any other, its erased cells stay part of
      // the line, blank (and rewrap with it).
      std::vector<std::string>& cells = lines_[row_].cells;
      if (column == 0) {
        cells.clear();
        lines_[row_].wrapped = false;
        if (row_ > 0) lines_[row_ - 1].wrapped = false;
      }
      for (std::size_t c = column; c < cells.size(); ++c) cells[c] = " ";
      column_ = column;
    } else {
      ADD_FAILURE() << "unexpected sequence at byte " << at << " (" << bytes.substr(at, i + 1 - at)
                    << ")";
      return bytes.size();
    }
    return i + 1;
  }

  std::size_t columns_;
  std::size_t height_;
  Options options_;
  std::vector<Line> lines_;  // the history, then the screen
  std::size_t top_ = 0;      // the screen's first row in lines_
  std::size_t row_ = 0;      // the cursor's row in lines_
  std::size_t column_ = 0;
  bool autowrap_ = true;
  bool resized_ = false;  // since the last output
};

}  // namespace tallyline::testing
