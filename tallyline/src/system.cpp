// The real wall clock and terminal-size query behind the system seam.
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

#include <tallyline/detail/system_seam.hpp>

namespace tallyline::detail {
namespace {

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
    winsize size{};
    // A terminal that reports 0 columns (some pseudo-terminals before their
    // first resize) has no usable width either.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(size.ws_col);
  }
};

}  // namespace

const System& realSystem() noexcept {
  static const RealSystem system;
  return system;
}

}  // namespace tallyline::detail
