// getBytes's reader, out of line: it is the same for every caller.
#include <serial/reader.hpp>

#include <cstddef>
#include <optional>

#include <serial/failure.hpp>

namespace serial {

std::optional<Bytes> detail::GetBytes::tryRead(Input& in) const {
  if (length_ < 0 || in.available() < static_cast<std::size_t>(length_)) return std::nullopt;
  return in.take(static_cast<std::size_t>(length_));
}

Task<Bytes> detail::GetBytes::read(Input& in) const {
  if (length_ < 0) fail("getBytes: negative length requested");
  const auto length = static_cast<std::size_t>(length_);
  co_await in.demandInput(length);
  co_return in.take(length);
}

}  // namespace serial
