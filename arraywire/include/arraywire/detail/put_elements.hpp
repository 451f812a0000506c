// arraywire/detail/put_elements.hpp: an array's count and elements written, fixed-width ones a
// run per output buffer.
// Internal: not part of the public interface.
#pragma once

#include <cstddef>
#include <type_traits>

#include <arraywire/detail/count.hpp>
#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/detail/swap_layout.hpp>

namespace arraywire::detail {

// Writes a count of n, then n elements of `width` bytes in runs that fill
// each buffer, after announcing the whole array's bytes so that it stays in
// one piece: encode(p, i, run) encodes elements i ... i + run - 1 at p.
template <class EncodeRun>
void putFixedWidthOf(serial::Builder& out, std::size_t n, std::size_t width, EncodeRun&& encode) {
  out.expect(kCountSize + n * width);
  putCount(out, n);
  for (std::size_t i = 0; i < n;) {
    if (out.available() < width) out.reserve(width);
    const std::size_t fit = out.available() / width;
    const std::size_t run = n - i < fit ? n - i : fit;
    encode(out.reserve(run * width), i, run);
    out.advance(run * width);
    i += run;
  }
}

// putFixedWidthOf for elements of Width bytes.
template <std::size_t Width, class EncodeRun>
void putFixedWidth(serial::Builder& out, std::size_t n, EncodeRun encode) {
  putFixedWidthOf(out, n, Width, encode);
}

// Writes a count of n, then elements at(0), ..., at(n - 1) through their
// Serialize.
template <class A, class At>
void putElements(serial::Builder& out, std::size_t n, At at) {
  if constexpr (serial::FixedWidthSerialize<A>) {
    constexpr std::size_t width = serial::SerializeImpl<A>::fixedSize;
    putFixedWidth<width>(out, n, [&at](std::byte* p, std::size_t i, std::size_t run) {
      for (std::size_t j = 0; j < run; ++j)
        serial::SerializeImpl<A>::encode(p + j * width, at(i + j));
    });
  } else {
    putCount(out, n);
    for (std::size_t i = 0; i < n; ++i) serial::put(out, at(i));
  }
}

// Encodes count fixed-width elements from x to p. The two never overlap,
// which lets the compiler turn the loop into vector instructions.
template <serial::FixedWidthSerialize A>
void encodeRun(std::byte* __restrict p, const A* __restrict x, std::size_t count) {
  constexpr std::size_t width = serial::SerializeImpl<A>::fixedSize;
  for (std::size_t j = 0; j < count; ++j) serial::SerializeImpl<A>::encode(p + j * width, x[j]);
}

// As putElements, for n elements lying contiguously at `data`: those that
// convert in bulk a run per output buffer, by the byte-swap kernels.
template <class A>
void putContiguous(serial::Builder& out, const A* data, std::size_t n) {
  if constexpr (serial::detail::SwappedInBulk<A>) {
    putFixedWidth<sizeof(A)>(out, n, [data](std::byte* p, std::size_t i, std::size_t run) {
      serial::detail::swapRun<A>(p, reinterpret_cast<const std::byte*>(data + i), run);
    });
  } else if constexpr (serial::FixedWidthSerialize<A>) {
    putFixedWidth<serial::SerializeImpl<A>::fixedSize>(
        out, n,
        [data](std::byte* p, std::size_t i, std::size_t run) { encodeRun(p, data + i, run); });
  } else {
    putElements<A>(out, n, [data](std::size_t i) -> const A& { return data[i]; });
  }
}

// Calls `putElement` on `out` and `x` as std::invoke would: a member
// function of the builder is called on `out`, anything else with both.
// (<functional>, for std::invoke alone, would weigh on every codec user.)
template <class F, class T>
void putWith(F& putElement, serial::Builder& out, const T& x) {
  if constexpr (std::is_member_function_pointer_v<std::remove_cvref_t<F>>) {
    (out.*putElement)(x);
  } else {
    putElement(out, x);
  }
}

}  // namespace arraywire::detail
