// arraywire/detail/vector_reader.hpp: the reader action behind genericGetVector and the standard
// containers' codecs.
// Internal: not part of the public interface.
//
// Nothing is allocated from the count alone. Elements of a fixed width are
// decoded straight into the final array once all their bytes have been
// handed in: from the window when it holds them, else from the buffered
// chunks where they lie, so memory is bounded by the input, never by the
// count. Those read by their own codec that convert in bulk (numbers,
// enumerations, records of them ...) are converted a run per chunk by the
// byte-swap kernels. Other elements, when the window holds the fewest bytes
// that many of them take, go straight into a standard container reserved
// for the count, each read in place where its reader can; otherwise they
// are read into a temporary that grows as they arrive, without moving what
// it holds, and moved once into the final array, allocated with its final
// size after the last one, so that the elements of a failing read are never
// more than the input held.
//
// A failure inside element j names index j on its way out (see
// serial::ReadFailure::path).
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
#include <serial/codec.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace arraywire::detail {

// Containers whose elements can be put in one by one as they are read.
template <class C>
concept FilledAsRead = requires {
  typename Assembly<C>::Filling;
};

// Containers of single bytes read by the plain byte codec: copied as the
// bytes lie.
template <class C, class R>
concept CopiedAsBytes = requires(std::size_t n, const serial::Input& in) {
  Assembly<C>::appendBytes(n, in);
}
&&std::same_as<R, decltype(serial::get<typename R::value_type>())>;

// Elements read by their own codec into a container made from their wire
// bytes: converted a run at a time.
template <class C, class R>
concept ConvertedInBulk = serial::detail::SwappedInBulk<typename R::value_type> &&
    std::same_as<R, decltype(serial::get<typename R::value_type>())> &&
    requires(std::size_t n, const WireRuns& runs) {
  Assembly<C>::fromWire(n, runs);
};

template <Assembled C, serial::Reader R>
requires std::same_as<typename R::value_type, typename Assembly<C>::Element>
class VectorReader {
 public:
  using value_type = C;
  using Element = typename R::value_type;
  static constexpr std::size_t minSize = kCountSize;

  explicit VectorReader(R element) : element_(std::move(element)) {}

  // Reads the whole array from the window, or nothing.
  std::optional<C> tryRead(serial::Input& in) const {
    std::optional<C> c(std::in_place);
    if (!tryReadInto(in, *c)) return std::nullopt;
    return c;
  }

  bool tryReadInto(serial::Input& in, C& out) const {
    if (in.available() < kCountSize) return false;
    const std::int64_t count = decodeCount(in.cursor());
    if (!in.admitsCount(count)) return false;
    in.advance(kCountSize);
    if (count <= 0) {
      out = empty();
      return true;
    }
    const auto n = static_cast<std::uint64_t>(count);
    if constexpr (serial::FixedWidthReader<R>) {
      if (in.available() / R::fixedSize < n) return false;
      const auto length = static_cast<std::size_t>(n);
      if constexpr (CopiedAsBytes<C, R>) {
        const auto* first = reinterpret_cast<const Element*>(in.cursor());
        out.assign(first, first + length);
        in.advance(length);
      } else if constexpr (ConvertedInBulk<C, R> &&
                           requires { Assembly<C>::assignFromWire(out, length, in.cursor()); }) {
        // Into the sequence given, which keeps its room.
        Assembly<C>::assignFromWire(out, length, in.cursor());
        in.advance(length * R::fixedSize);
      } else if constexpr (requires { Assembly<C>::assign(out, length, ElementAt<Element>{}); }) {
        // A standard sequence from the window: decoded straight into it.
        const std::byte* p = in.cursor();
        Assembly<C>::assign(out, length,
                            [&](std::size_t i) { return element_.decode(p + i * R::fixedSize); });
        in.advance(length * R::fixedSize);
      } else {
        out = decodeBuffered(in, length);
      }
      return true;
    } else if constexpr (serial::FastReader<R>) {
      std::uint64_t j = 0;
      try {
        return readAllFromWindow(in, out, n, j);
      } catch (serial::ReadFailure& failure) {
        if (j < n) failure.addOuterIndex(j);
        throw;
      }
    } else {
      return false;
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
        const std::size_t complete = in.buffered() / width;
        in.skip(complete * width);
        try {
          co_await in.demandInput(width);
        } catch (serial::ReadFailure& failure) {
          // A string's place is the string's, not one of its bytes.
          if constexpr (!CopiedAsBytes<C, R>) failure.addOuterIndex(complete);
          throw;
        }
      }
      co_return decodeBuffered(in, static_cast<std::size_t>(n));
    } else {
      Segments<Element> elements;
      const std::uint64_t start = in.position();
      std::uint64_t j = 0;
      try {
        elements.push(co_await serial::read(in, element_));
        if (!admitsCount(n, in.position() == start)) failWithoutInput(n, j);
        for (j = 1; j < n; ++j) {
          if constexpr (serial::FastReader<R>) {
            if (readFromWindow(in, elements, j, n) == n) break;
          }
          elements.push(co_await element_.read(in));
        }
      } catch (serial::ReadFailure& failure) {
        if (j < n) failure.addOuterIndex(j);
        throw;
      }
      co_return build(elements);
    }
  }

 private:
  static C empty() { return Assembly<C>::empty(); }

  // The whole array from the window into `out`, or false; j is the element
  // being read, for a failure on its way out, and reaches n once a failure
  // stands in none (a repeated key found when all are read).
  bool readAllFromWindow(serial::Input& in, C& out, std::uint64_t n,
                         std::uint64_t& j) const requires serial::FastReader<R> {
    if constexpr (FilledAsRead<C>) {
      constexpr std::size_t least = serial::minSizeOf<R>;
      if (least > 0 && n <= in.available() / least) {
        typename Assembly<C>::Filling filling(out, static_cast<std::size_t>(n));
        if (!fillFromWindow(in, filling, j, n)) return false;
        filling.finish();
        return true;
      }
    }
    Segments<Element> elements;
    const std::uint64_t start = in.position();
    if (readFromWindow(in, elements, j, 1) == 0) return false;
    if (!admitsCount(n, in.position() == start)) return false;
    if (readFromWindow(in, elements, j, n) < n) return false;
    out = build(elements);
    return true;
  }

  // Reads elements j, j + 1, ... up to n - 1 through tryRead while the
  // window holds them, advancing j; returns j. An element the window does
  // not hold leaves the input where that element starts.
  std::uint64_t readFromWindow(serial::Input& in, Segments<Element>& elements, std::uint64_t& j,
                               std::uint64_t n) const requires serial::FastReader<R> {
    for (; j < n; ++j) {
      std::optional<Element> x = serial::attempt(element_, in);
      if (!x) break;
      elements.push(std::move(*x));
    }
    return j;
  }

  // As readFromWindow, into a container that takes its elements as they
  // are read; returns whether it reached n.
  template <class Filling>
  bool fillFromWindow(serial::Input& in, Filling& filling, std::uint64_t& j,
                      std::uint64_t n) const requires serial::FastReader<R> {
    for (; j < n; ++j) {
      const std::byte* at = in.cursor();
      if (!filling.tryAppend(element_, in)) {
        in.rewind(at);
        return false;
      }
    }
    return true;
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

  // Fails the read of `count` elements that read no input; the failure
  // stands in no element (j reaches the count).
  [[noreturn]] static void failWithoutInput(std::uint64_t count, std::uint64_t& j) {
    j = count;
    serial::fail("genericGetVector: " + std::to_string(count) +
                 " elements that read no input exceed the maximum of " +
                 std::to_string(kMaxCountWithoutInput));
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
      if constexpr (CopiedAsBytes<C, R>) {
        return Assembly<C>::appendBytes(n, in);
      } else if constexpr (ConvertedInBulk<C, R>) {
        return Assembly<C>::fromWire(
            n, [&](auto onRun) { forEachRun<width>(in, n, std::move(onRun)); });
      } else {
        // Whole runs, each decoded in one loop over where its bytes lie.
        return Assembly<C>::fillRuns(n, [&](auto write) {
          forEachRun<width>(in, n, [&](const std::byte* p, std::size_t count) {
            write(count, [&](std::size_t i) noexcept(noexcept(element_.decode(p))) {
              return element_.decode(p + i * width);
            });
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
