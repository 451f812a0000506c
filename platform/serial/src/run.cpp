// The drivers' failures: made from a read failure and printed, out of line
// as they are the same for every reader.
#include <serial/run.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include <serial/failure.hpp>

namespace serial {

// Out of line: comparing the context's vectors of strings is code that
// only the units comparing failures need.
bool operator==(const Fail& a, const Fail& b) {
  return a.message == b.message && a.context == b.context;
}

std::ostream& operator<<(std::ostream& os, const Fail& f) {
  os << f.message;
  if (!f.context.empty()) {
    os << " [";
    for (std::size_t i = 0; i < f.context.size(); ++i) os << (i == 0 ? "" : ", ") << f.context[i];
    os << ']';
  }
  if (!f.path.empty()) os << " in " << f.path;
  return os << " at byte " << f.offset;
}

std::string to_string(const Fail& f) {
  std::ostringstream os;
  os << f;
  return std::move(os).str();
}

Fail detail::failAt(const ReadFailure& failure, std::uint64_t offset) {
  return Fail{failure.message(), failure.context(), failure.offset().value_or(offset),
              failure.path()};
}

Fail detail::leftOver(std::uint64_t count, std::uint64_t offset) {
  return Fail{std::to_string(count) + (count == 1 ? " byte" : " bytes") + " left after the value",
              {},
              offset};
}

Fail detail::failOf(const std::exception_ptr& error, std::uint64_t offset) {
  try {
    std::rethrow_exception(error);
  } catch (const ReadFailure& failure) {
    return failAt(failure, offset);
  }
}

}  // namespace serial
