#include <tallyline/duration.hpp>

#include <tallyline/detail/decimal.hpp>

namespace tallyline {

std::string renderDuration(Duration d) {
  using detail::Int128;
  const Int128 ps = d.picoseconds();
  // Whole seconds, an exact half going to the even neighbour.
  // (The remainder is taken directly so that no product can overflow.)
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

}  // namespace tallyline
