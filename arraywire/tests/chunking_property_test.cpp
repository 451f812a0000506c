// Chunk invariance: however the input is cut into chunks, a read gives what
// it gives on the whole input, and every truncation fails as missing input.
#include <arraywire/serialize.hpp>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chunking.hpp"

namespace {

using namespace arraywire_test;

// A variable-length element codec: unsigned LEB128, read a byte at a time
// through the slow path only, as a caller's coroutine reader would.
void putVarint(serial::Builder& out, std::uint64_t x) {
  // Emits seven bits at a time, lowest first, with the high bit set while more follow. 300 gives
  // 0xAC (44 plus the high bit) and then 0x02.
  while (x >= 0x80) {
    serial::put(out, static_cast<std::uint8_t>((x & 0x7F) | 0x80));
    x >>= 7;
  }
  serial::put(out, static_cast<std::uint8_t>(x));
}

struct VarintReader {
  using value_type = std::uint64_t;
  serial::Task<std::uint64_t> read(serial::Input& in) const {
    std::uint64_t x = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t byte = co_await serial::read(in, serial::get<std::uint8_t>());
      // Undoes putVarint: for 0xAC 0x02 the first byte adds 44, the second adds 2 << 7 = 256, and
      // its clear high bit ends the read at 300.
      x |= std::uint64_t{byte & 0x7Fu} << shift;
      if (byte < 0x80) co_return x;
    }
  }
};

class ChunkInvariance : public ::testing::Test {
 protected:
  // The fixed seed makes a failure repeatable. Each test gets a new fixture, so its values do not
  // depend on which tests ran before it.
  std::mt19937_64 rng{20240611};

  std::size_t below(std::size_t n) {
    // The bounds are inclusive, so the result is below n. n must not be zero, since n - 1 would
    // wrap to the largest std::size_t.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  }

  template <class V, class Element>
  V randomArray(std::size_t maxLength, Element element) {
    // Lengths run from 0 to maxLength inclusive, so empty arrays are tried too.
    std::vector<typename V::value_type> xs(below(maxLength + 1));
    for (auto& x : xs) x = element();
    return vec::fromRange<V>(xs);
  }

  // Every single cut, cuts into 1-byte pieces and random multi-cut splits
  // decode like the whole input; every proper prefix fails as missing input.
  template <class R, class V>
  void checkReader(const R& reader, const serial::Bytes& encoded, const V& expected,
                   const serial::Fail& truncated) {
    const auto whole = doneOf(serial::runGet(reader, encoded));
    ASSERT_EQ(whole.value, expected);
    std::vector<std::vector<std::size_t>> splits;
    // Cuts at 0 and at the full size are included on purpose: they make the first or the last
    // piece empty.
    for (std::size_t cut = 0; cut <= encoded.size(); ++cut) splits.push_back({cut});
    std::vector<std::size_t> bytewise;
    for (std::size_t cut = 1; cut < encoded.size(); ++cut) bytewise.push_back(cut);
    splits.push_back(bytewise);
    for (int i = 0; i < 20; ++i) {
      std::vector<std::size_t> cuts;
      // Steps of 1 to 16 bytes can split a count, split an element or pass over several small
      // ones.
      for (std::size_t cut = 0; cut <= encoded.size(); cut += 1 + below(16)) cuts.push_back(cut);
      splits.push_back(cuts);
    }
    for (const auto& cuts : splits) {
      const auto done = doneOf(runChunked(reader, encoded, cuts));
      // A failed ASSERT leaves only this helper, so the calling test still goes on to its next
      // array.
      ASSERT_EQ(done.value, expected) << ::testing::PrintToString(cuts);
      ASSERT_TRUE(done.rest.empty());
    }
    for (std::size_t length = 0; length < encoded.size(); ++length) {
      const auto prefix = encoded.slice(0, length);
      ASSERT_EQ(failureOf(serial::runGet(reader, prefix)), truncated) << "prefix " << length;
      // Halving the prefix makes the reader find the missing input after it has been fed a second
      // piece, not just on its first.
      ASSERT_EQ(failureOf(runChunked(reader, prefix, {length / 2})), truncated)
          << "prefix " << length;
    }
  }

  template <class V>
  void check(const V& v) {
    checkReader(serial::get<V>(), serial::encode(v), v, kTooFewBytes);
  }
};

TEST_F(ChunkInvariance, FixedWidthElements) {
  for (int round = 0; round < 20; ++round) {
    check(randomArray<vec::storable::Vector<std::int32_t>>(
        40, [&] { return static_cast<std::int32_t>(rng()); }));
    // Multiples of 0.125 from 0 to 124.875 are exact in binary and never NaN, so a correct round
    // trip compares equal.
    check(randomArray<vec::primitive::Vector<double>>(
        20, [&] { return static_cast<double>(rng() % 1000) / 8; }));
    check(randomArray<vec::unboxed::Vector<std::pair<std::int16_t, bool>>>(20, [&] {
      return std::pair{static_cast<std::int16_t>(rng()), rng() % 2 == 0};
    }));
  }
}

TEST_F(ChunkInvariance, ArraysOfArrays) {
  using Inner = vec::primitive::Vector<std::uint16_t>;
  using Outer = vec::boxed::Vector<Inner>;
  using Nested = vec::boxed::Vector<Outer>;
  for (int round = 0; round < 10; ++round) {
    // Every call draws a new length from 0 to 6, so inner counts fall at varying offsets and the
    // cuts land inside them too.
    auto inner = [&] {
      return randomArray<Inner>(6, [&] { return static_cast<std::uint16_t>(rng()); });
    };
    check(randomArray<Outer>(8, inner));
    check(randomArray<Nested>(4, [&] { return randomArray<Outer>(3, inner); }));
  }
}

TEST_F(ChunkInvariance, VariableLengthElementCodec) {
  using Words = vec::storable::Vector<std::uint64_t>;
  for (int round = 0; round < 20; ++round) {
    // Shifting by 0 to 63 spreads the bit widths, so encodings take from one to ten bytes;
    // unshifted values would nearly all take nine or ten. The left operand of >> is evaluated
    // first, so the order of draws is fixed.
    const auto words = randomArray<Words>(30, [&] { return rng() >> below(64); });
    const auto encoded = build(
        [&](serial::Builder& out) { arraywire::genericPutVectorWith(out, putVarint, words); });
    // Truncation inside a varint gives the same failure as elsewhere, because VarintReader gets
    // its bytes through serial::get.
    checkReader(arraywire::genericGetVectorWith<Words>(VarintReader{}), encoded, words,
                kTooFewBytes);
  }
}

}  // namespace
