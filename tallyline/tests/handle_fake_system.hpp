// Clocks, terminals and streams the handle tests set by hand, the first two
// through the system seam.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include <tallyline/detail/system_seam.hpp>
#include <tallyline/handle.hpp>
#include <tallyline/records.hpp>

namespace tallyline::testing {

using namespace std::chrono_literals;

// An instant with a realistic magnitude, so time differences are taken between
// large counts as they are on a real clock.
inline constexpr Timestamp kT0{std::chrono::seconds{1'700'000'000}};

// A clock that stands still until the test moves it, and a terminal of a fixed
// width (or none) on standard output. Every stream is the terminal of
// `sizeOfStream` while `streamTerminal` is set. The environment is
// `environment`. Counts the clock reads and the standard-output queries.
// Single-threaded use only.
class FakeSystem final : public detail::System {
 public:
  explicit FakeSystem(std::optional<std::int64_t> columns = std::nullopt) : columns_(columns) {}

  Timestamp now() const override {
    ++clockReads;
    return time;
  }
  std::optional<std::int64_t> terminalColumns() const override {
    ++terminalQueries;
    return columns_;
  }
  bool streamIsTerminal(const std::ostream& /*stream*/) const override { return streamTerminal; }
  std::optional<detail::TerminalSize> streamSize(const std::ostream& /*stream*/) const override {
    return streamTerminal ? sizeOfStream : std::nullopt;
  }
  std::optional<std::string> environmentVariable(const char* name) const override {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  }

  Timestamp time = kT0;
  mutable int clockReads = 0;
  mutable int terminalQueries = 0;
  bool streamTerminal = false;
  std::optional<detail::TerminalSize> sizeOfStream;
  std::map<std::string, std::string> environment;

 private:
  std::optional<std::int64_t> columns_;
};

// Moves the clock to kT0 + at, then adds amount to the bar.
template <class S>
void incAt(FakeSystem& system, const ProgressBar<S>& bar, std::chrono::nanoseconds at,
           std::int64_t amount) {
  system.time = kT0 + at;
  incProgress(bar, amount);
}

// A clock that advances by a fixed step at every read, safe from any thread;
// no terminal on standard output, and every stream a terminal of
// `streamSize` when that is given.
class TickingSystem final : public detail::System {
 public:
  explicit TickingSystem(std::chrono::nanoseconds step,
                         std::optional<detail::TerminalSize> streamSize = std::nullopt)
      : step_(step.count()), streamSize_(streamSize) {}

  Timestamp now() const override {
    return kT0 + std::chrono::nanoseconds{ticks_.fetch_add(step_, std::memory_order_relaxed)};
  }
  std::optional<std::int64_t> terminalColumns() const override { return std::nullopt; }
  bool streamIsTerminal(const std::ostream& /*stream*/) const override {
    return streamSize_.has_value();
  }
  std::optional<detail::TerminalSize> streamSize(const std::ostream& /*stream*/) const override {
    return streamSize_;
  }

 private:
  std::int64_t step_;
  std::optional<detail::TerminalSize> streamSize_;
  mutable std::atomic<std::int64_t> ticks_{0};
};

// What `out` holds, taken out of it.
inline std::string takeWritten(std::ostringstream& out) {
  std::string written = out.str();
  out.str("");
  return written;
}

// A string buffer whose writes all fail while `failing` is set.
class SwitchableBuffer : public std::stringbuf {
 public:
  bool failing = false;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    return failing ? 0 : std::stringbuf::xsputn(data, count);
  }
};

}  // namespace tallyline::testing
