#include <arraywire/serialize.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "chunking.hpp"
#include "kinds.hpp"

namespace {

using namespace arraywire_test;

template <class V>
class GenericCodec : public ::testing::Test {};
TYPED_TEST_SUITE(GenericCodec, AllKinds<std::int32_t>);

const std::vector<int> kWorkedExample = {0, 0, 0, 0, 0, 0, 0, 3, 0, 0,
                                         0, 1, 0, 0, 0, 2, 0, 0, 0, 3};

TYPED_TEST(GenericCodec, WritesAndReadsTheWorkedExample) {
  const auto bytes = build([](serial::Builder& out) {
    arraywire::genericPutVector(out, TypeParam{1, 2, 3});
  });
  EXPECT_EQ(toInts(bytes), kWorkedExample);
  const auto done = doneOf(serial::runGet(arraywire::genericGetVector<TypeParam>(), bytes));
  EXPECT_EQ(done.value, (TypeParam{1, 2, 3}));
  EXPECT_TRUE(done.rest.empty());
}

TYPED_TEST(GenericCodec, EmptyArrayIsEightZeroBytes) {
  const auto bytes =
      build([](serial::Builder& out) { arraywire::genericPutVector(out, TypeParam{}); });
  EXPECT_EQ(toInts(bytes), std::vector<int>(8, 0));
  const auto done = doneOf(serial::runGet(arraywire::genericGetVector<TypeParam>(), bytes));
  EXPECT_EQ(done.value.basicLength(), 0u);
}

// Zero and negative counts read as empty arrays and consume only the count.
TYPED_TEST(GenericCodec, NonPositiveCountReadsEmptyAndLeavesTheRest) {
  const std::vector<std::vector<int>> counts = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x80, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& count : counts) {
    std::vector<int> input = count;
    input.insert(input.end(), {0xAA, 0xBB, 0xCC});
    SCOPED_TRACE(::testing::PrintToString(count));
    std::vector<std::byte> raw;
    for (int b : input) raw.push_back(static_cast<std::byte>(b));
    const auto done =
        doneOf(serial::runGet(arraywire::genericGetVector<TypeParam>(), serial::Bytes::copy(raw)));
    EXPECT_EQ(done.value.basicLength(), 0u);
    EXPECT_EQ(toInts(done.rest), (std::vector<int>{0xAA, 0xBB, 0xCC}));
  }
}

TYPED_TEST(GenericCodec, CountAboveElementsFailsOnTheMissingElement) {
  // Count 5, then three elements, then two bytes of a fourth.
  const auto input = bytesOf({0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0});
  EXPECT_EQ(failureOf(serial::runGet(arraywire::genericGetVector<TypeParam>(), input)),
            kTooFewBytes);
  // The element reader's failure is the array's, with the element's context.
  const auto labelled = arraywire::genericGetVectorWith<TypeParam>(
      serial::label("element", serial::get<std::int32_t>()));
  EXPECT_EQ(failureOf(serial::runGet(labelled, input)),
            (serial::Fail{"too few bytes", {"element", "demandInput"}}));
}

TYPED_TEST(GenericCodec, SevenBytesFailOnTheCount) {
  const auto input = bytesOf({0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(failureOf(serial::runGet(arraywire::genericGetVector<TypeParam>(), input)),
            kTooFewBytes);
}

TYPED_TEST(GenericCodec, CountSplitAcrossPartialReadsAsInOnePiece) {
  auto result = serial::runGetPartial(arraywire::genericGetVector<TypeParam>(), bytesOf({0, 0, 0}));
  auto* partial = std::get_if<serial::Partial<TypeParam>>(&result);
  ASSERT_NE(partial, nullptr);
  result = std::move(*partial).feed(bytesOf({0, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 9, 0xEE}));
  const auto done = doneOf(result);
  EXPECT_EQ(done.value, (TypeParam{7, 9}));
  EXPECT_EQ(toInts(done.rest), std::vector<int>{0xEE});
}

// An element reader's own failure ends the array read with that failure.
TEST(GenericCodecFailures, ElementFailureIsTheArrayFailure) {
  using Bools = vec::boxed::Vector<bool>;
  const auto input = bytesOf({0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 7});
  const auto fail = failureOf(serial::runGet(arraywire::genericGetVector<Bools>(), input));
  EXPECT_EQ(fail, (serial::Fail{"Failed reading: bool: invalid byte 7", {}}));
}

// Exceptions other than read failures pass through the reader unchanged.
TEST(GenericCodecFailures, CallerExceptionPassesThrough) {
  struct Throwing {
    using value_type = int;
    serial::Task<int> read(serial::Input&) const {
      throw std::logic_error("caller's own");
      co_return 0;
    }
  };
  using Ints = vec::boxed::Vector<int>;
  EXPECT_THROW(serial::runGet(arraywire::genericGetVectorWith<Ints>(Throwing{}),
                              bytesOf({0, 0, 0, 0, 0, 0, 0, 1})),
               std::logic_error);
}

// Element readers that take no input: nothing but the count bounds the
// read. A count the read can hold gives that many elements; one it can never
// hold fails at once, read from the window or on the waiting path, with the
// size error of the kind where it has one.
struct Sevens {
  using value_type = std::int32_t;
  std::optional<std::int32_t> tryRead(serial::Input&) const { return 7; }
  serial::Task<std::int32_t> read(serial::Input&) const { co_return 7; }
};
struct SlowSevens {
  using value_type = std::int32_t;
  serial::Task<std::int32_t> read(serial::Input&) const { co_return 7; }
};

template <class R>
std::string lengthErrorOfRead(const R& reader, const serial::Bytes& input) {
  return lengthErrorOf([&] { (void)serial::runGet(reader, input); });
}

TEST(GenericCodecFailures, ElementsOfNoBytesAndACountNoArrayCanHold) {
  using Ints = vec::boxed::Vector<std::int32_t>;
  const auto three = doneOf(serial::runGet(arraywire::genericGetVectorWith<Ints>(Sevens{}),
                                           bytesOf({0, 0, 0, 0, 0, 0, 0, 3, 9})));
  EXPECT_EQ(three.value, (Ints{7, 7, 7}));
  EXPECT_EQ(toInts(three.rest), std::vector<int>{9});

  // 2^61 four-byte elements are 2^63 bytes, one more than any array holds.
  const auto count = bytesOf({0x20, 0, 0, 0, 0, 0, 0, 0});
  const std::string n = "2305843009213693952";
  EXPECT_EQ(lengthErrorOfRead(arraywire::genericGetVectorWith<Ints>(Sevens{}), count),
            "genericGetVector: length too large: " + n);
  EXPECT_EQ(lengthErrorOfRead(arraywire::genericGetVectorWith<Ints>(SlowSevens{}), count),
            "genericGetVector: length too large: " + n);
  EXPECT_EQ(
      lengthErrorOfRead(
          arraywire::genericGetVectorWith<vec::storable::Vector<std::int32_t>>(Sevens{}), count),
      "Storable.basicUnsafeNew: length too large: " + n);
  EXPECT_EQ(
      lengthErrorOfRead(
          arraywire::genericGetVectorWith<vec::unboxed::Vector<std::int32_t>>(SlowSevens{}), count),
      "Primitive.basicUnsafeNew: length too large: " + n);
  // An inner array read from the window.
  EXPECT_EQ(lengthErrorOfRead(arraywire::genericGetVectorWith<vec::boxed::Vector<Ints>>(
                                  arraywire::genericGetVectorWith<Ints>(Sevens{})),
                              bytesOf({0, 0, 0, 0, 0, 0, 0, 1, 0x20, 0, 0, 0, 0, 0, 0, 0})),
            "genericGetVector: length too large: " + n);
}

// Elements of no input: up to kMaxCountWithoutInput of them are read, a
// larger count fails at once.
serial::Bytes countBytes(std::uint64_t count) {
  serial::Builder out;
  serial::put(out, static_cast<std::int64_t>(count));
  return out.toBytes();
}

template <class V, class R>
void expectCountLimitedWithoutInput(R reader) {
  const std::string tooMany =
      "Failed reading: genericGetVector: 1099511627776 elements that read "
      "no input exceed the maximum of 1048576";
  const auto reading = arraywire::genericGetVectorWith<V>(reader);
  const auto fail = failureOf(serial::runGet(reading, countBytes(std::uint64_t{1} << 40)));
  EXPECT_EQ(fail, (serial::Fail{tooMany, {}}));
  EXPECT_EQ(fail.offset, 8u);
  EXPECT_EQ(
      failureOf(serial::runGet(reading, countBytes(arraywire::kMaxCountWithoutInput + 1))).message,
      "Failed reading: genericGetVector: 1048577 elements that read no input exceed the "
      "maximum of 1048576");
  const auto most = doneOf(serial::runGet(reading, countBytes(arraywire::kMaxCountWithoutInput)));
  EXPECT_EQ(most.value.basicLength(), arraywire::kMaxCountWithoutInput);
  EXPECT_EQ(most.value.basicUnsafeIndexM(arraywire::kMaxCountWithoutInput - 1), 7);
}

TEST(Reliability, ElementsOfNoInputHaveAMaximumCount) {
  expectCountLimitedWithoutInput<vec::boxed::Vector<std::int32_t>>(Sevens{});
  expectCountLimitedWithoutInput<vec::storable::Vector<std::int32_t>>(Sevens{});
  expectCountLimitedWithoutInput<vec::unboxed::Vector<std::int32_t>>(SlowSevens{});
  expectCountLimitedWithoutInput<vec::primitive::Vector<std::int32_t>>(SlowSevens{});
}

// Fed a byte at a time, the read resumes where it stopped and keeps the
// elements it has: each element is tried once from the window and read once
// on the waiting path, never re-read from the start of the array.
TEST(GenericCodecResume, ElementsReadSoFarAreKept) {
  struct Counting {
    using value_type = std::int32_t;
    std::shared_ptr<std::size_t> calls = std::make_shared<std::size_t>(0);
    std::optional<std::int32_t> tryRead(serial::Input& in) const {
      ++*calls;
      return serial::get<std::int32_t>().tryRead(in);
    }
    serial::Task<std::int32_t> read(serial::Input& in) const {
      ++*calls;
      co_return co_await serial::get<std::int32_t>().read(in);
    }
  };
  using Ints = vec::storable::Vector<std::int32_t>;
  std::vector<std::int32_t> elements(300);
  for (std::size_t i = 0; i < elements.size(); ++i)
    elements[i] = static_cast<std::int32_t>(i * 7919);
  const auto input = serial::encode(vec::fromRange<Ints>(elements));
  std::vector<std::size_t> cuts;
  for (std::size_t cut = 1; cut < input.size(); ++cut) cuts.push_back(cut);
  const Counting reader;
  const auto done = doneOf(runChunked(arraywire::genericGetVectorWith<Ints>(reader), input, cuts));
  EXPECT_EQ(vec::toStdVector(done.value), elements);
  EXPECT_LE(*reader.calls, 2 * elements.size());
}

}  // namespace
