// Internal to arraywire: the reader action behind genericGetVector and the
// standard containers' codecs.
//
// Nothing is allocated from the count. Elements of a fixed width are decoded
// straight into the final array once all their bytes have been handed in:
// from the window when it holds them, else from the buffered chunks where
// they lie, so memory is bounded by the input, never by the count. Other
// elements are read into a temporary that grows as they arrive, without
// moving what it holds, and moved once into the final array, allocated with
// its final size after the last one.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <arraywire/detail/assembly.hpp>
#include <arraywire/detail/count.hpp>
#include <arraywire/detail/pieces.hpp>
#include <arraywire/detail/segments.hpp>
#include <arraywire/limits.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/serialize.hpp>
#include <serial/task.hpp>

namespace arraywire::detail {

template <Assembled C, serial::Reader R>
requires std::same_as<typename R::value_type, typename Assembly<C>::Element>
class VectorReader {
 public:
  using value_type = C;
  using Element = typename R::value_type;

  explicit VectorReader(R element) : element_(std::move(element)) {}

  // Reads the whole array from the window, or nothing.
  std::optional<C> tryRead(serial::Input& in) const {
    if (in.available() < kCountSize) return std::nullopt;
    const std::int64_t count = decodeCount(in.cursor());
    if (count > 0 && static_cast<std::uint64_t>(count) > in.countLimit()) return std::nullopt;
    in.advance(kCountSize);
    if (count <= 0) return empty();
    const auto n = static_cast<std::uint64_t>(count);
    if constexpr (serial::FixedWidthReader<R>) {
      if (in.available() / R::fixedSize < n) return std::nullopt;
      return decodeBuffered(in, static_cast<std::size_t>(n));
    } else if constexpr (serial::FastReader<R>) {
      Segments<Element> elements;
      const std::uint64_t start = in.position();
      std::optional<Element> first = serial::attempt(element_, in);
      if (!first) return std::nullopt;
      elements.push(std::move(*first));
      if (!admitsCount(n, in.position() == start)) return std::nullopt;
      if (readFromWindow(in, elements, n - 1) < n - 1) return std::nullopt;
      return build(elements);
    } else {
      return std::nullopt;
    }
  }

  serial::Task<C> read(serial::Input& in) const {
    co_await in.demandInput(kCountSize);
    const std::int64_t count = decodeCount(in.cursor());
    in.checkCount(count);
    in.advance(kCountSize);
    if (count <= 0) co_return empty();
    const auto n = static_cast<std::uint64_t>(count);
    if constexpr (serial::FixedWidthReader<R>) {
      constexpr std::size_t width = R::fixedSize;
      // A count whose bytes no input could hold waits for input that never
      // comes, and so fails on missing input.
      const std::size_t need = n > std::numeric_limits<std::size_t>::max() / width
                                   ? std::numeric_limits<std::size_t>::max()
                                   : static_cast<std::size_t>(n) * width;
      if (!co_await in.demandBuffered(need)) {
        // The input ended inside the elements: fail where the first missing
        // one starts, as reading them one by one would.
        in.skip(in.buffered() / width * width);
        co_await in.demandInput(width);
      }
      co_return decodeBuffered(in, static_cast<std::size_t>(n));
    } else {
      Segments<Element> elements;
      const std::uint64_t start = in.position();
      elements.push(co_await serial::read(in, element_));
      if (!admitsCount(n, in.position() == start)) {
        serial::fail("genericGetVector: " + std::to_string(n) +
                     " elements that read no input exceed the maximum of " +
                     std::to_string(kMaxCountWithoutInput));
      }
      for (std::uint64_t left = n - 1; left > 0; --left) {
        if constexpr (serial::FastReader<R>) {
          left -= readFromWindow(in, elements, left);
          if (left == 0) break;
        }
        elements.push(co_await element_.read(in));
      }
      co_return build(elements);
    }
  }

 private:
  static C empty() { return Assembly<C>::empty(); }

  // Reads up to `left` elements through tryRead while the window holds them;
  // returns how many it read.
  std::uint64_t readFromWindow(serial::Input& in, Segments<Element>& elements,
                               std::uint64_t left) const requires serial::FastReader<R> {
    std::uint64_t read = 0;
    for (; read < left; ++read) {
      std::optional<Element> x = serial::attempt(element_, in);
      if (!x) break;
      elements.push(std::move(*x));
    }
    return read;
  }

  // Whether an array of `count` elements may be read, once the first has:
  // reader actions are pure, so when the first took no input every element
  // takes none and nothing but the count bounds the read. A count no array
  // can hold raises the kind's size error where it has one (the error the
  // read would end with), else ours; one above kMaxCountWithoutInput is
  // refused.
  static bool admitsCount(std::uint64_t count, bool tookNoInput) {
    if (!tookNoInput) return true;
    if (count > std::vector<Element>().max_size()) {
      const auto n = static_cast<std::size_t>(count);
      Assembly<C>::checkLength(n);
      throw std::length_error("genericGetVector: length too large: " + std::to_string(n));
    }
    return count <= kMaxCountWithoutInput;
  }

  // Allocates the array once and moves the elements in, in reading order.
  static C build(Segments<Element>& elements) {
    return Assembly<C>::generate(elements.size(), elements.drain());
  }

  // Decodes n fixed-width elements from the buffered input into their final
  // array and consumes their bytes. Precondition: they are all buffered.
  // Never inlined, so that its loops run in a frame of their own, with their
  // state in registers, and not in a coroutine's frame.
  [[gnu::noinline]] C decodeBuffered(serial::Input& in,
                                     std::size_t n) const requires serial::FixedWidthReader<R> {
    constexpr std::size_t width = R::fixedSize;
    C c = [&] {
      if constexpr (requires { Assembly<C>::appendBytes(n, in); } &&
                    std::same_as<R, decltype(serial::get<Element>())>) {
        return Assembly<C>::appendBytes(n, in);
      } else if constexpr (ConstructsInPlace<C>) {
        // From the window alone when it holds them all: no piece to cross.
        if (in.available() / width >= n) {
          const std::byte* p = in.cursor();
          return Assembly<C>::generate(
              n, [&](std::size_t i) { return element_.decode(p + i * width); });
        }
        return Assembly<C>::generate(n, PieceDecoder<R>(element_, in));
      } else {
        // Whole runs, each decoded in one loop over where its bytes lie.
        return Assembly<C>::fillRuns(n, [&](auto write) {
          forEachRun<width>(in, n, [&](const std::byte* p, std::size_t count) {
            write(count, [&](std::size_t i) { return element_.decode(p + i * width); });
          });
        });
      }
    }();
    in.skip(n * width);
    return c;
  }

  R element_;
};

}  // namespace arraywire::detail
