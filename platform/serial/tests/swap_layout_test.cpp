/*
 * Checks which types can be converted between memory and wire bytes in bulk, by reversing the
 * bytes of each field where it lies, and that doing so matches their codecs. That needs a layout
 * without padding whose fields stand in memory in wire order and are encoded plainly. Static
 * assertions sort the sample types into fit and unfit. The tests then compare the listed field
 * widths, and run swapRun over many values on each available path against encoding them one by
 * one. The codec specialisations stand between the unnamed namespaces, since they must be declared
 * in a namespace enclosing serial and before their first use.
 */
#include <serial/detail/swap_layout.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <serial/array.hpp>
#include <serial/codec.hpp>
#include <serial/duration.hpp>
#include <serial/enum.hpp>
#include <serial/fields.hpp>
#include <serial/tuple.hpp>

namespace {

// With a fixed underlying type every int16 value is a valid Unit, so it can be converted like a
// plain int16, named or not.
enum class Unit : std::int16_t { metre = 1, second = 2 };

struct Point {
  std::int32_t x;
  std::int32_t y;
};
// The widths 8 + 4 + 2 + 1 + 1 fill 16 bytes without padding, so one record is exactly one 16-byte
// block.
struct Mixed {
  std::int64_t a;
  std::int32_t b;
  std::int16_t c;
  std::int8_t d;
  std::uint8_t e;
};
// The nested parts flatten to 4 + 4, 2 + 2, 2 and 2 bytes, again 16 without padding.
struct Nested {
  Point at;
  std::array<std::int16_t, 2> size;
  Unit unit;
  std::chrono::duration<std::int16_t> age;
};
// 12 bytes: field by field, as no 16-byte block holds whole records.
struct Twelve {
  std::int32_t a;
  std::int16_t b;
  std::int16_t c;
  std::int32_t d;
};
// The fields take 5 bytes but the struct takes 8, so the records of an array do not lie as they do
// on the wire.
struct Padded {
  std::int32_t x;
  std::int8_t y;
};
// There is no padding here, 2 + 1 + 1 = 4 bytes, so the bool alone must rule the type out.
struct WithBool {
  std::int16_t x;
  bool flag;
  std::int8_t y;
};
// Its fields, named the other way round by a hand-written representation.
struct Swapped {
  std::int32_t first;
  std::int32_t second;
};
// A codec written by hand: fixed-width, but its bytes are its own.
struct Celsius {
  std::int32_t tenths;
};

}  // namespace

template <>
struct serial::SerializeImpl<Point> : serial::Fields<Point> {};
template <>
struct serial::SerializeImpl<Mixed> : serial::Fields<Mixed> {};
template <>
struct serial::SerializeImpl<Nested> : serial::Fields<Nested> {};
template <>
struct serial::SerializeImpl<Twelve> : serial::Fields<Twelve> {};
template <>
struct serial::SerializeImpl<Padded> : serial::Fields<Padded> {};
template <>
struct serial::SerializeImpl<WithBool> : serial::Fields<WithBool> {};

// The representation puts `second` first, so its codec writes at offset 0 what memory holds at
// offset 4. Both fields are int32, so sizes and widths alone would not show the difference.
template <>
struct generics::Generic<Swapped> {
  using Rep = M1<DataMeta<Swapped>,
                 M1<ConsMeta<Swapped, 0>, Prod1<M1<FieldMeta<Swapped, 0, 0>, K1<std::int32_t>>,
                                                M1<FieldMeta<Swapped, 0, 1>, K1<std::int32_t>>>>>;
  static Rep from(const Swapped& s) { return {{{{{s.second}}, {{s.first}}}}}; }
  static Swapped to(const Rep& rep) {
    return {rep.unM1.unM1.second.unM1.unK1, rep.unM1.unM1.first.unM1.unK1};
  }
};
template <>
struct serial::SerializeImpl<Swapped> : serial::Fields<Swapped> {};

// Celsius has the size of an int32, but 5 tenths go out as 10 and are halved again on reading.
// Reversing its bytes in bulk would skip the doubling, so a hand-written codec has to exclude the
// type.
template <>
struct serial::SerializeImpl<Celsius> {
  static constexpr std::size_t fixedSize = 4;
  static void encode(std::byte* p, Celsius c) noexcept {
    SerializeImpl<std::int32_t>::encode(p, c.tenths * 2);
  }
  static void put(Builder& out, Celsius c) {
    // The bytes are written into the reserved space first and only then counted as part of the
    // output.
    encode(out.reserve(fixedSize), c);
    out.advance(fixedSize);
  }
  struct Reader {
    using value_type = Celsius;
    static constexpr std::size_t fixedSize = 4;
    Celsius decode(const std::byte* p) const noexcept {
      return {serial::get<std::int32_t>().decode(p) / 2};
    }
    std::optional<Celsius> tryRead(Input& in) const { return detail::tryReadFixed(*this, in); }
    Task<Celsius> read(Input& in) const {
      // The cursor may be used only after this wait, when all four bytes are there to decode.
      co_await in.demandInput(fixedSize);
      const Celsius c = decode(in.cursor());
      in.advance(fixedSize);
      co_return c;
    }
  };
  static Reader get() noexcept { return {}; }
};

namespace {

using serial::detail::swapLayoutOf;
using serial::detail::SwappedInBulk;

static_assert(SwappedInBulk<std::int8_t> && SwappedInBulk<char> && SwappedInBulk<std::uint16_t> &&
              SwappedInBulk<std::int32_t> && SwappedInBulk<float> && SwappedInBulk<double> &&
              SwappedInBulk<std::uint64_t>);
static_assert(SwappedInBulk<Unit> && SwappedInBulk<std::chrono::milliseconds> &&
              SwappedInBulk<std::array<double, 3>> && SwappedInBulk<std::array<Point, 2>>);
static_assert(SwappedInBulk<Point> && SwappedInBulk<Mixed> && SwappedInBulk<Nested> &&
              SwappedInBulk<Twelve>);

// bool reads only 0 and 1; a tuple's memory is not its order on the wire in
// libstdc++, a pair's copy is not trivial; padding, a hand-written codec or
// representation leave the layout unknown.
static_assert(!SwappedInBulk<bool> && !SwappedInBulk<std::array<bool, 4>> &&
              !SwappedInBulk<WithBool>);
static_assert(!SwappedInBulk<std::tuple<std::int32_t, std::int32_t>> &&
              !SwappedInBulk<std::pair<std::int32_t, std::int32_t>>);
static_assert(!SwappedInBulk<Padded> && !SwappedInBulk<Swapped> && !SwappedInBulk<Celsius> &&
              !SwappedInBulk<std::array<Celsius, 2>>);

// Spells the layout out as one width per field in memory order. The layout is a compile-time
// constant, so T must be a type that has one.
template <class T>
std::vector<std::size_t> widthsOf() {
  constexpr serial::detail::SwapLayout layout = swapLayoutOf<T>;
  std::vector<std::size_t> widths;
  for (std::size_t i = 0; i < layout.fields; ++i) widths.push_back(layout.widthOf(i));
  return widths;
}

TEST(SwapLayout, ListsEachFieldAsMemoryHoldsIt) {
  using W = std::vector<std::size_t>;
  EXPECT_EQ(widthsOf<Mixed>(), (W{8, 4, 2, 1, 1}));
  EXPECT_EQ(widthsOf<Nested>(), (W{4, 4, 2, 2, 2, 2}));
  EXPECT_EQ((widthsOf<std::array<Point, 3>>()), (W{4, 4, 4, 4, 4, 4}));
  // Four Mixed records of five fields each give 20 entries, repeated per record because the widths
  // differ.
  EXPECT_EQ((widthsOf<std::array<std::array<Mixed, 2>, 2>>()),
            (W{8, 4, 2, 1, 1, 8, 4, 2, 1, 1, 8, 4, 2, 1, 1, 8, 4, 2, 1, 1}));
  // Fields of one width stay one run, however many.
  constexpr auto many = swapLayoutOf<std::array<std::int32_t, 100'000>>;
  EXPECT_EQ(many.width, 4U);
  EXPECT_EQ(many.fields, 100'000U);
  // Too many fields of differing widths to list: converted one by one.
  EXPECT_FALSE((SwappedInBulk<std::array<Mixed, 13>>));
}

// n values' memory converted by swapRun, on every instruction set, gives
// the bytes their codec encodes one by one, and converts back to the same
// memory.
template <class T>
void expectRunsAsEncoded(const std::vector<T>& values) {
  // sizeof(T) serves as the encoded size too, which holds only because the types tested have no
  // padding.
  std::vector<std::byte> encoded(values.size() * sizeof(T));
  for (std::size_t i = 0; i < values.size(); ++i)
    serial::SerializeImpl<T>::encode(encoded.data() + i * sizeof(T), values[i]);
  for (const serial::detail::SwapPath path : serial::detail::kSwapPaths) {
    // A path that cannot be forced is skipped, so the loop covers just those that can run here.
    if (!serial::detail::forceSwapPath(path)) continue;
    SCOPED_TRACE(serial::detail::swapPathName(path));
    // The counts grow by about a quarter: 0, 1, 2, 3, 4, 6, 8, 11 and so on up to 59 for 70
    // values. Short runs and the leftovers after full blocks are thus covered without trying every
    // length.
    for (std::size_t n = 0; n <= values.size(); n += 1 + n / 4) {
      // The extra byte in front moves the wire side off its alignment, so the conversion must cope
      // with unaligned memory. It also keeps the buffer from being empty when n is 0.
      std::vector<std::byte> wire(n * sizeof(T) + 1);
      serial::detail::swapRun<T>(wire.data() + 1, reinterpret_cast<const std::byte*>(values.data()),
                                 n);
      ASSERT_EQ(std::memcmp(wire.data() + 1, encoded.data(), n * sizeof(T)), 0) << n << " values";
      std::vector<T> back(n);
      serial::detail::swapRun<T>(reinterpret_cast<std::byte*>(back.data()), wire.data() + 1, n);
      // For n = 0 the vector's data() may be null, which memcmp must not be given even for a
      // length of zero.
      ASSERT_TRUE(n == 0 || std::memcmp(back.data(), values.data(), n * sizeof(T)) == 0)
          << n << " values";
    }
  }
  // The forced path outlasts this call, so the loop's last choice is replaced by the best one.
  serial::detail::forceSwapPath(serial::detail::bestSwapPath());
}

TEST(SwapLayout, RunsConvertAsTheirCodecEncodes) {
  std::vector<Mixed> mixed;
  std::vector<Nested> nested;
  std::vector<std::array<std::int16_t, 3>> triples;
  std::vector<Twelve> twelves;
  std::vector<std::chrono::duration<double>> times;
  for (std::size_t i = 0; i < 70; ++i) {
    // The multiples give bytes that differ within a value, so a wrong order shows. For i = 1, k is
    // 0x0123456789ABCDEF, and the fields take different shifts of it so that mixed-up fields are
    // noticed as well.
    const auto k = static_cast<std::int64_t>(i * 0x0123456789ABCDEF);
    mixed.push_back({k, static_cast<std::int32_t>(k >> 7), static_cast<std::int16_t>(k >> 3),
                     static_cast<std::int8_t>(k >> 1), static_cast<std::uint8_t>(i)});
    // For i = 1 the point is 0x89ABCDEF and 0x01234567, and the unit is 0x0123, which no
    // enumerator names.
    nested.push_back({{static_cast<std::int32_t>(k), static_cast<std::int32_t>(k >> 32)},
                      {static_cast<std::int16_t>(k >> 16), static_cast<std::int16_t>(i)},
                      static_cast<Unit>(k >> 48),
                      std::chrono::duration<std::int16_t>(static_cast<std::int16_t>(k >> 5))});
    // Three int16 make 6 bytes, so record borders do not fall on 16-byte blocks; for i = 1 they
    // are 0xCDEF, 0x89AB and 0x4567.
    triples.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(k >> 16),
                       static_cast<std::int16_t>(k >> 32)});
    twelves.push_back({static_cast<std::int32_t>(k), static_cast<std::int16_t>(k >> 32),
                       static_cast<std::int16_t>(k >> 48), static_cast<std::int32_t>(i)});
    // Dividing by 3 fills the low bits of most values, so an error in any byte of the double can
    // show.
    times.emplace_back(static_cast<double>(k) / 3);
  }
  {
    SCOPED_TRACE("Mixed, shuffled per 16 bytes");
    expectRunsAsEncoded(mixed);
  }
  {
    SCOPED_TRACE("Nested, with an enumeration and a duration, shuffled per 16 bytes");
    expectRunsAsEncoded(nested);
  }
  {
    SCOPED_TRACE("std::array of three int16, a run of int16");
    expectRunsAsEncoded(triples);
  }
  {
    SCOPED_TRACE("Twelve, field by field");
    expectRunsAsEncoded(twelves);
  }
  {
    SCOPED_TRACE("durations of double");
    expectRunsAsEncoded(times);
  }
}

}  // namespace
