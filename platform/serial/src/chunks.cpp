// Joining the unread parts of a chunk sequence, out of line: once per read.
#include <serial/chunks.hpp>

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include <retain/shared.hpp>

namespace serial {

Bytes detail::join(const std::vector<Bytes>& parts) {
  std::size_t total = 0;
  std::size_t filled = 0;
  const Bytes* last = nullptr;
  for (const Bytes& part : parts) {
    if (part.empty()) continue;
    total += part.size();
    ++filled;
    last = &part;
  }
  if (filled <= 1) return last != nullptr ? *last : Bytes();
  retain::ByteBlock block = retain::ByteBlock::allocate(total);
  std::byte* out = block.bytes;
  for (const Bytes& part : parts) {
    if (part.empty()) continue;  // an empty part's data() may be null
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  }
  return Bytes(std::move(block.keeper), block.bytes, total);
}

}  // namespace serial
