// Tasks awaited one after another: each that completes without waiting
// returns to its awaiting task like a call, so the stack stays flat however
// many complete in a row, at every optimisation level; one that waits
// resumes its awaiting task when it completes later.
#include <serial/serial.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <variant>

#include <gtest/gtest.h>

namespace {

// The spread of stack addresses that the steps of a read ran at.
struct StackSpan {
  std::uintptr_t low = UINTPTR_MAX;
  std::uintptr_t high = 0;
  void note(const void* frame) {
    const auto at = reinterpret_cast<std::uintptr_t>(frame);
    low = std::min(low, at);
    high = std::max(high, at);
  }
  std::uintptr_t spread() const { return high - low; }
};

// One byte, through a coroutine only, noting where on the stack it ran.
struct NotedByte {
  using value_type = std::uint8_t;
  StackSpan* span;
  serial::Task<std::uint8_t> read(serial::Input& in) const {
    span->note(__builtin_frame_address(0));
    co_await in.demandInput(1);
    const auto byte = std::to_integer<std::uint8_t>(*in.cursor());
    in.advance(1);
    co_return byte;
  }
};

// The sum of `count` bytes, each read by awaiting a NotedByte task.
struct ByteSum {
  using value_type = std::uint64_t;
  std::size_t count;
  StackSpan* span;
  serial::Task<std::uint64_t> read(serial::Input& in) const {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += co_await NotedByte{span}.read(in);
    co_return sum;
  }
};

constexpr std::size_t kSteps = 1'000'000;

TEST(Task, StepsCompletingInARowUseConstantStack) {
  const std::vector<std::byte> ones(kSteps, std::byte{1});
  StackSpan span;
  const auto done = std::get<serial::Done<std::uint64_t>>(
      serial::runGet(ByteSum{kSteps, &span}, serial::Bytes::copy(ones)));
  EXPECT_EQ(done.value, kSteps);
  EXPECT_LT(span.spread(), 4096u);
}

// Fed in chunks, steps wait and are resumed from the driver; those that
// follow a resumed one again complete in a row.
TEST(Task, ResumedStepsUseConstantStack) {
  const std::vector<std::byte> ones(kSteps, std::byte{1});
  const serial::Bytes input = serial::Bytes::copy(ones);
  StackSpan span;
  auto result = serial::runGetPartial(ByteSum{kSteps, &span}, input.slice(0, 1000));
  for (std::size_t at = 1000; at <= kSteps; at += 100'000) {
    auto& partial = std::get<serial::Partial<std::uint64_t>>(result);
    result = std::move(partial).feed(input.slice(at, std::min<std::size_t>(100'000, kSteps - at)));
  }
  EXPECT_EQ(std::get<serial::Done<std::uint64_t>>(result).value, kSteps);
  EXPECT_LT(span.spread(), 4096u);
}

}  // namespace
