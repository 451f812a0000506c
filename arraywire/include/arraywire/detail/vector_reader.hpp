// Internal to arraywire: the reader action behind genericGetVector.
//
// Elements are read into a temporary sequence that grows as they arrive,
// never from the count, and the array is allocated once, with its final
// size, after the last one. Elements of a fixed width whose bytes are all in
// the current window are decoded straight into the final array instead (the
// bytes in hand bound that allocation), and otherwise in runs of as many as
// the window holds; a read waits for input only at the window's end.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <arraywire/detail/count.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>
#include <vec/generic.hpp>

namespace arraywire::detail {

template <vec::GenericVector V, serial::Reader R>
requires std::same_as<typename R::value_type, typename V::value_type>
class VectorReader {
 public:
  using value_type = V;
  using Element = typename V::value_type;

  explicit VectorReader(R element) : element_(std::move(element)) {}

  // Reads the whole array from the window, or nothing.
  std::optional<V> tryRead(serial::Input& in) const {
    if (in.available() < kCountSize) return std::nullopt;
    const std::int64_t count = decodeCount(in.cursor());
    in.advance(kCountSize);
    if (count <= 0) return build({});
    const auto n = static_cast<std::uint64_t>(count);
    if constexpr (serial::FixedWidthReader<R>) {
      if (in.available() / R::fixedSize < n) return std::nullopt;
      return decodeInPlace(in, static_cast<std::size_t>(n));
    } else if constexpr (serial::FastReader<R>) {
      std::vector<Element> elements;
      const std::byte* const start = in.cursor();
      for (std::uint64_t left = n; left > 0; --left) {
        std::optional<Element> x = element_.tryRead(in);
        if (!x) return std::nullopt;
        elements.push_back(std::move(*x));
        if (elements.size() == 1 && in.cursor() == start) refuseUnholdable(elements, n);
      }
      return build(std::move(elements));
    } else {
      return std::nullopt;
    }
  }

  serial::Task<V> read(serial::Input& in) const {
    co_await in.demandInput(kCountSize);
    const std::int64_t count = decodeCount(in.cursor());
    in.advance(kCountSize);
    if (count <= 0) co_return build({});
    std::uint64_t left = static_cast<std::uint64_t>(count);
    std::vector<Element> elements;
    if constexpr (serial::FixedWidthReader<R>) {
      constexpr std::size_t width = R::fixedSize;
      if (in.available() / width >= left)
        co_return decodeInPlace(in, static_cast<std::size_t>(left));
      while (left > 0) {
        const auto run =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, in.available() / width));
        const std::size_t have = elements.size();
        if (elements.capacity() - have < run) {
          elements.reserve(std::max(have + run, 2 * elements.capacity()));
        }
        elements.resize(have + run);
        const std::byte* p = in.cursor();
        for (std::size_t i = 0; i < run; ++i) elements[have + i] = element_.decode(p + i * width);
        in.advance(run * width);
        left -= run;
        if (left > 0) co_await in.demandInput(width);
      }
    } else {
      const std::byte* const start = in.cursor();
      for (; left > 0; --left) {
        std::optional<Element> x;
        if constexpr (serial::FastReader<R>) x = serial::attempt(element_, in);
        if (x) {
          elements.push_back(std::move(*x));
        } else {
          elements.push_back(co_await element_.read(in));
        }
        if (elements.size() == 1 && in.cursor() == start) {
          refuseUnholdable(elements, static_cast<std::uint64_t>(count));
        }
      }
    }
    co_return build(std::move(elements));
  }

 private:
  // Reader actions are pure: an element that took no input leaves the next
  // one the same input, so every element takes none and the read runs
  // through the whole count, which no input bounds. A count the temporary
  // sequence can never hold fails at once instead of after exhausting memory,
  // with the kind's own size error where it has one (the error the read
  // would end with), else with ours.
  static void refuseUnholdable(const std::vector<Element>& elements, std::uint64_t count) {
    if (count <= elements.max_size()) return;
    const auto n = static_cast<std::size_t>(count);
    vec::checkLength<typename V::Mutable>(n);
    throw std::length_error("genericGetVector: length too large: " + std::to_string(n));
  }

  // Allocates the array once and moves the elements in, in reading order.
  static V build(std::vector<Element> elements) {
    return vec::generate<V>(elements.size(), [&](std::size_t j) { return std::move(elements[j]); });
  }

  // Decodes n fixed-width elements, all in the window, into their final array.
  V decodeInPlace(serial::Input& in, std::size_t n) const requires serial::FixedWidthReader<R> {
    const std::byte* p = in.cursor();
    V v = vec::generate<V>(n, [&](std::size_t j) { return element_.decode(p + j * R::fixedSize); });
    in.advance(n * R::fixedSize);
    return v;
  }

  R element_;
};

}  // namespace arraywire::detail
