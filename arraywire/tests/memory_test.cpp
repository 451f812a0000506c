// Memory use of reads: a count far beyond the input fails on the missing
// input with memory proportional to the input, never to the count; reading
// from a chunk that holds the elements does not allocate per element.
#include <arraywire/serialize.hpp>
#include <arraywire/unsafe_serialize.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "allocation_meter.hpp"
#include "chunking.hpp"

namespace {

using namespace arraywire_test;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Count 2^62, then `tail` bytes of 0x01, fed in chunks of `chunk` bytes.
serial::Bytes bomb(std::size_t tail) {
  std::vector<std::byte> input(8 + tail, std::byte{1});
  std::fill_n(input.begin(), 8, std::byte{0});
  input[0] = std::byte{0x40};
  return serial::Bytes::copy(input);
}

struct Measured {
  serial::Fail failure;
  std::size_t peakGrowth;
  std::size_t largestRequest;
};

template <class R>
Measured measure(const R& reader, const serial::Bytes& input, std::size_t chunk) {
  std::vector<std::size_t> cuts;
  for (std::size_t cut = chunk; cut < input.size(); cut += chunk) cuts.push_back(cut);
  const std::size_t before = allocation_meter::live;
  allocation_meter::reset();
  const serial::Fail failure = failureOf(runChunked(reader, input, cuts));
  return {failure, allocation_meter::peak - before, allocation_meter::largestRequest};
}

struct Case {
  std::string name;
  std::function<Measured(const serial::Bytes&, std::size_t)> run;
};

template <class V>
Case caseOf(std::string name) {
  return {std::move(name), [](const serial::Bytes& input, std::size_t chunk) {
            return measure(serial::get<V>(), input, chunk);
          }};
}

TEST(CountBomb, FailsOnMissingInputWithBoundedMemory) {
  const std::vector<Case> cases = {
      caseOf<vec::boxed::Vector<std::int8_t>>("boxed int8"),
      caseOf<vec::storable::Vector<std::int32_t>>("storable int32"),
      caseOf<vec::primitive::Vector<double>>("primitive double"),
      caseOf<vec::unboxed::Vector<std::pair<std::uint16_t, bool>>>("unboxed pair"),
      caseOf<vec::boxed::Vector<vec::boxed::Vector<std::uint8_t>>>("boxed of boxed"),
      {"raw uint8",
       [](const serial::Bytes& input, std::size_t chunk) {
         return measure(arraywire::unsafeGetVector<std::uint8_t>(), input, chunk);
       }},
  };
  // A few bytes in one chunk, then 1 MiB of input in 4 KiB chunks.
  const std::vector<std::pair<std::size_t, std::size_t>> inputs = {{5, 64}, {kMiB, 4096}};
  for (const auto& [tail, chunk] : inputs) {
    const serial::Bytes input = bomb(tail);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + ", " + std::to_string(tail) + " bytes after the count");
      const Measured m = c.run(input, chunk);
      EXPECT_EQ(m.failure, kTooFewBytes);
      // The meter sees the chunk copies of the input, so it is measuring.
      EXPECT_GE(m.peakGrowth, tail);
      // The chunk copies of the input itself, plus at most a few times it.
      const std::size_t bound = 2 * input.size() + 8 * tail + 64 * 1024;
      EXPECT_LT(m.peakGrowth, bound);
      EXPECT_LT(m.largestRequest, bound);
    }
  }
}

template <class V>
std::size_t allocationsToRead(const V& v) {
  const serial::Bytes input = serial::encode(v);
  const std::size_t before = allocation_meter::allocations;
  const auto done = doneOf(serial::runGet(serial::get<V>(), input));
  EXPECT_EQ(done.value.basicLength(), v.basicLength());
  return allocation_meter::allocations - before;
}

TEST(OneChunkRead, AllocationsDoNotGrowPerElement) {
  using Ints = vec::storable::Vector<std::int32_t>;
  using Pairs = vec::unboxed::Vector<std::pair<std::int32_t, bool>>;
  const std::vector<std::int32_t> many(100000, 5);
  // Fixed-width elements: the same allocations for 10 elements as for 100000.
  EXPECT_EQ(allocationsToRead(vec::fromRange<Ints>(std::vector<std::int32_t>(10, 5))),
            allocationsToRead(vec::fromRange<Ints>(many)));
  // Other elements that fit the chunk: only the geometric growth of the
  // temporary sequence, a handful of allocations per tenfold length.
  const std::vector<std::pair<std::int32_t, bool>> few(1000, {1, true}), more(100000, {1, true});
  const std::size_t growth = allocationsToRead(vec::fromRange<Pairs>(more)) -
                             allocationsToRead(vec::fromRange<Pairs>(few));
  EXPECT_LE(growth, 16u);
}

}  // namespace
