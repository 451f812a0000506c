// The fake terminal checked against tmux: replays the bytes a tmux pane
// received (after the pane's output processing, as pipe-pane gives them) on
// a Screen of the pane's size, and expects the rows tmux gave back
// (capture-pane -J, trailing blanks dropped).
//
// Usage: console_replay BYTES COLUMNS ROWS CAPTURE
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "console_screen.hpp"

namespace {

std::string bytesPath, capturePath;
std::size_t columns = 0, rows = 0;

TEST(ConsoleReplay, TheFakeTerminalShowsWhatTmuxShows) {
  std::ifstream bytes(bytesPath, std::ios::binary);
  ASSERT_TRUE(bytes) << bytesPath;
  const std::string written{std::istreambuf_iterator<char>(bytes), {}};
  // The pane's output processing already turned each "\n" into "\r\n".
  tallyline::testing::Screen screen(columns, rows, {.outputProcessing = false});
  screen.feed(written);

  std::ifstream capture(capturePath);
  ASSERT_TRUE(capture) << capturePath;
  std::vector<std::string> expected;
  for (std::string line; std::getline(capture, line);) expected.push_back(line);
  while (!expected.empty() && expected.back().empty()) expected.pop_back();
  EXPECT_EQ(screen.joinedRows(), expected);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 5) {
    std::cerr << "usage: console_replay BYTES COLUMNS ROWS CAPTURE\n";
    return 2;
  }
  bytesPath = argv[1];
  columns = std::stoul(argv[2]);
  rows = std::stoul(argv[3]);
  capturePath = argv[4];
  return RUN_ALL_TESTS();
}
