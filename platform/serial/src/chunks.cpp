// Joining the unread parts of a chunk sequence, out of line: once per read.
#include <serial/chunks.hpp>

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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
  std::shared_ptr<std::byte[]> block = std::make_shared_for_overwrite<std::byte[]>(total);
  std::byte* out = block.get();
  for (const Bytes& part : parts) {
    if (part.empty()) continue;  // an empty part's data() may be null
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  }
  const std::byte* data = block.get();
  return Bytes(std::move(block), data, total);
}

}  // namespace serial
