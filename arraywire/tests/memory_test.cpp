// Memory use of reads: a count far beyond the input fails on the missing
// input with memory proportional to the input, never to the count; reading
// from a chunk that holds the elements does not allocate per element.
#include <arraywire/containers.hpp>
#include <arraywire/serialize.hpp>
#include <arraywire/unsafe_serialize.hpp>
#include <serial/growable.hpp>
#include <serial/optional.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <testsupport/allocation_meter.hpp>

#include "chunking.hpp"

namespace {

using namespace arraywire_test;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Count 2^62, then `tail` bytes of 0x01, fed in chunks of `chunk` bytes.
serial::Bytes bomb(std::size_t tail) {
  std::vector<std::byte> input(8, std::byte{0});
  input[0] = std::byte{0x40};
  input.resize(8 + tail, std::byte{1});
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
      caseOf<std::map<std::int8_t, std::int8_t>>("map"),
      caseOf<std::unordered_set<std::int32_t>>("unordered set"),
      caseOf<std::vector<std::optional<std::int8_t>>>("vector of optionals"),
      caseOf<vec::boxed::Vector<std::multiset<std::uint8_t>>>("boxed of multisets"),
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

struct Grown {
  std::string name;
  std::map<std::int8_t, std::vector<std::int8_t>> tags;
};

}  // namespace

template <>
struct serial::SerializeImpl<Grown> : serial::Growable<Grown> {};

namespace {

// A growable record's length is a count of bytes, trusted no more than an
// array's count: a bogus one fails on the missing input with bounded memory.
TEST(CountBomb, AGrowableRecordsLengthIsNotTrustedEither) {
  const serial::Bytes input = bomb(kMiB);
  const Measured m = measure(serial::get<std::vector<Grown>>(), input, 4096);
  EXPECT_EQ(m.failure, kTooFewBytes);
  EXPECT_GE(m.peakGrowth, kMiB);
  EXPECT_LT(m.peakGrowth, 3 * input.size() + 64 * 1024);
  const Measured one = measure(serial::get<Grown>(), input, 4096);
  EXPECT_EQ(one.failure, kTooFewBytes);
  EXPECT_LT(one.peakGrowth, 3 * input.size() + 64 * 1024);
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

// A chunked read of fixed-width elements allocates the array and little
// else: the elements are decoded from the chunks where they lie.
template <class V>
std::size_t bytesToReadInChunks(const V& value, std::size_t chunk) {
  const serial::Bytes whole = serial::encode(value);
  std::vector<serial::Bytes> chunks;
  for (std::size_t at = 0; at < whole.size(); at += chunk) {
    chunks.push_back(
        serial::Bytes::copy(whole.span().subspan(at, std::min(chunk, whole.size() - at))));
  }
  const std::size_t before = allocation_meter::requestedBytes;
  auto result = serial::runGetPartial(serial::get<V>(), chunks.front());
  for (std::size_t i = 1; i <= chunks.size(); ++i) {
    auto& partial = std::get<serial::Partial<V>>(result);
    result = std::move(partial).feed(i < chunks.size() ? chunks[i] : serial::Bytes());
    if (!std::holds_alternative<serial::Partial<V>>(result)) break;
  }
  const std::size_t used = allocation_meter::requestedBytes - before;
  EXPECT_TRUE(std::holds_alternative<serial::Done<V>>(result));
  return used;
}

TEST(ChunkedRead, AllocatesLittleMoreThanTheArray) {
  constexpr std::size_t kCount = 1 << 20;
  const std::vector<std::int32_t> values(kCount, 3);
  const double array = kCount * sizeof(std::int32_t);
  for (const std::size_t chunk : {std::size_t{4096}, std::size_t{65536}}) {
    SCOPED_TRACE(chunk);
    EXPECT_LE(
        bytesToReadInChunks(vec::fromRange<vec::storable::Vector<std::int32_t>>(values), chunk),
        1.1 * array);
    EXPECT_LE(
        bytesToReadInChunks(vec::fromRange<vec::primitive::Vector<std::int32_t>>(values), chunk),
        1.1 * array);
    EXPECT_LE(bytesToReadInChunks(values, chunk), 1.1 * array);
    // A boxed array's slots are plain elements too.
    EXPECT_LE(bytesToReadInChunks(vec::fromRange<vec::boxed::Vector<std::int32_t>>(values), chunk),
              1.1 * array);
  }
}

// A read waiting for far more than it is fed, fed one byte at a time by a
// caller that keeps none of its chunks, holds about the bytes fed.
template <class R>
std::size_t peakWhileFedBytewise(const R& reader, std::size_t fed) {
  const std::size_t before = allocation_meter::live;
  allocation_meter::reset();
  auto result = serial::runGetPartial(reader, bomb(0));
  const std::byte one{1};
  for (std::size_t i = 0; i < fed; ++i) {
    auto& partial = std::get<serial::Partial<typename R::value_type>>(result);
    result = std::move(partial).feed(serial::Bytes::copy(std::span(&one, 1)));
  }
  EXPECT_TRUE(std::holds_alternative<serial::Partial<typename R::value_type>>(result));
  return allocation_meter::peak - before;
}

TEST(PendingRead, HoldsAboutTheBytesFed) {
  constexpr std::size_t kFed = 1 << 18;
  EXPECT_LE(peakWhileFedBytewise(arraywire::unsafeGetVector<std::uint8_t>(), kFed),
            2 * kFed + 64 * 1024);
  EXPECT_LE(peakWhileFedBytewise(serial::get<vec::storable::Vector<std::int32_t>>(), kFed),
            2 * kFed + 64 * 1024);
  EXPECT_LE(peakWhileFedBytewise(serial::get<std::string>(), kFed), 2 * kFed + 64 * 1024);
}

}  // namespace
