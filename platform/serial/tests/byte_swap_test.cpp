#include <serial/detail/byte_swap.hpp>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using serial::detail::SwapPath;

// A layout of records: the widths of their fields, and the conversion under
// test for it.
struct Layout {
  const char* name;
  std::vector<std::size_t> widths;
  void (*convert)(std::byte* dst, const std::byte* src, std::size_t n) noexcept;

  std::size_t size() const {
    std::size_t size = 0;
    for (const std::size_t w : widths) size += w;
    return size;
  }
};

using serial::detail::bigEndianRecords;
using serial::detail::bigEndianRun;

// Every kernel and every way the records' conversion can go.
const Layout kLayouts[] = {
    {"bytes, copied", {1}, bigEndianRun<1>},
    {"int16", {2}, bigEndianRun<2>},
    {"int32", {4}, bigEndianRun<4>},
    {"int64", {8}, bigEndianRun<8>},
    {"two int32, a run of int32", {4, 4}, bigEndianRecords<4, 4>},
    {"three int64, a run of int64", {8, 8, 8}, bigEndianRecords<8, 8, 8>},
    {"int16 int8 int8, shuffled", {2, 1, 1}, bigEndianRecords<2, 1, 1>},
    {"int8 int16 int32 int8, shuffled", {1, 2, 4, 1}, bigEndianRecords<1, 2, 4, 1>},
    {"int64 int32 int16 int8 int8, shuffled", {8, 4, 2, 1, 1}, bigEndianRecords<8, 4, 2, 1, 1>},
    {"int32 int16 int16 int32, field by field", {4, 2, 2, 4}, bigEndianRecords<4, 2, 2, 4>},
};

// The conversion one byte at a time: each field reversed on a
// little-endian host, copied on a big-endian one.
std::vector<std::byte> expected(const Layout& layout, const std::byte* src, std::size_t n) {
  std::vector<std::byte> out(n * layout.size());
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (const std::size_t w : layout.widths) {
      for (std::size_t k = 0; k < w; ++k) {
        out[at + k] =
            std::endian::native == std::endian::little ? src[at + w - 1 - k] : src[at + k];
      }
      at += w;
    }
  }
  return out;
}

class ByteSwapPath : public testing::TestWithParam<SwapPath> {
 protected:
  void SetUp() override {
    if (!serial::detail::swapPathSupported(GetParam())) {
      GTEST_SKIP() << "this build or processor has no " << serial::detail::swapPathName(GetParam());
    }
    ASSERT_TRUE(serial::detail::forceSwapPath(GetParam()));
    ASSERT_EQ(serial::detail::activeSwapPath(), GetParam());
  }
  void TearDown() override { serial::detail::forceSwapPath(serial::detail::bestSwapPath()); }
};

constexpr std::size_t kMaxCount = 100;
constexpr std::size_t kMaxOffset = 63;
constexpr std::byte kUntouched{0xA5};

// All counts 0-100 at every offset 0-63 of input and output: the bytes
// written are the expected ones, no byte around them changes, and nothing
// is read beyond the input.
TEST_P(ByteSwapPath, MatchesBytewiseAtEveryLengthAndOffset) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const std::size_t maxBytes = kMaxCount * layout.size();
    std::vector<std::byte> source(maxBytes);
    // Bytes distinct within any 256, so a byte taken from the wrong place
    // shows.
    for (std::size_t i = 0; i < maxBytes; ++i) source[i] = std::byte(i * 131 + 7);
    const std::vector<std::byte> guard(kMaxOffset + maxBytes + kMaxOffset, kUntouched);
    std::vector<std::byte> out = guard;
    for (std::size_t n = 0; n <= kMaxCount; ++n) {
      const std::size_t bytes = n * layout.size();
      const std::vector<std::byte> want = expected(layout, source.data(), n);
      for (std::size_t inAt = 0; inAt <= kMaxOffset; ++inAt) {
        // Sized to end where the run does, so that the sanitizer sees a
        // read past it.
        std::vector<std::byte> in(inAt + bytes);
        std::copy_n(source.begin(), bytes, in.begin() + static_cast<std::ptrdiff_t>(inAt));
        for (std::size_t outAt = 0; outAt <= kMaxOffset; ++outAt) {
          layout.convert(out.data() + outAt, in.data() + inAt, n);
          const bool good =
              (bytes == 0 || std::memcmp(out.data() + outAt, want.data(), bytes) == 0) &&
              std::memcmp(out.data(), guard.data(), outAt) == 0 &&
              std::memcmp(out.data() + outAt + bytes, guard.data(), out.size() - outAt - bytes) ==
                  0;
          std::memset(out.data() + outAt, static_cast<int>(kUntouched), bytes);
          ASSERT_TRUE(good) << n << " records from offset " << inAt << " to offset " << outAt;
        }
      }
    }
  }
}

// A long run of random bytes between odd offsets: the vector loops' main
// bodies and their tails.
TEST_P(ByteSwapPath, MatchesBytewiseOnALongRun) {
  std::mt19937 random(31);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    constexpr std::size_t n = 100'003;
    const std::size_t bytes = n * layout.size();
    std::vector<std::byte> in(bytes + 3);
    for (std::byte& b : in) b = std::byte(random());
    std::vector<std::byte> out(bytes + 5);
    layout.convert(out.data() + 5, in.data() + 3, n);
    const std::vector<std::byte> want = expected(layout, in.data() + 3, n);
    EXPECT_EQ(std::memcmp(out.data() + 5, want.data(), bytes), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ByteSwapPath, testing::ValuesIn(serial::detail::kSwapPaths),
                         [](const testing::TestParamInfo<SwapPath>& param) {
                           return std::string(serial::detail::swapPathName(param.param));
                         });

}  // namespace
