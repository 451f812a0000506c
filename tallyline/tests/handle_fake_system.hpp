// Clocks and terminals the handle tests set by hand, through the system seam.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include <tallyline/detail/system_seam.hpp>
#include <tallyline/records.hpp>

namespace tallyline::testing {

using namespace std::chrono_literals;

// An instant with a realistic magnitude, so time differences are taken between
// large counts as they are on a real clock.
inline constexpr Timestamp kT0{std::chrono::seconds{1'700'000'000}};

// A clock that stands still until the test moves it, and a terminal of a fixed
// width (or none). Counts every query. Single-threaded use only.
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

  Timestamp time = kT0;
  mutable int clockReads = 0;
  mutable int terminalQueries = 0;

 private:
  std::optional<std::int64_t> columns_;
};

// A clock that advances by a fixed step at every read, safe from any thread;
// no terminal.
class TickingSystem final : public detail::System {
 public:
  explicit TickingSystem(std::chrono::nanoseconds step) : step_(step.count()) {}

  Timestamp now() const override {
    return kT0 + std::chrono::nanoseconds{ticks_.fetch_add(step_, std::memory_order_relaxed)};
  }
  std::optional<std::int64_t> terminalColumns() const override { return std::nullopt; }

 private:
  std::int64_t step_;
  mutable std::atomic<std::int64_t> ticks_{0};
};

}  // namespace tallyline::testing
