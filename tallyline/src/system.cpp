// The real wall clock, terminal queries and environment behind the system
// seam: the only file that makes POSIX calls.
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

#include <tallyline/detail/system_seam.hpp>

namespace tallyline::detail {
namespace {

// The buffers of the standard streams as the program started with them: a
// stream whose buffer was replaced since (cerr.rdbuf(file.rdbuf())) no
// longer writes to its descriptor. Taken while the library loads, after
// <iostream> has set the streams up, so before main can replace them.
struct StandardBuffers {
  std::streambuf* out = std::cout.rdbuf();
  std::streambuf* err = std::cerr.rdbuf();
  std::streambuf* log = std::clog.rdbuf();
};
const StandardBuffers kStandardBuffers;

// The descriptor a standard stream writes to; nothing for any other stream.
std::optional<int> descriptorOf(const std::ostream& stream) {
  const std::streambuf* buffer = stream.rdbuf();
  if (&stream == &std::cout && buffer == kStandardBuffers.out) return STDOUT_FILENO;
  if (&stream == &std::cerr && buffer == kStandardBuffers.err) return STDERR_FILENO;
  if (&stream == &std::clog && buffer == kStandardBuffers.log) return STDERR_FILENO;
  return std::nullopt;
}

std::optional<TerminalSize> sizeOf(int descriptor) {
  winsize size{};
  // A terminal that reports 0 columns (some pseudo-terminals before their
  // first resize) has no usable width either.
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    return std::nullopt;
  }
  return TerminalSize{size.ws_col, size.ws_row};
}

class RealSystem final : public System {
 public:
  // clock_gettime directly: one call fewer than system_clock::now() on the
  // path of every update.
  Timestamp now() const override {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return Timestamp{std::chrono::seconds{ts.tv_sec} + std::chrono::nanoseconds{ts.tv_nsec}};
  }

  std::optional<std::int64_t> terminalColumns() const override {
    const std::optional<TerminalSize> size = sizeOf(STDOUT_FILENO);
    if (!size) return std::nullopt;
    return size->columns;
  }

  bool streamIsTerminal(const std::ostream& stream) const override {
    const std::optional<int> descriptor = descriptorOf(stream);
    return descriptor && ::isatty(*descriptor) == 1;
  }

  // One ioctl per call: cheap beside the write of the draw that asks, and no
  // SIGWINCH handler is taken from the application.
  std::optional<TerminalSize> streamSize(const std::ostream& stream) const override {
    const std::optional<int> descriptor = descriptorOf(stream);
    if (!descriptor) return std::nullopt;
    return sizeOf(*descriptor);
  }

  std::optional<std::string> environmentVariable(const char* name) const override {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read, never set, by the library
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }
};

}  // namespace

const System& realSystem() noexcept {
  static const RealSystem system;
  return system;
}

std::ostream& standardError() noexcept { return std::cerr; }

}  // namespace tallyline::detail
