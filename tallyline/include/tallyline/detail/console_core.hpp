// tallyline/detail/console_core.hpp: the part of a console that does not depend on the custom
// type, compiled once into the library.
// Internal: not part of the public interface.
//
// It keeps the region of live bar lines at the bottom of a terminal, writes the lines above it,
// and writes plain lines where the stream is no terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tallyline/detail/console_rows.hpp>
#include <tallyline/detail/shared_ref.hpp>
#include <tallyline/detail/system_seam.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// How a bar's line stands after a draw on a terminal.
enum class RegionLine {
  kLive,    // redrawn in place by later draws
  kKept,    // ended: written once above the live lines, which close up below it
  kErased,  // complete with OnComplete::Clear: removed from the screen
};

// One console over one stream. Everything it writes goes out under its one
// lock, so bars and printed lines never interleave. A bar calls in while it
// holds its own lock; the console never takes a bar's lock, so the order is
// always bar, then console.
//
// On a terminal the console keeps the lines of its live bars at the bottom of
// the output, one row each, with the cursor at the start of the row below
// them (RegionRows). Every draw moves the cursor up over those rows and
// writes each line again on a row it has just erased, then erases the rows
// left over: no sequence that a terminal or multiplexer could take for a
// screen clear. Live rows are written with automatic wrap off and cut to the
// terminal's width, so a line the terminal measures wider than the table
// still takes one row; every draw turns wrap back on before it ends. Lines
// written above the live ones (printed lines, final lines) wrap as usual.
// The live rows never take more rows than the terminal has, less one: those
// that do not fit are summed up in one line, "... and N more".
class TALLYLINE_EXPORT ConsoleCore : public Shareable {
 public:
  // Identifies one bar among the console's lines.
  using BarId = std::uint64_t;

  // `honourEnvironment`: TERM unset, empty or "dumb" means plain lines, and a
  // non-empty NO_COLOR means no escapes.
  ConsoleCore(std::ostream& stream, const System& system, bool honourEnvironment,
              std::chrono::nanoseconds plainInterval);
  ConsoleCore(const ConsoleCore&) = delete;
  ConsoleCore& operator=(const ConsoleCore&) = delete;
  // Turns automatic wrap back on where a failed write may have left it off.
  ~ConsoleCore() override;

  std::ostream& stream() const noexcept { return stream_; }
  const System& system() const noexcept { return system_; }
  // Whether bars are drawn in place: the stream is a terminal (and, when
  // asked, TERM allows it). Decided once, when the console was made.
  bool drawsInPlace() const noexcept { return inPlace_; }
  // Whether the style's escape functions are left out (plain lines, or
  // NO_COLOR when asked).
  bool dropsEscapes() const noexcept { return noEscapes_; }
  // Least time between two plain lines of one unfinished bar.
  std::chrono::nanoseconds plainInterval() const noexcept { return plainInterval_; }
  // The size of the stream's terminal now, or nothing where it is unknown.
  std::optional<TerminalSize> size() const { return system_.streamSize(stream_); }

  // A fresh identity for a new bar; it shows once it draws.
  BarId enrol();

  // Draws a bar's line (without any ending) for a terminal of `size`: in its
  // place among the live lines, or below them if it has none. Throws what
  // the stream throws; nothing changes then.
  void drawInRegion(BarId bar, std::string_view line, RegionLine state,
                    std::optional<TerminalSize> size);

  // Whether the screen shows `line` as the bar's live line now, drawn for
  // `size`: drawing it again would write nothing.
  bool shows(BarId bar, std::string_view line, std::optional<TerminalSize> size);

  // Writes one finished plain line, its newline included.
  void writePlain(std::string_view line);

  // Writes text and a newline above the live lines (plainly where the stream
  // is no terminal). Safe from any thread.
  void println(std::string_view text);

  // The bar is gone: a live line of it is written above the others, as last
  // drawn, and leaves the region. A failing stream is not reported.
  void release(BarId bar) noexcept;

  // Takes the live lines off the screen, calls `call(context)` under the
  // console's lock, flushes the standard streams, and draws the live lines
  // again below what it wrote, also when it throws.
  void suspend(void (*call)(void*), void* context);

 private:
  struct Entry {
    BarId bar;
    std::string line;
  };

  // The bar's live line, or live_.end().
  std::vector<Entry>::iterator entryOf(BarId bar);
  // Whether the screen shows `line` as this entry's now, drawn for `size`.
  bool showsAlready(const Entry& entry, std::string_view line,
                    std::optional<TerminalSize> size) const;
  // How many of the live lines show, for a terminal of `size`.
  std::size_t fitting(std::optional<TerminalSize> size) const;
  // Writes, as one draw: `above` (lines of text that stay), then the live
  // lines as they are now; records what the screen shows. Throws what the
  // stream throws, having recorded nothing.
  void redraw(std::optional<std::string_view> above, std::optional<TerminalSize> size);
  // Writes out_; a failure leaves automatic wrap unknown.
  void write();

  std::ostream& stream_;
  const System& system_;
  const bool inPlace_;
  const bool noEscapes_;
  const std::chrono::nanoseconds plainInterval_;

  std::mutex mutex_;
  std::vector<Entry> live_;  // top to bottom
  RegionRows rows_;          // what the screen shows of the region
  std::size_t shownBars_ = 0;
  bool wrapUnknown_ = false;  // a write failed, perhaps with automatic wrap off
  // The last redraw completed: the screen shows live_ as rows_ records it.
  bool current_ = true;
  std::string out_;    // reused for every write
  std::string spare_;  // a line's previous text while a draw may still fail
  BarId nextBar_ = 0;
};

}  // namespace tallyline::detail
