// Failures inside an update (the caller's function, a label, an escape, the
// stream) leave the bar's state as it was, release the lock, reach the caller
// and leave the bar usable.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ios>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include <tallyline/tallyline.hpp>

#include "handle_fake_system.hpp"

namespace tallyline::testing {
namespace {

// A stream buffer that collects what it is given, or fails as told.
class FaultyBuffer : public std::streambuf {
 public:
  // Each mode fails at a different point: a short write count, a failed flush after the bytes were
  // taken, or an exception out of the buffer itself.
  enum class Mode { kWorks, kRejectsWrites, kFailsSync, kThrows };

  Mode mode = Mode::kWorks;
  std::string written;

 protected:
  // A count of 0 tells the stream that nothing was taken, which makes it set an error bit.
  // kFailsSync lands in the default branch, so its bytes are collected before the flush fails.
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    switch (mode) {
      case Mode::kRejectsWrites:
        return 0;
      case Mode::kThrows:
        throw std::runtime_error("buffer failed");
      default:
        written.append(data, static_cast<std::size_t>(count));
        return count;
    }
  }
  // No put area is set up, so single characters arrive here. They go through xsputn to obey the
  // same mode, and eof, which carries no character, counts as success.
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }
  int sync() override { return mode == Mode::kFailsSync ? -1 : 0; }
};

enum class Fault {
  kFunctionThrows,
  kLabelThrows,
  kEscapeThrows,
  kWriteRejected,
  kFlushFails,
  kBufferThrows,
  kBufferThrowsThroughTheExceptionMask,
};

struct FaultCase {
  const char* name;
  Fault fault;
  const char* message;  // part of what() of the exception that reaches the caller
  bool streamFailure;   // reported as std::ios_base::failure
};

// The last two rows throw the same exception from the buffer. Without badbit in the mask the
// stream swallows it and only sets badbit, so the caller sees an std::ios_base::failure; with
// badbit in the mask the stream rethrows the original runtime_error.
const FaultCase kFaultCases[] = {
    {"f throws", Fault::kFunctionThrows, "f failed", false},
    {"a label throws", Fault::kLabelThrows, "label failed", false},
    {"an escape throws", Fault::kEscapeThrows, "escape failed", false},
    {"the stream rejects the write", Fault::kWriteRejected, "writing the progress bar", true},
    {"the flush fails", Fault::kFlushFails, "flushing the progress bar", true},
    {"the buffer throws", Fault::kBufferThrows, "writing the progress bar", true},
    {"the buffer throws, badbit in the exception mask", Fault::kBufferThrowsThroughTheExceptionMask,
     "buffer failed", false},
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// "the flush fails" -> "theflushfails": test names are alphanumeric.
std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
  std::string name;
  for (const char ch : std::string(info.param.name)) {
    // The cast matters because std::isalnum is undefined for negative values other than EOF, which
    // a plain char may hold.
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name;
}

// A bar at 1 of 4, created at kT0 with rate 10; updates happen 0.2 s later so
// that they draw unless something fails.
class HandleFailureTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  // The label and the escape capture shared flags by value, so a test can arm them after the style
  // has been handed to the bar. Both are still unarmed here, because creation draws a line and has
  // to succeed.
  HandleFailureTest() {
    Style<> style = defStyle;
    style.styleWidth = ConstantWidth{20};
    style.stylePrefix =
        Label<std::monostate>([armed = labelArmed](const Progress<>&, const Timing&) {
          if (*armed) throw std::runtime_error("label failed");
          return std::string();
        });
    style.styleEscapeDone = [armed = escapeArmed](const Progress<>&) {
      if (*armed) throw std::runtime_error("escape failed");
      return std::string();
    };
    bar.emplace(detail::hNewProgressBarOn(system, stream, style, 10, Progress<>{1, 4, {}}));
    // Drops the line drawn at creation, so tests compare only what their own updates write.
    buffer.written.clear();
    system.time = kT0 + 200ms;
  }

  void arm(Fault fault) {
    switch (fault) {
      case Fault::kLabelThrows:
        *labelArmed = true;
        break;
      case Fault::kEscapeThrows:
        *escapeArmed = true;
        break;
      case Fault::kWriteRejected:
        buffer.mode = FaultyBuffer::Mode::kRejectsWrites;
        break;
      case Fault::kFlushFails:
        buffer.mode = FaultyBuffer::Mode::kFailsSync;
        break;
      // Needs both settings: the mask here, then the throwing buffer from the next case.
      case Fault::kBufferThrowsThroughTheExceptionMask:
        stream.exceptions(std::ios_base::badbit);
        [[fallthrough]];
      case Fault::kBufferThrows:
        buffer.mode = FaultyBuffer::Mode::kThrows;
        break;
      // Nothing to arm; failingUpdate passes the throwing function itself.
      case Fault::kFunctionThrows:
        break;
    }
  }

  // Undoes whichever fault was armed. The error state has to be cleared too, as it outlives the
  // buffer's recovery, and the collected bytes are dropped because a failed flush leaves its line
  // behind.
  void repair() {
    *labelArmed = false;
    *escapeArmed = false;
    buffer.mode = FaultyBuffer::Mode::kWorks;
    // An empty mask goes in before the state is cleared; setting a mask that includes an error bit
    // already set would throw.
    stream.exceptions(std::ios_base::goodbit);
    stream.clear();
    buffer.written.clear();
  }

  void failingUpdate(Fault fault) {
    if (fault == Fault::kFunctionThrows) {
      updateProgress(*bar,
                     [](const Progress<>&) -> Progress<> { throw std::runtime_error("f failed"); });
    } else {
      incProgress(*bar, 1);
    }
  }

  // Declaration order matters: the stream is built on the buffer, and the bar comes last so that
  // it is destroyed before the clock and the stream it uses.
  FakeSystem system;
  FaultyBuffer buffer;
  std::ostream stream{&buffer};
  std::shared_ptr<bool> labelArmed = std::make_shared<bool>(false);
  std::shared_ptr<bool> escapeArmed = std::make_shared<bool>(false);
  std::optional<ProgressBar<>> bar;
};

TEST_P(HandleFailureTest, LeavesTheStateAsItWasAndTheBarUsable) {
  const FaultCase& c = GetParam();
  arm(c.fault);

  try {
    failingUpdate(c.fault);
    ADD_FAILURE() << "the failure did not reach the caller";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    // Looks at the dynamic type, which tells a reported stream failure from an exception passed
    // through unchanged.
    EXPECT_EQ(dynamic_cast<const std::ios_base::failure*>(&e) != nullptr, c.streamFailure);
  }
  const State<> state = bar->pbStateMv().read();  // would wait forever on a held lock
  EXPECT_EQ(state.stProgress.progressDone, 1);
  EXPECT_EQ(state.stRenderTime, kT0);

  repair();
  // Adds 1 to the untouched 1 of 4, giving 50%. The clock has not moved since the failure, so this
  // draws only because the failed attempt left the render time at kT0.
  incProgress(*bar, 1);
  EXPECT_EQ(buffer.written, "[======>......]  50%\r");
  EXPECT_EQ(bar->pbStateMv().read().stRenderTime, kT0 + 200ms);
}

TEST_P(HandleFailureTest, AFailingCompletionLeavesTheStateAsItWas) {
  const FaultCase& c = GetParam();
  system.time = kT0 + 1ms;  // too early for time: only completion draws
  arm(c.fault);

  if (c.fault == Fault::kFunctionThrows) {
    EXPECT_ANY_THROW(failingUpdate(c.fault));
  } else {
    // Adding 3 completes the bar at 4 of 4. failingUpdate would add only 1, which is throttled at
    // 1 ms and would reach neither the escape nor the stream.
    EXPECT_ANY_THROW(incProgress(*bar, 3));
  }
  EXPECT_EQ(bar->pbStateMv().read().stProgress.progressDone, 1);

  repair();
  incProgress(*bar, 3);
  EXPECT_EQ(buffer.written, "[=============] 100%\n");
}

// Runs both parameterized tests for each fault, 14 tests in all, so caseName has to give distinct
// names.
INSTANTIATE_TEST_SUITE_P(Faults, HandleFailureTest, ::testing::ValuesIn(kFaultCases), caseName);

TEST(HandleFailure, AThrottledUpdateDoesNotTouchTheStream) {
  FakeSystem system;
  FaultyBuffer buffer;
  std::ostream stream(&buffer);
  Style<> style = defStyle;
  const ProgressBar<> bar =
      detail::hNewProgressBarOn(system, stream, style, 10, Progress<>{0, 4, {}});
  // Armed after creation, whose own draw must work. The clock still stands at kT0, so the update
  // is throttled, and a write would surface as an exception.
  buffer.mode = FaultyBuffer::Mode::kThrows;

  incProgress(bar, 1);
  EXPECT_EQ(bar.pbStateMv().read().stProgress.progressDone, 1);
}

TEST(HandleFailure, AFailedFirstRenderMakesNoBar) {
  FakeSystem system;
  FaultyBuffer buffer;
  // The first line reaches the buffer and only its flush fails, leaving one line in written and
  // the stream in an error state.
  buffer.mode = FaultyBuffer::Mode::kFailsSync;
  std::ostream stream(&buffer);
  Style<> style = defStyle;
  EXPECT_THROW(detail::hNewProgressBarOn(system, stream, style, 10, Progress<>{0, 4, {}}),
               std::ios_base::failure);

  // A stream that has failed before the bar exists is refused as well.
  buffer.mode = FaultyBuffer::Mode::kWorks;
  // The buffer works again, yet the error bit persists, and that alone must make the second
  // creation throw.
  EXPECT_FALSE(stream.good());
  EXPECT_THROW(detail::hNewProgressBarOn(system, stream, style, 10, Progress<>{0, 4, {}}),
               std::ios_base::failure);
  EXPECT_EQ(buffer.written.find("\r"), buffer.written.size() - 1);  // only the first attempt
}

}  // namespace
}  // namespace tallyline::testing
