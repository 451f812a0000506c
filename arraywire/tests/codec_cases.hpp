// Test helpers: one value's codec checked end to end, and one failure
// checked under every chunking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <serial/serial.hpp>

#include "chunking.hpp"

namespace arraywire_test {

// Byte values written out, joined with +.
inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The 8 bytes of a count below 256.
inline std::vector<int> count(int n) { return {0, 0, 0, 0, 0, 0, 0, n}; }

// The bytes `value` encodes to.
template <class T>
std::vector<int> bytesOfValue(const T& value) {
  return toInts(serial::encode(value));
}

inline serial::Bytes bytesOf(const std::vector<int>& values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return serial::Bytes::copy(out);
}

// Every chunking the checks below feed `size` bytes in: one cut at each
// offset, pieces of one byte, and, for short inputs, two cuts anywhere.
inline std::vector<std::vector<std::size_t>> everyChunking(std::size_t size) {
  std::vector<std::vector<std::size_t>> splits;
  for (std::size_t cut = 0; cut <= size; ++cut) splits.push_back({cut});
  std::vector<std::size_t> bytewise;
  for (std::size_t cut = 1; cut < size; ++cut) bytewise.push_back(cut);
  splits.push_back(bytewise);
  if (size <= 48) {
    for (std::size_t a = 1; a < size; ++a) {
      for (std::size_t b = a + 1; b < size; ++b) splits.push_back({a, b});
    }
  }
  return splits;
}

// `value` encodes to exactly `bytes`, which read back as `value` whole (a
// byte after them is left unread) and in every chunking; every proper
// prefix fails as missing input.
template <class T>
void expectCodec(const T& value, const std::vector<int>& bytes) {
  const serial::Bytes encoded = serial::encode(value);
  ASSERT_EQ(toInts(encoded), bytes);
  const auto reader = serial::get<T>();
  std::vector<int> followed = bytes;
  followed.push_back(0xAB);
  const auto whole = doneOf(serial::runGet(reader, bytesOf(followed)));
  EXPECT_EQ(whole.value, value);
  EXPECT_EQ(toInts(whole.rest), std::vector<int>{0xAB});
  for (const auto& cuts : everyChunking(encoded.size())) {
    const auto done = doneOf(runChunked(reader, encoded, cuts));
    ASSERT_EQ(done.value, value) << "cut at " << ::testing::PrintToString(cuts);
    ASSERT_TRUE(done.rest.empty());
  }
  for (std::size_t length = 0; length < encoded.size(); ++length) {
    const auto prefix = encoded.slice(0, length);
    ASSERT_EQ(failureOf(serial::runGet(reader, prefix)), kTooFewBytes) << "prefix " << length;
    ASSERT_EQ(failureOf(runChunked(reader, prefix, {length / 2})), kTooFewBytes)
        << "prefix " << length;
  }
}

// Calls check(failure) on the failure of `reader` over `input`, whole and
// cut at every offset.
template <class R, class Check>
void checkEveryCut(const R& reader, const serial::Bytes& input, Check check) {
  {
    SCOPED_TRACE("whole");
    check(failureOf(serial::runGet(reader, input)));
  }
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    check(failureOf(runChunked(reader, input, {cut})));
    if (::testing::Test::HasFailure()) return;
  }
}

// `reader` fails on `input` with `expected` at byte `offset`, whole and cut
// at every offset.
template <class R>
void expectFailure(const R& reader, const serial::Bytes& input, const serial::Fail& expected,
                   std::uint64_t offset) {
  checkEveryCut(reader, input, [&](const serial::Fail& fail) {
    EXPECT_EQ(fail, expected);
    EXPECT_EQ(fail.offset, offset);
  });
}

// As expectFailure, at expected.offset, and in the place of the value that
// expected.path names.
template <class R>
void expectFailureIn(const R& reader, const serial::Bytes& input, const serial::Fail& expected) {
  checkEveryCut(reader, input, [&](const serial::Fail& fail) {
    EXPECT_EQ(fail, expected);
    EXPECT_EQ(fail.offset, expected.offset);
    EXPECT_EQ(fail.path, expected.path);
  });
}

}  // namespace arraywire_test
