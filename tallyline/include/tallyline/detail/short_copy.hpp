// tallyline/detail/short_copy.hpp: copying the short pieces a line is made of.
// Internal: not part of the public interface.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tallyline::detail {

// Copies text to out. Most pieces of a line are a few bytes (or none):
// overlapping fixed-size copies take them without a call.
[[gnu::always_inline]] inline void copyShort(char* out, std::string_view text) noexcept {
  const char* from = text.data();
  const std::size_t n = text.size();
  if (n == 0) return;
  if (n < 4) {
    out[0] = from[0];
    out[n / 2] = from[n / 2];
    out[n - 1] = from[n - 1];
  } else if (n < 8) {
    std::memcpy(out, from, 4);
    std::memcpy(out + n - 4, from + n - 4, 4);
  } else if (n <= 16) {
    std::memcpy(out, from, 8);
    std::memcpy(out + n - 8, from + n - 8, 8);
  } else {
    std::memcpy(out, from, n);
  }
}

}  // namespace tallyline::detail
