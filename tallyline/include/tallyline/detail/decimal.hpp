// tallyline internal: the number formatting behind the built-in labels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <tallyline/detail/int128.hpp>
#include <tallyline/export.hpp>

namespace tallyline::detail {

// Digits of value, with a leading "-" when negative; exact over the whole range.
TALLYLINE_EXPORT std::string decimalForm(Int128 value);

// text preceded by enough fill characters to make it width code points;
// never shortens.
TALLYLINE_EXPORT std::string padLeft(std::string_view text, std::int64_t width, char32_t fill);

// value in at least two characters, zero-filled on the left ("07", "-5").
TALLYLINE_EXPORT std::string renderDecimal(Int128 value);

}  // namespace tallyline::detail
