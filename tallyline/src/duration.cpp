#include <tallyline/duration.hpp>

#include <tallyline/detail/decimal.hpp>

namespace tallyline {

namespace {

using detail::Int128;

// Whole seconds of d, an exact half going to the even neighbour.
// (The remainder is taken directly so that no product can overflow.)
Int128 roundedSeconds(Duration d) noexcept {
  const Int128 ps = d.picoseconds();
  Int128 seconds = ps / detail::kPicosPerSecond;
  Int128 rest = ps % detail::kPicosPerSecond;
  if (rest < 0) {
    --seconds;
    rest += detail::kPicosPerSecond;
  }
  const Int128 twiceRest = 2 * rest;
  if (twiceRest > detail::kPicosPerSecond ||
      (twiceRest == detail::kPicosPerSecond && seconds % 2 != 0)) {
    ++seconds;
  }
  return seconds;
}

}  // namespace

std::string renderDuration(Duration d) {
  const Int128 seconds = roundedSeconds(d);
  // Truncating splits, so every field of a negative span is negative itself.
  const Int128 hours = seconds / 3600;
  const Int128 belowHour = seconds - 3600 * hours;
  const Int128 minutes = belowHour / 60;
  const Int128 secs = belowHour - 60 * minutes;
  std::string out;
  if (hours != 0) out += detail::renderDecimal(hours) + ":";
  if (minutes != 0) out += detail::renderDecimal(minutes) + ":";
  out += detail::renderDecimal(secs);
  return out;
}

std::string renderDurationWithUnits(Duration d) {
  const Int128 seconds = roundedSeconds(d);
  // |seconds| < 2^88, so the magnitude cannot overflow.
  const Int128 magnitude = seconds < 0 ? -seconds : seconds;
  const Int128 hours = magnitude / 3600;
  const Int128 minutes = magnitude % 3600 / 60;
  const Int128 secs = magnitude % 60;
  std::string out = seconds < 0 ? "-" : "";
  if (hours != 0) {
    out += detail::decimalForm(hours) + "h" + detail::renderDecimal(minutes) + "m" +
           detail::renderDecimal(secs);
  } else if (minutes != 0) {
    out += detail::decimalForm(minutes) + "m" + detail::renderDecimal(secs);
  } else {
    out += detail::decimalForm(secs);
  }
  out += 's';
  return out;
}

}  // namespace tallyline
