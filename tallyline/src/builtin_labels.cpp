#include <tallyline/builtin_labels.hpp>

#include <bit>
#include <cstddef>
#include <cstring>

#include <tallyline/detail/decimal.hpp>
#include <tallyline/detail/int128.hpp>
#include <tallyline/detail/scaled_number.hpp>

namespace tallyline::detail {

namespace {

// q + r / den rounded to the nearest integer, an exact half to the even one;
// q and r are a truncating quotient and remainder, den > 0.
template <class Integer>
Integer roundHalfEvenFrom(Integer q, Integer r, Integer den) noexcept {
  if (r < 0) {
    --q;
    r += den;
  }
  // r < den, so den - r cannot overflow where 2 * r might.
  if (r > den - r || (r == den - r && q % 2 != 0)) ++q;
  return q;
}

// num / den so rounded; den > 0. In 64 bits where both fit, as a 128-bit
// division is a library call.
Int128 roundHalfEven(Int128 num, Int128 den) noexcept {
  constexpr Int128 kMin = INT64_MIN, kMax = INT64_MAX;
  if (num >= kMin && num <= kMax && den <= kMax) {
    const auto [q, r] = divide(static_cast<std::int64_t>(num), static_cast<std::int64_t>(den));
    return roundHalfEvenFrom(q, r, static_cast<std::int64_t>(den));
  }
  return roundHalfEvenFrom(num / den, num % den, den);
}

// Four characters stored as one word: a text written byte by byte and then
// read back whole stalls the load that copies it.
struct FourCharacters {
  std::uint32_t word;

  std::string_view view() const noexcept {
    return {reinterpret_cast<const char*>(&word), sizeof word};
  }
};

constexpr FourCharacters fourCharacters(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                        std::uint32_t d) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    return {a | b << 8 | c << 16 | d << 24};
  } else {
    return {d | c << 8 | b << 16 | a << 24};
  }
}

}  // namespace

UInt128 mulDivFloor(UInt128 a, UInt128 b, std::uint64_t c) {
  // Most products fit in 128 bits, and then one division serves: in 64 bits
  // where the product fits them too.
  UInt128 product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) {
    return product <= UINT64_MAX ? static_cast<std::uint64_t>(product) / c : product / c;
  }
  constexpr unsigned kBits = 64;
  const auto lo = [](UInt128 x) { return static_cast<UInt128>(static_cast<std::uint64_t>(x)); };
  const UInt128 a0 = lo(a), a1 = a >> kBits, b0 = lo(b), b1 = b >> kBits;
  const UInt128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const UInt128 mid = (p00 >> kBits) + lo(p01) + lo(p10);
  const UInt128 high = p11 + (p01 >> kBits) + (p10 >> kBits) + (mid >> kBits);
  const std::uint64_t limbs[4] = {static_cast<std::uint64_t>(high >> kBits),
                                  static_cast<std::uint64_t>(high), static_cast<std::uint64_t>(mid),
                                  static_cast<std::uint64_t>(p00)};
  UInt128 rest = 0;
  std::uint64_t quotient[4] = {};
  for (int i = 0; i < 4; ++i) {
    const UInt128 current = (rest << kBits) | limbs[i];
    quotient[i] = static_cast<std::uint64_t>(current / c);
    rest = current % c;
  }
  if (quotient[0] != 0 || quotient[1] != 0) {
    throw std::overflow_error("tallyline: estimated time out of range");
  }
  return (static_cast<UInt128>(quotient[2]) << kBits) | quotient[3];
}

void appendAnyPercentage(TextSink& out, std::int64_t done, std::int64_t todo) {
  if (todo == 0) {
    out.appendAscii("100%");
    return;
  }
  // The usual progress, in 64 bits.
  const bool usual = todo > 0 && done >= 0 && done <= INT64_MAX / 100;
  if (usual) {
    const auto [q, r] = divide(100 * done, todo);
    const auto percent = static_cast<std::uint32_t>(roundHalfEvenFrom(q, r, todo));
    if (percent < 1000) {
      out.appendAscii(fourCharacters(percent >= 100 ? '0' + percent / 100 : ' ',
                                     percent >= 10 ? '0' + percent / 10 % 10 : ' ',
                                     '0' + percent % 10, '%')
                          .view());
      return;
    }
  }
  // Digits, sign and "%" written once, padded to four characters in place.
  char text[kMaxDecimalLength + 1];
  char* const end = text + sizeof text;
  end[-1] = '%';
  char* first = nullptr;
  if (usual) {
    const auto [q, r] = divide(100 * done, todo);
    first = digitsBefore(end - 1, static_cast<std::uint64_t>(roundHalfEvenFrom(q, r, todo)));
  } else {
    // 100 * done needs up to 71 bits, and -todo overflows for the minimum
    // to-do: both are exact in 128 bits.
    const Int128 num = Int128{100} * done;
    first = decimalFormBefore(
        end - 1, todo > 0 ? roundHalfEven(num, Int128{todo}) : roundHalfEven(-num, -Int128{todo}));
  }
  while (end - first < 4) *--first = ' ';
  out.appendAscii({first, static_cast<std::size_t>(end - first)});
}

void appendExact(TextSink& out, std::int64_t done, std::int64_t todo) {
  // Digits are one byte each, so bytes measure the width: the done count,
  // padded to the to-do count's width, then "/" and the to-do.
  const auto length = [](std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return (value < 0 ? 1 : 0) + digitCount(value < 0 ? 0 - bits : bits);
  };
  const std::size_t doneLength = length(done), todoLength = length(todo);
  const std::size_t pad = doneLength < todoLength ? todoLength - doneLength : 0;
  char* first = out.reserve(pad + doneLength + 1 + todoLength);
  std::memset(first, ' ', pad);
  char* end = decimalFormAt(first + pad, done);
  *end++ = '/';
  out.commitAscii(decimalFormAt(end, todo));
}

namespace {

// count per second over `over` (> 0), written from `out` on. A span of
// whole nanoseconds, as every span between two timestamps is, divides both
// by 1000, which keeps the usual rates in 64 bits.
char* ratePerSecondAt(char* out, Int128 count, Duration over, Scale scale) noexcept {
  const Int128 ps = over.picoseconds();
  if (ps <= INT64_MAX && static_cast<std::int64_t>(ps) % 1000 == 0) {
    return scaledNumberAt(out, count * (kPicosPerSecond / 1000),
                          static_cast<std::int64_t>(ps) / 1000, scale);
  }
  // |count| * 10^12 < 2^104.
  return scaledNumberAt(out, count * kPicosPerSecond, ps, scale);
}

}  // namespace

void appendRate(TextSink& out, Int128 count, Duration over, const ConstantText& suffix,
                const ConstantText& alternative) {
  if (over <= Duration()) {
    alternative.appendTo(out);
    return;
  }
  out.commitAscii(
      ratePerSecondAt(out.reserve(kMaxScaledNumberLength), count, over, Scale::kSiPrefixes));
  suffix.appendTo(out);
}

void appendByteRate(TextSink& out, Int128 count, Duration over, const ConstantText& alternative) {
  if (over <= Duration()) {
    alternative.appendTo(out);
    return;
  }
  char* const end =
      ratePerSecondAt(out.reserve(kMaxScaledNumberLength + 2), count, over, Scale::kBinaryBytes);
  end[0] = '/';
  end[1] = 's';
  out.commitAscii(end + 2);
}

void appendByteSize(TextSink& out, std::int64_t done, std::int64_t todo) {
  char* end =
      scaledNumberAt(out.reserve(2 * kMaxScaledNumberLength + 3), done, 1, Scale::kBinaryBytes);
  std::memcpy(end, " / ", 3);
  out.commitAscii(scaledNumberAt(end + 3, todo, 1, Scale::kBinaryBytes));
}

std::string rateText(std::int64_t done, Duration elapsed, std::string_view unit,
                     std::string_view alternative) {
  TextSink out;
  appendRate(out, done, elapsed, rateSuffix(unit), ConstantText(std::string(alternative)));
  return std::string(out.view());
}

std::string byteRateText(std::int64_t done, Duration elapsed, std::string_view alternative) {
  TextSink out;
  appendByteRate(out, done, elapsed, ConstantText(std::string(alternative)));
  return std::string(out.view());
}

std::optional<Duration> estimateTotal(std::int64_t done, std::int64_t todo, Duration elapsed) {
  const Int128 e = elapsed.picoseconds();
  if (done <= 0 || e <= kPicosPerSecond) return std::nullopt;
  if (todo <= 0) return elapsed;
  // Both operands are positive from here on, so truncation is rounding down.
  const Int128 fraction = Int128{done} * kPicosPerSecond / todo;
  if (fraction == 0) return std::nullopt;  // less than one picosecond unit done
  const Int128 inverse = kPicosPerSecond * kPicosPerSecond / fraction;
  const UInt128 total = mulDivFloor(static_cast<UInt128>(e), static_cast<UInt128>(inverse),
                                    static_cast<std::uint64_t>(kPicosPerSecond));
  if (total > static_cast<UInt128>(kInt128Max)) {
    throw std::overflow_error("tallyline: estimated time out of range");
  }
  return Duration::fromPicoseconds(static_cast<Int128>(total));
}

}  // namespace tallyline::detail
