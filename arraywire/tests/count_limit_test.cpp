// Caller-set count limits: a count above the limit fails at once, before
// anything is allocated or more input is asked for; at or below it, and
// without a limit, reads are as they always are.
#include <arraywire/serialize.hpp>
#include <arraywire/unsafe_serialize.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "chunking.hpp"

namespace {

using namespace arraywire_test;

// Count 3, then three int32 (or 12 bytes) and a trailing byte.
const serial::Bytes kThree =
    bytesOf({0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 9});

template <class C>
std::size_t lengthOf(const C& c) {
  if constexpr (requires { c.basicLength(); }) {
    return c.basicLength();
  } else {
    return c.size();
  }
}

struct Case {
  std::string name;
  // Reads kThree (or its prefix) under a limit; returns the outcome.
  std::function<std::variant<std::size_t, serial::Fail>(std::uint64_t, const serial::Bytes&)> run;
};

template <class R>
Case caseOf(std::string name, R reader) {
  return {std::move(name),
          [reader](std::uint64_t limit,
                   const serial::Bytes& input) -> std::variant<std::size_t, serial::Fail> {
            auto result = serial::runGetPartial(serial::withCountLimit(limit, reader), input);
            if (auto* fail = std::get_if<serial::Fail>(&result)) return *fail;
            if (std::holds_alternative<serial::Partial<typename R::value_type>>(result)) {
              return serial::Fail{"waits for more input", {}};
            }
            return lengthOf(std::get<0>(result).value);
          }};
}

template <class V>
Case kindOf(std::string name) {
  return caseOf(std::move(name), serial::get<V>());
}

std::vector<Case> allArrays() {
  return {
      kindOf<vec::boxed::Vector<std::int32_t>>("boxed"),
      kindOf<vec::unboxed::Vector<std::int32_t>>("unboxed"),
      kindOf<vec::storable::Vector<std::int32_t>>("storable"),
      kindOf<vec::primitive::Vector<std::int32_t>>("primitive"),
      kindOf<std::vector<std::int32_t>>("std::vector"),
      kindOf<std::string>("std::string"),
      caseOf("raw", arraywire::unsafeGetVector<std::int32_t>()),
      caseOf("labelled elements", arraywire::genericGetVectorWith<vec::boxed::Vector<std::int32_t>>(
                                      serial::label("element", serial::get<std::int32_t>()))),
  };
}

TEST(CountLimit, AboveTheLimitFailsAtOnceNamingCountAndLimit) {
  for (const Case& c : allArrays()) {
    SCOPED_TRACE(c.name);
    // Only the count is there: the failure needs no elements.
    const auto outcome = c.run(2, kThree.slice(0, 8));
    const auto* fail = std::get_if<serial::Fail>(&outcome);
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(*fail, (serial::Fail{"Failed reading: element count 3 exceeds the limit of 2", {}}));
    EXPECT_EQ(fail->offset, 0u);
  }
}

TEST(CountLimit, AtTheLimitReadsAsWithout) {
  for (const Case& c : allArrays()) {
    SCOPED_TRACE(c.name);
    for (const std::uint64_t limit : {std::uint64_t{3}, serial::Input::kNoCountLimit}) {
      const auto outcome = c.run(limit, kThree);
      ASSERT_TRUE(std::holds_alternative<std::size_t>(outcome));
      EXPECT_EQ(std::get<std::size_t>(outcome), 3u);
    }
  }
}

// A negative limit is refused when the reader is made, whatever its signed
// type; zero and the largest unsigned limit are limits like any other.
TEST(CountLimit, ANegativeLimitIsRefused) {
  const auto reader = serial::get<std::vector<std::int32_t>>();
  const auto expectRefused = [&](auto limit) {
    SCOPED_TRACE(std::to_string(limit));
    try {
      (void)serial::withCountLimit(limit, reader);
      ADD_FAILURE() << "no std::invalid_argument thrown";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(
          std::string(e.what()),
          "serial::withCountLimit: the limit must not be negative, got " + std::to_string(limit));
    }
  };
  expectRefused(-1);
  expectRefused(std::int64_t{INT64_MIN});
  expectRefused(static_cast<signed char>(-3));
  EXPECT_EQ(failureOf(serial::runGet(serial::withCountLimit(0, reader), kThree)).message,
            "Failed reading: element count 3 exceeds the limit of 0");
  EXPECT_TRUE(std::holds_alternative<serial::Done<std::vector<std::int32_t>>>(
      serial::runGet(serial::withCountLimit(std::uint64_t{UINT64_MAX}, reader), kThree)));
}

template <class N>
concept LimitType = requires(N n) {
  serial::withCountLimit(n, serial::get<std::int32_t>());
};
static_assert(LimitType<int> && LimitType<std::uint64_t> && !LimitType<bool> && !LimitType<double>);

// The limit holds for arrays inside arrays, the smallest limit in force
// applies, and it ends with the read it was set for.
TEST(CountLimit, NestedArraysAndNestedLimits) {
  using Inner = std::vector<std::uint8_t>;
  using Outer = vec::boxed::Vector<Inner>;
  // Two inner arrays: of 1 and of 4 elements.
  const auto input = bytesOf(
      {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 7, 0, 0, 0, 0, 0, 0, 0, 4, 1, 2, 3, 4});
  const auto fail =
      failureOf(serial::runGet(serial::withCountLimit(3, serial::get<Outer>()), input));
  EXPECT_EQ(fail, (serial::Fail{"Failed reading: element count 4 exceeds the limit of 3", {}}));
  EXPECT_EQ(fail.offset, 17u);
  const auto looser = serial::withCountLimit(100, serial::withCountLimit(3, serial::get<Outer>()));
  EXPECT_EQ(failureOf(serial::runGet(looser, input)).message,
            "Failed reading: element count 4 exceeds the limit of 3");
  const auto tighter = serial::withCountLimit(1, serial::withCountLimit(3, serial::get<Outer>()));
  EXPECT_EQ(failureOf(serial::runGet(tighter, input)).message,
            "Failed reading: element count 2 exceeds the limit of 1");

  // A limit on the first array only: the second, read after it, is free.
  struct TwoArrays {
    using value_type = std::pair<Inner, Inner>;
    serial::Task<value_type> read(serial::Input& in) const {
      Inner a = co_await serial::read(in, serial::withCountLimit(1, serial::get<Inner>()));
      Inner b = co_await serial::read(in, serial::get<Inner>());
      co_return value_type{std::move(a), std::move(b)};
    }
  };
  const auto done = doneOf(runChunked(TwoArrays{}, input.slice(8, input.size() - 8), {3, 10}));
  EXPECT_EQ(done.value, (TwoArrays::value_type{{7}, {1, 2, 3, 4}}));
}

}  // namespace
