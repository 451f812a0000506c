// Copies into new blocks, out of line: they allocate, so a call costs them
// nothing, and the span they take is then built only by units that use it.
#include <serial/bytes.hpp>

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include <retain/shared.hpp>

namespace serial {

Bytes Bytes::copy(std::span<const std::byte> bytes) {
  if (bytes.empty()) return {};
  retain::ByteBlock block = retain::ByteBlock::allocate(bytes.size());
  std::memcpy(block.bytes, bytes.data(), bytes.size());
  return Bytes(std::move(block.keeper), block.bytes, bytes.size());
}

Bytes Bytes::copy(std::string_view text) {
  return copy({reinterpret_cast<const std::byte*>(text.data()), text.size()});
}

}  // namespace serial
