// arraywire/detail/count.hpp: the 8-byte big-endian element count in front of an array.
// Internal: not part of the public interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include <serial/builder.hpp>
#include <serial/codec.hpp>

namespace arraywire::detail {

inline constexpr std::size_t kCountSize = 8;

// Writes the count as one 8-byte unit, never split across output buffers.
// The count's bytes are std::int64_t's (its codec's encode), converted here
// directly: naming its codec would check std::int64_t against the codec
// concepts in every unit.
inline void putCount(serial::Builder& out, std::size_t count) {
  serial::detail::encodeBigEndian(out.reserve(kCountSize), static_cast<std::int64_t>(count));
  out.advance(kCountSize);
}

inline std::int64_t decodeCount(const std::byte* p) noexcept {
  return serial::detail::decodeBigEndian<std::int64_t>(p);
}

}  // namespace arraywire::detail
