// tallyline/detail/console_core.hpp: the part of a console that does not
// depend on the custom type, compiled once into the library: the region of
// bar lines at the bottom of a terminal, the lines printed above it, and the
// plain-line schedule used where the stream is no terminal.
// Internal: not part of the public interface.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tallyline/detail/system_seam.hpp>
#include <tallyline/export.hpp>
#include <tallyline/records.hpp>

namespace tallyline::detail {

// How a bar's line stands after a draw on a terminal.
enum class RegionLine {
  kLive,    // redrawn in place by later draws
  kKept,    // finished: left in place once no live bar is below or above it
  kErased,  // complete with OnComplete::Clear: removed from the screen
};

// One console over one stream. Everything it writes goes out under its one
// lock, so bars and printed lines never interleave. A bar calls in while it
// holds its own lock; the console never takes a bar's lock, so the order is
// always bar, then console.
//
// On a terminal the console keeps the lines of its unfinished bars (and of
// the finished ones among them) at the bottom of the output, with the cursor
// at the start of the line below. Every draw moves up over those rows, erases
// to the end of the screen and writes them again, so a change of width, a
// removed line or a printed line above them all come out right. A line wider
// than the terminal takes several rows; escape sequences take none.
class TALLYLINE_EXPORT ConsoleCore {
 public:
  // Identifies one bar among the console's lines.
  using BarId = std::uint64_t;

  ConsoleCore(std::ostream& stream, const System& system, std::chrono::nanoseconds plainInterval);
  ConsoleCore(const ConsoleCore&) = delete;
  ConsoleCore& operator=(const ConsoleCore&) = delete;

  std::ostream& stream() const noexcept { return stream_; }
  const System& system() const noexcept { return system_; }
  // Whether the stream is a terminal, asked once when the console was made.
  bool drawsInPlace() const noexcept { return inPlace_; }
  // Least time between two plain lines of one unfinished bar.
  std::chrono::nanoseconds plainInterval() const noexcept { return plainInterval_; }
  // The width of the stream's terminal now, or nothing where it is unknown.
  std::optional<std::int64_t> columns() const { return system_.streamColumns(stream_); }

  // A fresh identity for a new bar; it shows once it draws.
  BarId enrol();

  // Draws a bar's line (without any ending) in the region, measured at
  // `columns`: in its place, or below the others if it has none. When every
  // line left is kept, they all stay where they are and the region starts
  // afresh below them. Throws what the stream throws; nothing changes then.
  void drawInRegion(BarId bar, std::string_view line, RegionLine state,
                    std::optional<std::int64_t> columns);

  // Writes one finished plain line, its newline included.
  void writePlain(std::string_view line);

  // Writes text and a newline above the bars (plainly where the stream is no
  // terminal). Safe from any thread.
  void println(std::string_view text);

  // The bar is gone: its line stays as last drawn and counts as kept.
  void release(BarId bar) noexcept;

 private:
  struct Entry {
    BarId bar;
    std::string line;
    std::int64_t width;  // columns the line takes on screen
    bool kept;
  };

  // Starts out_ with the moves that take the cursor to the top of the region
  // and erase it, for a terminal of `columns` columns.
  void beginRedraw(std::optional<std::int64_t> columns);
  void appendRegion(const Entry* skip);
  // Forgets every line once all of them are kept.
  void retireIfAllKept() noexcept;

  std::ostream& stream_;
  const System& system_;
  const bool inPlace_;
  const std::chrono::nanoseconds plainInterval_;

  std::mutex mutex_;
  std::vector<Entry> region_;  // top to bottom
  std::string out_;            // reused for every write
  BarId nextBar_ = 0;
};

// When a console bar on a non-terminal stream writes its line: the line that
// ends the bar (complete or finished) once each time it ends, any other line
// at most once per interval, the first at once. Guarded by the bar's lock.
class PlainLineSchedule {
 public:
  explicit PlainLineSchedule(std::chrono::nanoseconds interval) noexcept : interval_(interval) {}

  // Whether a draw at `now` writes its line; `ends` when it ends the bar.
  bool admits(Timestamp now, bool ends) const noexcept {
    if (ends) return !endWritten_;
    return !lastWrite_ || now - *lastWrite_ >= interval_;
  }

  // Notes a draw that succeeded, whether its line was written or not. Any
  // unfinished draw makes the bar's next end show again.
  void record(Timestamp now, bool ends, bool written) noexcept {
    if (!ends) endWritten_ = false;
    if (!written) return;
    lastWrite_ = now;
    if (ends) endWritten_ = true;
  }

 private:
  std::chrono::nanoseconds interval_;
  std::optional<Timestamp> lastWrite_;
  bool endWritten_ = false;
};

}  // namespace tallyline::detail
