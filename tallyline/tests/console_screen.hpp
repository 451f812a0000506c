// A terminal just wide enough for the console's output: ASCII text, "\n", "\r",
// cursor up ("ESC [ n A") and erase below ("ESC [ J"). Lines never wrap;
// anything else fails the test, so a stray sequence cannot pass unseen.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallyline::testing {

class Screen {
 public:
  // Applies output as a terminal would.
  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\n') {
        ++row_;
        column_ = 0;
        ++i;
      } else if (c == '\r') {
        column_ = 0;
        ++i;
      } else if (c == '\x1b') {
        i = escape(bytes, i);
      } else {
        put(c);
        ++i;
      }
    }
  }

  // The rows from the top down to the last written one.
  std::vector<std::string> rows() const {
    std::vector<std::string> out = rows_;
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }

  // The cursor's row, counted from the top.
  std::size_t cursorRow() const { return row_; }

 private:
  std::size_t escape(std::string_view bytes, std::size_t at) {
    std::size_t i = at + 1;
    if (i >= bytes.size() || bytes[i] != '[') {
      ADD_FAILURE() << "unexpected escape at byte " << at;
      return bytes.size();
    }
    std::size_t count = 0;
    bool digits = false;
    while (++i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
      count = count * 10 + static_cast<std::size_t>(bytes[i] - '0');
      digits = true;
    }
    if (i < bytes.size() && bytes[i] == 'A' && digits && count > 0) {
      EXPECT_LE(count, row_) << "cursor up beyond the top at byte " << at;
      row_ -= count <= row_ ? count : row_;
    } else if (i < bytes.size() && bytes[i] == 'J' && !digits) {
      line().resize(column_ < line().size() ? column_ : line().size());
      rows_.resize(row_ + 1);
    } else {
      ADD_FAILURE() << "unexpected sequence at byte " << at;
      return bytes.size();
    }
    return i + 1;
  }

  std::string& line() {
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
    return rows_[row_];
  }

  void put(char c) {
    std::string& text = line();
    if (text.size() <= column_) text.resize(column_ + 1, ' ');
    text[column_++] = c;
  }

  std::vector<std::string> rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

}  // namespace tallyline::testing
