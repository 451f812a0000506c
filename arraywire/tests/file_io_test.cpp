// Arrays through files: written with writeTo, read back through a stream and
// through a mapping of the file.
#include <arraywire/serialize.hpp>
#include <arraywire/unsafe_serialize.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <ranges>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <serial/map_file.hpp>
#include <serial/serial.hpp>
#include <testsupport/mapped.hpp>
#include <testsupport/temp_dir.hpp>

namespace {

using Ints = vec::storable::Vector<std::int32_t>;

Ints sample(std::size_t n) {
  std::vector<std::int32_t> values(n);
  // Counts up from -7, so sample(3) is -7, -6, -5 and longer samples mix negative and positive
  // values.
  std::iota(values.begin(), values.end(), -7);
  return Ints(values);
}

template <class Put>
std::filesystem::path writeFile(const testsupport::TempDir& dir, Put put) {
  serial::Builder out;
  put(out);
  const auto file = dir.path() / "array.bin";
  // The stream is closed when the function returns, so the file is complete before a caller maps,
  // reads or resizes it.
  std::ofstream os(file, std::ios::binary);
  serial::writeTo(os, out);
  return file;
}

// The decoded array points into the mapping and is all that keeps it: the
// file stays mapped after everything else is dropped, and goes with the array.
TEST(FileIo, RawDecodeOfAMappedFileKeepsTheMappingAlive) {
  const testsupport::TempDir dir;
  const Ints written = sample(100'000);
  const auto file =
      writeFile(dir, [&](serial::Builder& out) { arraywire::unsafePutVector(out, written); });
  // Declared outside the block so that it outlives both mapped and result, whose own holds on the
  // mapping end at the closing brace.
  Ints decoded;
  {
    const serial::Bytes mapped = serial::Bytes::mapFile(file);
    auto result = serial::runGet(arraywire::unsafeGetVector<std::int32_t>(), mapped);
    decoded = std::get<serial::Done<Ints>>(std::move(result)).value;
    // Equal addresses prove that nothing was copied. The elements start right after the 8-byte
    // count, an offset that keeps them aligned for int32_t.
    EXPECT_EQ(decoded.bytes().data(), mapped.data() + 8);
  }
  EXPECT_TRUE(testsupport::isMapped(file));
  EXPECT_EQ(decoded, written);
  // The sum needs 64 bits: -7 to 99992 adds up to 4999250000, beyond the int32_t range. Reading
  // every element also touches the whole mapping after the other handles are gone.
  EXPECT_EQ(std::accumulate(decoded.begin(), decoded.end(), std::int64_t{0}),
            std::accumulate(written.begin(), written.end(), std::int64_t{0}));
  // Must follow the reads above, since replacing the array releases the last owner of the mapping.
  decoded = Ints();
  EXPECT_FALSE(testsupport::isMapped(file));
}

TEST(FileIo, GenericCodecThroughAFileStreamInSmallChunks) {
  const testsupport::TempDir dir;
  const Ints written = sample(10'000);
  const auto file =
      writeFile(dir, [&](serial::Builder& out) { arraywire::genericPutVector(out, written); });
  // The file has 8 + 10000 * 4 = 40008 bytes, so the 1000-byte setting needs at least 41 chunks.
  for (const std::size_t chunkSize : {std::size_t{1000}, serial::kStreamChunkSize}) {
    SCOPED_TRACE(chunkSize);
    // Opened anew for each chunk size so that every pass starts at the count.
    std::ifstream in(file, std::ios::binary);
    auto result = serial::readFrom(
        in, arraywire::genericGetVector<vec::boxed::Vector<std::int32_t>>(), chunkSize);
    const auto& done = std::get<serial::Done<vec::boxed::Vector<std::int32_t>>>(result);
    EXPECT_TRUE(std::ranges::equal(done.value, written));
    EXPECT_TRUE(done.rest.empty());
  }
}

TEST(FileIo, ATruncatedFileFailsOnMissingInput) {
  const testsupport::TempDir dir;
  const auto file =
      writeFile(dir, [](serial::Builder& out) { arraywire::unsafePutVector(out, sample(3)); });
  // Cuts 20 bytes to 19: the count still reads as 3 and asks for 12 bytes of elements, but only 11
  // are left.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
  const auto result =
      serial::runGet(arraywire::unsafeGetVector<std::int32_t>(), serial::Bytes::mapFile(file));
  // std::get throws if the read ended in any other way, which also fails the test.
  const auto& fail = std::get<serial::Fail>(result);
  EXPECT_EQ(fail.message, "too few bytes");
  EXPECT_EQ(fail.context, std::vector<std::string>{"demandInput"});
}

}  // namespace
