#include <serial/map_file.hpp>
#include <serial/serial.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

#include <gtest/gtest.h>
#include <testsupport/mapped.hpp>
#include <testsupport/temp_dir.hpp>

namespace {

namespace fs = std::filesystem;

using testsupport::isMapped;

TEST(MapFile, ViewsTheFileUntilTheLastSliceGoes) {
  const testsupport::TempDir dir;
  const fs::path file = dir.write("data", "0123456789");
  auto whole = serial::Bytes::mapFile(file);
  EXPECT_EQ(whole, serial::Bytes::copy("0123456789"));
  EXPECT_TRUE(isMapped(file));

  // A read over the mapping shares it: the run is the mapped bytes themselves.
  auto run =
      std::get<serial::Done<serial::Bytes>>(serial::runGet(serial::getBytes(4), whole.slice(3, 7)))
          .value;
  EXPECT_EQ(run.data(), whole.data() + 3);
  whole = serial::Bytes();
  EXPECT_TRUE(isMapped(file));
  EXPECT_EQ(run, serial::Bytes::copy("3456"));
  run = serial::Bytes();
  EXPECT_FALSE(isMapped(file));
}

TEST(MapFile, AnEmptyFileGivesNoBytes) {
  const testsupport::TempDir dir;
  EXPECT_TRUE(serial::Bytes::mapFile(dir.write("empty", "")).empty());
}

// Every failure names the path and the cause; none is taken for an empty file.
TEST(MapFile, FailuresNameThePathAndTheCause) {
  const testsupport::TempDir dir;
  const fs::path regular = dir.write("regular", "x");
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    fs::path path;
    std::errc cause;
  };
  const Case cases[] = {
      {dir.path() / "missing", std::errc::no_such_file_or_directory},
      {regular / "below", std::errc::not_a_directory},
      {dir.path(), std::errc::is_a_directory},
      // Refused at once, not waited on for a writer.
      {fifo, std::errc::not_supported},
      // No size reported, yet there are contents.
      {"/proc/self/status", std::errc::not_supported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      (void)serial::Bytes::mapFile(c.path);
      ADD_FAILURE() << "mapped";
    } catch (const fs::filesystem_error& e) {
      EXPECT_EQ(e.code(), std::make_error_code(c.cause));
      EXPECT_EQ(e.path1(), c.path);
      const std::string what = e.what();
      EXPECT_NE(what.find("serial::Bytes::mapFile"), std::string::npos) << what;
      EXPECT_NE(what.find(c.path.string()), std::string::npos) << what;
      EXPECT_NE(what.find(std::make_error_code(c.cause).message()), std::string::npos) << what;
    }
  }
}

}  // namespace
