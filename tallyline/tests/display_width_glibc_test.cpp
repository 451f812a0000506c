// Every code point's width against glibc's wcwidth() under C.UTF-8, which
// tmux and many terminals follow: the differences that remain are listed,
// each with its reason, and any difference without one fails.
#include <gtest/gtest.h>

#include <wchar.h>  // wcwidth is POSIX, not in <cwchar>
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <tallyline/detail/display_width.hpp>
#include <tallyline/detail/utf8.hpp>

namespace tallyline::testing {
namespace {

constexpr const char* kDerivedAge = "/usr/share/unicode/DerivedAge.txt";

struct Age {
  char32_t first;
  char32_t last;
  std::string version;
};

// The Unicode version each assigned code point came with, from the data the
// width table is generated from, in order.
std::vector<Age> agesOf(std::ifstream& file) {
  std::vector<Age> ages;
  std::string text;
  // "0000..001F    ; 1.1 #  [32] <control-0000>..<control-001F>", or one code point.
  while (std::getline(file, text)) {
    const std::size_t semicolon = text.find(';');
    if (text.empty() || text[0] == '#' || semicolon == std::string::npos) continue;
    const std::size_t dots = text.find("..");
    const auto first = static_cast<char32_t>(std::stoul(text.substr(0, semicolon), nullptr, 16));
    const auto last = dots < semicolon
                          ? static_cast<char32_t>(std::stoul(text.substr(dots + 2), nullptr, 16))
                          : first;
    std::istringstream version(text.substr(semicolon + 1));
    ages.push_back({first, last, {}});
    version >> ages.back().version;
  }
  std::sort(ages.begin(), ages.end(), [](const Age& a, const Age& b) { return a.first < b.first; });
  return ages;
}

// The version of c, or nothing where it is unassigned.
const std::string* versionOf(const std::vector<Age>& ages, char32_t c) {
  const auto it = std::upper_bound(ages.begin(), ages.end(), c,
                                   [](char32_t value, const Age& a) { return value < a.first; });
  if (it == ages.begin() || c > std::prev(it)->last) return nullptr;
  return &std::prev(it)->version;
}

bool isNoncharacter(char32_t c) { return (c & 0xFFFEU) == 0xFFFEU || (c >= 0xFDD0 && c <= 0xFDEF); }

// Why the table gives `ours` where glibc gives `glibc`; empty where nothing
// explains it.
std::string reasonFor(char32_t c, int glibc, int ours, const std::vector<Age>& ages,
                      const std::string& newest) {
  // Where glibc knows a width, the table has it too.
  if (glibc >= 0) return "";
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
    return ours == 0 ? "control character: no width in glibc; takes no cell (a live row shows a "
                       "line break as a space)"
                     : "";
  }
  if (c == 0x2028 || c == 0x2029) {
    return ours == 0 ? "line or paragraph separator: no width in glibc; shows nothing (a live row "
                       "shows it as a space)"
                     : "";
  }
  if (isNoncharacter(c)) return ours == 1 ? "noncharacter: no width in glibc; one column" : "";
  const std::string* version = versionOf(ages, c);
  if (version == nullptr) {
    return ours == 1 || ours == 2 ? "unassigned: no width in glibc; one column, two in the blocks "
                                    "kept for ideographs"
                                  : "";
  }
  if (*version == newest) {
    return "new in Unicode " + newest + ", after glibc's data: the width of the table's data";
  }
  return "";
}

struct Difference {
  char32_t first;
  char32_t last;
  int glibc;
  int ours;
};

TEST(DisplayWidthAgainstGlibc, EveryCodePointAgreesOrHasAReason) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  std::ifstream file(kDerivedAge);
  if (!file) GTEST_SKIP() << "no " << kDerivedAge << " (Debian's unicode-data)";
  const std::vector<Age> ages = agesOf(file);
  ASSERT_FALSE(ages.empty());
  std::string newest = ages.front().version;
  for (const Age& age : ages) {
    if (std::stod(age.version) > std::stod(newest)) newest = age.version;
  }

  std::map<std::string, std::vector<Difference>> byReason;
  std::size_t unexplained = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates are no characters
    const int glibc = ::wcwidth(static_cast<wchar_t>(c));
    const int ours = static_cast<int>(detail::displayWidth(detail::Utf8Char(c).view()));
    if (glibc == ours) continue;
    const std::string reason = reasonFor(c, glibc, ours, ages, newest);
    if (reason.empty()) {
      ADD_FAILURE() << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(c)
                    << ": glibc " << std::dec << glibc << ", table " << ours << ", no reason";
      ++unexplained;
      continue;
    }
    std::vector<Difference>& list = byReason[reason];
    if (!list.empty() && list.back().last + 1 == c && list.back().glibc == glibc &&
        list.back().ours == ours) {
      list.back().last = c;
    } else {
      list.push_back({c, c, glibc, ours});
    }
  }
  EXPECT_EQ(unexplained, 0u);

  // The remaining differences, each with its reason.
  std::ostringstream listing;
  listing << std::hex << std::uppercase << std::setfill('0');
  for (const auto& [reason, ranges] : byReason) {
    std::size_t count = 0;
    for (const Difference& d : ranges) count += d.last - d.first + 1;
    listing << reason << " (" << std::dec << count << " code points)" << std::hex << "\n";
    std::size_t shown = 0;
    for (const Difference& d : ranges) {
      if (++shown > 12) {
        listing << "  ... " << std::dec << ranges.size() - 12 << " ranges more" << std::hex << "\n";
        break;
      }
      listing << "  U+" << std::setw(4) << static_cast<std::uint32_t>(d.first);
      if (d.last != d.first)
        listing << "..U+" << std::setw(4) << static_cast<std::uint32_t>(d.last);
      listing << std::dec << ": glibc " << d.glibc << ", table " << d.ours << std::hex << "\n";
    }
  }
  std::cout << listing.str();
}

}  // namespace
}  // namespace tallyline::testing
