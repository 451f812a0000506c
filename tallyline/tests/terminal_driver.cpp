// Draws bars on the real terminal for the tmux check: a default-style bar
// stopped half-way (while the check looks at the screen), then finished, then
// a Clear bar that must leave no trace.
//
// Usage: terminal_driver READY GO, two FIFOs: a line is written to READY at
// the half-way point, and the driver goes on once a line arrives on GO.
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include <tallyline/tallyline.hpp>

int main(int argc, char** argv) {
  using namespace tallyline;
  if (argc != 3) {
    std::cerr << "usage: terminal_driver READY GO\n";
    return 2;
  }
  // An infinite rate makes the delay 0, so every later update draws.
  const double everyUpdate = std::numeric_limits<double>::infinity();

  std::cerr << "tallyline terminal check\n";
  const ProgressBar<> bar = newProgressBar(defStyle, everyUpdate, Progress<>{0, 10, {}});
  for (int i = 0; i < 5; ++i) incProgress(bar, 1);
  std::ofstream(argv[1]) << "half-way\n";
  std::string line;
  std::getline(std::ifstream(argv[2]), line);
  for (int i = 0; i < 5; ++i) incProgress(bar, 1);

  Style<> clearing = defStyle;
  clearing.styleWidth = ConstantWidth{30};
  clearing.stylePrefix = "clearing";
  clearing.styleOnComplete = OnComplete::Clear;
  const ProgressBar<> transient = newProgressBar(clearing, everyUpdate, Progress<>{0, 3, {}});
  for (int i = 0; i < 3; ++i) incProgress(transient, 1);

  std::cerr << "done\n";
  return 0;
}
