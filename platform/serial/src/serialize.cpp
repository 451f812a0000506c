// The bool reader's resumable read, out of line: it is the same for every
// caller.
#include <serial/serialize.hpp>

#include <cstddef>
#include <string>

#include <serial/failure.hpp>

namespace serial {

Task<bool> detail::BoolReader::read(Input& in) const {
  co_await in.demandInput(1);
  const auto byte = std::to_integer<unsigned>(*in.cursor());
  if (byte > 1) fail("bool: invalid byte " + std::to_string(byte));
  in.advance(1);
  co_return byte == 1;
}

}  // namespace serial
