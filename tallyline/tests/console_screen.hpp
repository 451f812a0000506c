// A terminal of a given size, as the console sees one, modelled on tmux:
// UTF-8 text in cells of the columns the library measures (wide characters
// take two, marks and selectors join the cell before), lines that wrap at
// the right margin with the cursor waiting on the last column, scrolling into
// a history, "\n", "\r", cursor up ("ESC [ n A"), erase to the end of the row
// ("ESC [ K": from the first column the row is forgotten, from any other the
// erased cells stay blank parts of the line; on a waiting cursor it takes the
// last column), colours ("ESC [ ... m", which take no cells), and resizes that
// rewrap every line and keep the cursor's row on the screen. Anything else
// fails the test, a screen clear ("ESC [ J") and cursor up beyond the top of
// the screen included, so a stray sequence cannot pass unseen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <tallyline/detail/display_width.hpp>

namespace tallyline::testing {

class Screen {
 public:
  explicit Screen(std::size_t columns = 1000, std::size_t height = 1000)
      : columns_(columns), height_(height), lines_(1) {}

  // Applies output as a terminal would.
  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\n') {
        lines_[row_].wrapped = false;  // an explicit newline ends the line here
        lineFeed();
        column_ = 0;
        ++i;
      } else if (c == '\r') {
        column_ = 0;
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

  // How many rows have scrolled off the top into the history.
  std::size_t historySize() const { return top_; }

  // The cursor's row, counted from the top of the screen.
  std::size_t cursorRow() const { return row_ - top_; }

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
  // its measured width takes.
  std::size_t cluster(std::string_view bytes, std::size_t at) {
    std::size_t end = next(bytes, at);
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x80) {
      const std::size_t after = next(bytes, end);
      if (detail::displayWidth(bytes.substr(end, after - end)) != 0) break;
      end = after;
    }
    const std::string_view text = bytes.substr(at, end - at);
    const std::size_t width = detail::displayWidth(text);
    Line* line = &lines_[row_];
    if (width == 0) {
      if (column_ > 0 && column_ <= line->cells.size()) line->cells[column_ - 1] += text;
      return end;
    }
    if (column_ + width > columns_) {
      line->wrapped = true;
      lineFeed();
      column_ = 0;
      line = &lines_[row_];
    }
    if (line->cells.size() < column_ + width) line->cells.resize(column_ + width, " ");
    line->cells[column_] = std::string(text);
    if (width == 2) line->cells[column_ + 1].clear();
    column_ += width;
    return end;
  }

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
      EXPECT_LE(count, row_ - top_) << "cursor up beyond the top of the screen at byte " << at;
      row_ -= std::min(count, row_ - top_);
      column_ = column;
    } else if (i < bytes.size() && bytes[i] == 'K' && !digits && !parameters) {
      // From the first column the row is forgotten; from any other, its
      // erased cells stay part of the line, blank (and rewrap with it).
      std::vector<std::string>& cells = lines_[row_].cells;
      if (column == 0) cells.clear();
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
  std::vector<Line> lines_;  // the history, then the screen
  std::size_t top_ = 0;      // the screen's first row in lines_
  std::size_t row_ = 0;      // the cursor's row in lines_
  std::size_t column_ = 0;
};

}  // namespace tallyline::testing
