// serial/detail/swap_layout.hpp: the fixed-width values whose bytes are their
// own memory with each field in big-endian order, converted a run at a time.
//
// Internal: not part of the public interface.
//
// Used by serial and the codecs built on it. A codec says that its values
// are such with a static member `swapLayout`, the widths of a value's fields
// as its memory holds them: the arithmetic types do (not bool, whose reader
// rejects bytes other than 0 and 1), and so do enumerations and durations
// over them, std::array of them and serial::Fields records of them without
// padding. A codec written by hand declares none, nor does std::tuple's
// (libstdc++ lays its components out in reverse), so their elements go one
// by one through encode and decode. A run of n values with a layout
// converts with one call of the byte-swap kernels in either direction, the
// conversion being its own inverse.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include <serial/detail/byte_swap.hpp>

namespace serial {

template <class T>
struct SerializeImpl;

namespace detail {

// The fields of a value, back to back from its first byte: all of one
// width, or each listed. No fields is no layout: a plain value rather than
// a std::optional, which every unit would instantiate while parsing.
struct SwapLayout {
  // A value of more fields of differing widths is not listed, and so has no
  // layout: its records would be shuffled field by field in any case.
  static constexpr std::size_t kMaxListed = 64;

  std::size_t fields = 0;
  // The width of every field when they all have one, else 0 (see listed).
  std::size_t width = 0;
  std::array<std::uint8_t, kMaxListed> listed{};

  static constexpr SwapLayout scalar(std::size_t w) noexcept { return {1, w, {}}; }

  // Whether there is a layout.
  constexpr explicit operator bool() const noexcept { return fields != 0; }

  constexpr std::size_t widthOf(std::size_t i) const noexcept {
    return width != 0 ? width : listed[i];
  }
  constexpr std::size_t size() const noexcept {
    if (width != 0) return fields * width;
    std::size_t total = 0;
    for (std::size_t i = 0; i < fields; ++i) total += listed[i];
    return total;
  }
};

// a's fields, then b's.
constexpr SwapLayout concatLayouts(const SwapLayout& a, const SwapLayout& b) noexcept {
  if (!a || !b) return {};
  if (a.width != 0 && a.width == b.width) return {a.fields + b.fields, a.width, {}};
  if (a.fields + b.fields > SwapLayout::kMaxListed) return {};
  SwapLayout both{a.fields + b.fields, 0, {}};
  for (std::size_t i = 0; i < a.fields; ++i)
    both.listed[i] = static_cast<std::uint8_t>(a.widthOf(i));
  for (std::size_t i = 0; i < b.fields; ++i)
    both.listed[a.fields + i] = static_cast<std::uint8_t>(b.widthOf(i));
  return both;
}

// n values of `a` in a row.
constexpr SwapLayout repeatLayout(const SwapLayout& a, std::size_t n) noexcept {
  if (!a || n == 0) return {};
  if (a.width != 0) return {a.fields * n, a.width, {}};
  SwapLayout all = a;
  for (std::size_t i = 1; i < n && all; ++i) all = concatLayouts(all, a);
  return all;
}

// The layouts of `parts`, one after the other.
constexpr SwapLayout layoutInRow(std::initializer_list<SwapLayout> parts) noexcept {
  if (parts.size() == 0) return {};
  SwapLayout all = *parts.begin();
  for (auto part = parts.begin() + 1; part != parts.end(); ++part) all = concatLayouts(all, *part);
  return all;
}

// T's layout: the one its codec declares, when T's memory and its bytes on
// the wire are that many bytes, from T's first, and copying them makes a T.
template <class T>
inline constexpr SwapLayout swapLayoutOf = [] {
  if constexpr (std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && requires {
                  { SerializeImpl<T>::swapLayout } -> std::convertible_to<SwapLayout>;
                  { SerializeImpl<T>::fixedSize } -> std::convertible_to<std::size_t>;
                }) {
    constexpr SwapLayout layout = SerializeImpl<T>::swapLayout;
    if (layout && layout.size() == sizeof(T) && SerializeImpl<T>::fixedSize == sizeof(T)) {
      return layout;
    }
  }
  return SwapLayout();
}();

// Values converted a run at a time.
template <class T>
concept SwappedInBulk = static_cast<bool>(swapLayoutOf<T>);

// Runs shorter than this many bytes are converted inline: the kernels'
// call costs more than such a run (a record's few numbers, say), and the
// vector kernels would go byte by byte below 16.
inline constexpr std::size_t kInlineRunBelow = 64;

// Converts n values of T between memory and the wire: from the values'
// memory at src to their bytes at dst, or back. Neither needs any
// alignment; they must not overlap.
template <SwappedInBulk T>
void swapRun(std::byte* dst, const std::byte* src, std::size_t n) noexcept {
  static constexpr SwapLayout layout = swapLayoutOf<T>;
  if constexpr (layout.width != 0) {
    constexpr std::size_t w = layout.width;
    if (std::endian::native == std::endian::little && n * sizeof(T) < kInlineRunBelow) {
      for (std::size_t i = 0; i < n * layout.fields; ++i) reverseField<w>(dst + i * w, src + i * w);
    } else {
      bigEndianRun<w>(dst, src, n * layout.fields);
    }
  } else {
    [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      bigEndianRecords<layout.listed[Is]...>(dst, src, n);
    }
    (std::make_index_sequence<layout.fields>{});
  }
}

}  // namespace detail

}  // namespace serial
