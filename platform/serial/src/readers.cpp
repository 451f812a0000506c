// The read coroutines of the readers that are not templates, compiled once:
// inline, each would cost every unit that includes its header its frame.
#include <cstddef>
#include <string>

#include <serial/bytes.hpp>
#include <serial/codec.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace serial::detail {

Task<bool> BoolReader::read(Input& in) const {
  co_await in.demandInput(1);
  const auto byte = std::to_integer<unsigned>(*in.cursor());
  if (byte > 1) fail("bool: invalid byte " + std::to_string(byte));
  in.advance(1);
  co_return byte == 1;
}

Task<Bytes> GetBytes::read(Input& in) const {
  if (length_ < 0) fail("getBytes: negative length requested");
  const auto length = static_cast<std::size_t>(length_);
  co_await in.demandInput(length);
  co_return in.take(length);
}

}  // namespace serial::detail
