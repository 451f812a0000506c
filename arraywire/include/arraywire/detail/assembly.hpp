// arraywire/detail/assembly.hpp: how a decoded array of each container kind is made, once all its
// elements are known.
// Internal: not part of the public interface.
//
// Assembly<C>::empty() makes the empty array; Assembly<C>::generate(n, f) makes a C of n
// elements, element j being f(j), f called in index order, with one allocation of the final size.
// Assembly<C>::checkLength(n) raises the size error that allocating n elements would raise,
// without allocating. Containers of single bytes may also append runs of input bytes as they lie
// (appendBytes). Containers of elements that convert in bulk (serial::detail::SwappedInBulk) may
// be made from the elements' wire bytes, a run at a time (fromWire). Containers that can take
// their elements one by one as they are read, with no array of the final size to allocate first,
// offer Assembly<C>::Filling (see SequenceAssembly). The array kinds' Assembly is in
// kind_assembly.hpp, the maps' and sets' in arraywire/containers.hpp, so that a unit of standard
// sequences alone parses neither.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <serial/detail/swap_layout.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>

namespace arraywire::detail {

template <class C>
struct Assembly;

// Declared only: a stand-in element generator.
template <class A>
struct ElementAt {
  A operator()(std::size_t) const;
};

// Declared only: a stand-in for the runs of wire bytes fromWire is given.
struct WireRuns {
  template <class OnRun>
  void operator()(OnRun&& onRun) const;
};

// Iterates over at(0), at(1), ...: a run of elements that a standard
// sequence's range insert constructs in place. It declares forward
// iteration, which that insert needs to size the run and construct it in
// one pass (from input iterators it appends one by one), although its
// reference is a value: the insert only reads each element once, in order.
template <class At>
class Generated {
 public:
  using value_type = std::remove_cvref_t<std::invoke_result_t<At&, std::size_t>>;
  using reference = value_type;
  using pointer = void;
  using difference_type = std::ptrdiff_t;
  // The tag comes with <vector> and <string> in libstdc++ and libc++;
  // <iterator> would add its stream iterators, and <streambuf>, to every
  // unit that reads a sequence.
  using iterator_category = std::forward_iterator_tag;

  Generated(At& at, std::size_t index) noexcept : at_(&at), index_(index) {}

  value_type operator*() const { return (*at_)(index_); }
  Generated& operator++() noexcept {
    ++index_;
    return *this;
  }
  Generated operator++(int) noexcept {
    Generated before = *this;
    ++index_;
    return before;
  }
  friend bool operator==(const Generated& a, const Generated& b) noexcept {
    return a.index_ == b.index_;
  }

 private:
  At* at_;
  std::size_t index_;
};

// Element types whose values are their single byte, copied as they lie.
template <class T>
concept RawByte = std::same_as<T, char> || std::same_as<T, unsigned char>;

// The buffer a standard sequence's elements are converted in.
inline constexpr std::size_t kWireBufferBytes = 4096;

// Standard sequences: reserved once, then appended to.
template <class C>
struct SequenceAssembly {
  using Element = typename C::value_type;

  static C empty() { return C(); }
  template <class F>
  static C generate(std::size_t n, F f) {
    C c;
    c.reserve(n);
    for (std::size_t j = 0; j < n; ++j) c.push_back(f(j));
    return c;
  }
  // A standard sequence has no size error of its own below its max_size.
  static void checkLength(std::size_t) noexcept {}

  // As for the array kinds: runs(write) calls write(count, at) per run.
  // Each run is inserted whole, constructed straight into the reserved room
  // in one loop: no pass zero-fills the sequence first, and no append
  // checks the capacity per element.
  template <class Runs>
  static C fillRuns(std::size_t n, Runs runs) {
    C c;
    c.reserve(n);
    runs([&c](std::size_t count, auto at) {
      using Run = Generated<decltype(at)>;
      c.insert(c.end(), Run(at, 0), Run(at, count));
    });
    return c;
  }

  // Replaces the elements of c by at(0), ..., at(n - 1), constructed in
  // place in one loop.
  template <class At>
  static void assign(C& c, std::size_t n, At at) {
    using Run = Generated<At>;
    c.assign(Run(at, 0), Run(at, n));
  }

  // As for the array kinds: n elements from the runs of their wire bytes.
  template <class Runs>
  static C fromWire(std::size_t n, Runs runs) requires serial::detail::SwappedInBulk<Element> {
    C c;
    c.reserve(n);
    runs([&c](const std::byte* p, std::size_t count) { appendFromWire(c, p, count); });
    return c;
  }
  // Replaces the elements of c by the n elements whose wire bytes lie at p.
  static void assignFromWire(C& c, std::size_t n,
                             const std::byte* p) requires serial::detail::SwappedInBulk<Element> {
    c.clear();
    c.reserve(n);
    appendFromWire(c, p, n);
  }

  // Fills a sequence as its elements are read from the window, each made in
  // place where the element's reader can read into one. Made with the
  // count, which the input in hand bounds (reserved at once); finish()
  // after the last element.
  class Filling {
   public:
    Filling(C& c, std::size_t n) : c_(c) {
      c_.clear();
      c_.reserve(n);
    }

    // Reads one element and appends it; false, appending nothing, when the
    // window does not hold it.
    template <class R>
    bool tryAppend(const R& r, serial::Input& in) {
      if constexpr (serial::ReadsInto<R> && requires {
                      { c_.emplace_back() } -> std::same_as<Element&>;
                    }) {
        if (serial::tryReadInto(r, in, c_.emplace_back())) return true;
        c_.pop_back();
        return false;
      } else {
        std::optional<Element> x = r.tryRead(in);
        if (!x) return false;
        c_.push_back(std::move(*x));
        return true;
      }
    }
    void finish() const noexcept {}

   private:
    C& c_;
  };

  // Appends the `count` elements whose wire bytes lie at p. A sequence has
  // no room to convert them into that does not hold elements already, so
  // they are converted into a buffer of a few KiB, which stays in the
  // nearest cache, and copied in from there; elements larger than that
  // are made first and converted over.
  static void appendFromWire(C& c, const std::byte* p,
                             std::size_t count) requires serial::detail::SwappedInBulk<Element> {
    if constexpr (sizeof(Element) > kWireBufferBytes) {
      const std::size_t at = c.size();
      c.resize(at + count);
      serial::detail::swapRun<Element>(reinterpret_cast<std::byte*>(c.data() + at), p, count);
    } else {
      constexpr std::size_t kPerBuffer = kWireBufferBytes / sizeof(Element);
      alignas(Element) std::byte buffer[kPerBuffer * sizeof(Element)];
      const auto* converted = reinterpret_cast<const Element*>(buffer);
      while (count > 0) {
        const std::size_t part = count < kPerBuffer ? count : kPerBuffer;
        serial::detail::swapRun<Element>(buffer, p, part);
        c.insert(c.end(), converted, converted + part);
        p += part * sizeof(Element);
        count -= part;
      }
    }
  }

  // The next n buffered bytes of `in` as n elements, copied as they lie;
  // consumes nothing. Precondition: n <= in.buffered().
  static C appendBytes(std::size_t n, const serial::Input& in) requires RawByte<Element> {
    C c;
    c.reserve(n);
    for (std::size_t k = 0; c.size() < n; ++k) {
      const std::span<const std::byte> piece = in.piece(k);
      const std::size_t part = piece.size() < n - c.size() ? piece.size() : n - c.size();
      const auto* first = reinterpret_cast<const Element*>(piece.data());
      c.insert(c.end(), first, first + part);
    }
    return c;
  }
};

template <class T, class A>
struct Assembly<std::vector<T, A>> : SequenceAssembly<std::vector<T, A>> {};

template <>
struct Assembly<std::string> : SequenceAssembly<std::string> {};

// A container kind the array reader can make.
template <class C>
concept Assembled = requires {
  typename Assembly<C>::Element;
};

}  // namespace arraywire::detail
