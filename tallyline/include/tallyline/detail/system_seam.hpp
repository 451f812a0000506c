// tallyline/detail/system_seam.hpp: what a progress bar asks outside the process, the wall clock
// and the terminals, behind one small interface.
// Internal: not part of the public interface.
//
// Tests put a system of their own behind it, to fix time and the terminal exactly.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include <tallyline/export.hpp>
#include <tallyline/records.hpp>

namespace tallyline::detail {

// The size of a terminal in character cells.
struct TerminalSize {
  std::int64_t columns;
  std::int64_t rows;  // 0 where the terminal reports no height
  bool operator==(const TerminalSize&) const = default;
};

// What a bar asks of the system. A bar keeps a pointer to the one it was made
// with, so the instance must outlive every copy of the bar. Every query may
// be made from any thread at once.
class System {
 public:
  // The UTC wall clock at nanosecond resolution.
  virtual Timestamp now() const = 0;
  // The column count of the terminal on standard output, or nothing where
  // there is no terminal (or it reports no width).
  virtual std::optional<std::int64_t> terminalColumns() const = 0;
  // Whether what is written to `stream` reaches a terminal. A system that
  // knows no terminals answers no for every stream.
  virtual bool streamIsTerminal(const std::ostream& /*stream*/) const { return false; }
  // The size of the terminal `stream` writes to, asked afresh at each call so
  // a resize shows at once; nothing where there is none (or it reports no
  // width).
  virtual std::optional<TerminalSize> streamSize(const std::ostream& /*stream*/) const {
    return std::nullopt;
  }
  // The value of an environment variable, nothing where it is unset. Asked
  // only where the application said so.
  virtual std::optional<std::string> environmentVariable(const char* /*name*/) const {
    return std::nullopt;
  }

 protected:
  System() = default;
  System(const System&) = default;
  System& operator=(const System&) = default;
  ~System() = default;
};

// The real clock and terminals, used by every public entry point.
TALLYLINE_EXPORT const System& realSystem() noexcept;

// std::cerr, the stream of bars and consoles made without one: named by the
// library, so that its headers need no <iostream>.
TALLYLINE_EXPORT std::ostream& standardError() noexcept;

}  // namespace tallyline::detail
