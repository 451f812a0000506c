/*
 * Compares the version string that each of four libraries returns from version() with one built
 * from the macros of its included header, so a library that does not match its headers fails the
 * test.
 */
#include <gtest/gtest.h>
#include <arraywire/version.hpp>
#include <fieldfold/version.hpp>
#include <string>
#include <tallyline/version.hpp>
#include <unitwrap/version.hpp>

namespace {

// Adds no padding or suffix: 1, 2 and 0 give "1.2.0".
std::string headerVersion(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

TEST(Version, LoadedLibrariesMatchTheirHeaders) {
  // A failed EXPECT_EQ does not end the test, so one run reports mismatches in the later libraries
  // too.
  EXPECT_EQ(tallyline::version(), headerVersion(TALLYLINE_VERSION_MAJOR, TALLYLINE_VERSION_MINOR,
                                                TALLYLINE_VERSION_PATCH));
  EXPECT_EQ(arraywire::version(), headerVersion(ARRAYWIRE_VERSION_MAJOR, ARRAYWIRE_VERSION_MINOR,
                                                ARRAYWIRE_VERSION_PATCH));
  EXPECT_EQ(unitwrap::version(),
            headerVersion(UNITWRAP_VERSION_MAJOR, UNITWRAP_VERSION_MINOR, UNITWRAP_VERSION_PATCH));
  EXPECT_EQ(fieldfold::version(), headerVersion(FIELDFOLD_VERSION_MAJOR, FIELDFOLD_VERSION_MINOR,
                                                FIELDFOLD_VERSION_PATCH));
}

}  // namespace
