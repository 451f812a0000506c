// Failures as users see them: where in the input they happened and how they
// print.
#include <serial/serial.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace {

serial::Bytes bytesOf(std::vector<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return serial::Bytes::copy(out);
}

// An int32, then a bool, then a run of bytes whose length is an int64.
struct Record {
  using value_type = serial::Bytes;
  serial::Task<serial::Bytes> read(serial::Input& in) const {
    (void)co_await serial::read(in, serial::get<std::int32_t>());
    (void)co_await serial::read(in, serial::label("flag", serial::get<bool>()));
    const auto length = co_await serial::read(in, serial::get<std::int64_t>());
    co_return co_await serial::read(in, serial::getBytes(length));
  }
};

// The failure of reading `input` whole and fed one byte at a time: both
// must fail alike, at the same offset.
serial::Fail failureOf(const serial::Bytes& input) {
  const auto whole = std::get<serial::Fail>(serial::runGet(Record{}, input));
  auto result = serial::runGetPartial(Record{}, input.slice(0, input.empty() ? 0 : 1));
  for (std::size_t i = 1; i <= input.size(); ++i) {
    auto* partial = std::get_if<serial::Partial<serial::Bytes>>(&result);
    if (partial == nullptr) break;
    result = std::move(*partial).feed(i < input.size() ? input.slice(i, 1) : serial::Bytes());
  }
  const auto bytewise = std::get<serial::Fail>(result);
  EXPECT_EQ(bytewise, whole);
  EXPECT_EQ(bytewise.offset, whole.offset);
  return whole;
}

TEST(FailOffset, IsWhereTheFailingStepStood) {
  struct Case {
    std::vector<int> input;
    serial::Fail expected;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {"too few bytes", {"demandInput"}, 0}},
      {{0, 0, 0, 1, 7}, {"Failed reading: bool: invalid byte 7", {"flag"}, 4}},
      {{0, 0, 0, 1, 1, 0, 0}, {"too few bytes", {"demandInput"}, 5}},
      {{0, 0, 0, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       {"Failed reading: getBytes: negative length requested", {}, 13}},
      {{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 2, 3}, {"too few bytes", {"demandInput"}, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    const serial::Fail fail = failureOf(bytesOf(c.input));
    EXPECT_EQ(fail, c.expected);
    EXPECT_EQ(fail.offset, c.expected.offset);
  }
}

// Equality is about the failure itself; the offset is compared on its own.
TEST(FailOffset, EqualityIgnoresTheOffset) {
  EXPECT_EQ((serial::Fail{"m", {"c"}, 3}), (serial::Fail{"m", {"c"}, 9}));
  EXPECT_FALSE((serial::Fail{"m", {"c"}, 3}) == (serial::Fail{"m", {}, 3}));
}

// A failure's copy is a failure of its own: what is added to one on the way
// out leaves the other as it was, and assignment takes every part over.
TEST(ReadFailureCopy, CopiesAndAssignmentsOwnTheirParts) {
  serial::ReadFailure original("bad", {"inner"});
  original.addOuterIndex(2);
  original.addOuterField("Sample", "tags");
  original.setOffset(5);

  serial::ReadFailure copy = original;
  copy.addOuterContext("outer");
  copy.addOuterField("Log", "samples");
  copy.setOffset(9);
  EXPECT_EQ(original.context(), (std::vector<std::string>{"inner"}));
  EXPECT_EQ(original.path(), "Sample.tags[2]");
  EXPECT_EQ(original.offset(), 5U);
  EXPECT_EQ(copy.context(), (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(copy.path(), "Log.samples.tags[2]");

  serial::ReadFailure assigned("other");
  assigned = copy;
  EXPECT_EQ(assigned.message(), "bad");
  EXPECT_STREQ(assigned.what(), "bad");
  EXPECT_EQ(assigned.context(), copy.context());
  EXPECT_EQ(assigned.path(), copy.path());
  EXPECT_EQ(assigned.offset(), 9U);
}

TEST(FailPrinting, MessageContextAndOffset) {
  struct Case {
    serial::Fail fail;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {{"too few bytes", {"demandInput"}, 20}, "too few bytes [demandInput] at byte 20"},
      {{"too few bytes", {"element", "demandInput"}, 7},
       "too few bytes [element, demandInput] at byte 7"},
      {{"Failed reading: getBytes: negative length requested", {}, 8},
       "Failed reading: getBytes: negative length requested at byte 8"},
  };
  for (const Case& c : cases) {
    std::ostringstream os;
    os << c.fail;
    EXPECT_EQ(os.str(), c.printed);
    EXPECT_EQ(to_string(c.fail), c.printed);
  }
}

}  // namespace
