// Whether the process has a file mapped, as the kernel lists its mappings.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline bool isMapped(const std::filesystem::path& file) {
  std::ifstream maps("/proc/self/maps");
  const std::string suffix = " " + std::filesystem::canonical(file).string();
  for (std::string line; std::getline(maps, line);) {
    if (line.ends_with(suffix)) return true;
  }
  return false;
}

}  // namespace testsupport
