// arraywire/unsafe_serialize.hpp: the raw storable-array codec.
//
// Writes a storable array as the usual 8-byte big-endian count followed by
// the array's memory exactly as it is (host byte order and layout), and
// reads it back without decoding or, where the bytes lie in one input chunk,
// copying: the decoded array views the input buffer and keeps it alive. The
// format is tied to the machine that wrote it; nothing in the bytes says
// which codec wrote them.
//
// A decoded array views its bytes where they lie in the input when they are
// aligned for the element type; bytes that are not are copied into aligned
// storage (vec::storable::Vector::unsafeFromBuffer), so that the array can be
// viewed as A[] in place.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <arraywire/detail/count.hpp>
#include <retain/shared.hpp>
#include <serial/builder.hpp>
#include <serial/bytes.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>
#include <vec/storable.hpp>

namespace arraywire {

namespace detail {

// Reader action behind unsafeGetVector.
template <vec::Storable A>
class UnsafeVectorReader {
 public:
  using value_type = vec::storable::Vector<A>;
  static constexpr std::size_t kElementSize = vec::StorableImpl<A>::sizeOf;

  std::optional<value_type> tryRead(serial::Input& in) const {
    if (in.available() < kCountSize) return std::nullopt;
    const std::int64_t count = decodeCount(in.cursor());
    if (count < 0 || !fitsByteRange(count) || !in.admitsCount(count)) return std::nullopt;
    const auto length = static_cast<std::size_t>(count);
    if (in.available() - kCountSize < length * kElementSize) return std::nullopt;
    in.advance(kCountSize);
    return arrayOf(in.take(length * kElementSize), length);
  }

  serial::Task<value_type> read(serial::Input& in) const {
    co_await in.demandInput(kCountSize);
    const std::int64_t count = decodeCount(in.cursor());
    in.checkCount(count);
    in.advance(kCountSize);
    if (count >= 0 && !fitsByteRange(count)) {
      serial::fail("unsafeGetVector: " + std::to_string(count) + " elements of " +
                   std::to_string(kElementSize) + " bytes exceed the signed 64-bit byte range");
    }
    // A negative count goes to getBytes as it is, which fails on it.
    const std::int64_t byteLength =
        count < 0 ? count : count * static_cast<std::int64_t>(kElementSize);
    serial::Bytes run = co_await serial::read(in, serial::getBytes(byteLength));
    co_return arrayOf(std::move(run), static_cast<std::size_t>(count));
  }

 private:
  static bool fitsByteRange(std::int64_t count) noexcept {
    return kElementSize == 0 || count <= INT64_MAX / static_cast<std::int64_t>(kElementSize);
  }

  static value_type arrayOf(serial::Bytes run, std::size_t length) {
    const std::byte* data = run.data();
    return value_type::unsafeFromBuffer(std::move(run).releaseOwner(), data, length);
  }
};

// Elements whose memory is their raw layout, so that a contiguous run of
// them can be written as it lies.
template <class A>
concept RawElement = vec::StorableInPlace<A> && vec::StorableImpl<A>::sizeOf == sizeof(A);

// Writes a count of n, then `run`, their memory: copied when short, shared
// otherwise.
inline void putRaw(serial::Builder& out, std::size_t n, const serial::Bytes& run) {
  // A run that is copied goes into the buffer with the count.
  out.expect(kCountSize + (run.size() <= serial::Builder::kMaxCopySize ? run.size() : 0));
  putCount(out, n);
  out.putShared(run);
}

}  // namespace detail

/// Writes `v` in the raw format: the count, then the array's memory as one run. Up to
/// Builder::kMaxCopySize bytes are copied into the output buffers; a longer run becomes an output
/// chunk of its own that views the array's memory and keeps it alive, in O(1) of its length.
template <vec::Storable A>
void unsafePutVector(serial::Builder& out, const vec::storable::Vector<A>& v) {
  const auto memory = v.bytes();
  detail::putRaw(out, v.basicLength(), serial::Bytes(v.owner(), memory.data(), memory.size()));
}

/// Writes the elements of `s` in the raw format, the bytes a storable array of them would give.
/// Their memory is copied into the output buffers (in one piece with the count where the builder
/// can), since the builder cannot keep it alive.
template <class A, std::size_t Extent>
requires detail::RawElement<std::remove_cv_t<A>>
void unsafePutVector(serial::Builder& out, std::span<A, Extent> s) {
  const std::span<const std::byte> memory = std::as_bytes(s);
  out.expect(detail::kCountSize + memory.size());
  detail::putCount(out, s.size());
  out.putBytes(memory);
}

/// Writes the elements of `v` in the raw format, copied as for a span of them.
template <class A, class Allocator>
requires detail::RawElement<A>
void unsafePutVector(serial::Builder& out, const std::vector<A, Allocator>& v) {
  unsafePutVector(out, std::span<const A>(v));
}

/// Writes the elements of `v` in the raw format as for a storable array, without a copy: the
/// vector is taken over, and a run longer than Builder::kMaxCopySize becomes an output chunk that
/// views its memory and keeps it alive.
template <class A, class Allocator>
requires detail::RawElement<A>
void unsafePutVector(serial::Builder& out, std::vector<A, Allocator>&& v) {
  if (v.size() * sizeof(A) <= serial::Builder::kMaxCopySize) {
    unsafePutVector(out, std::span<const A>(v));
    return;
  }
  // A moved vector keeps its elements where they are.
  const std::size_t n = v.size();
  const std::span<const std::byte> memory = std::as_bytes(std::span<const A>(v));
  detail::putRaw(out, n, serial::Bytes(retain::Keeper(std::move(v)), memory.data(), memory.size()));
}

/// Reader action for the raw format. The decoded array views its bytes in the input (joined into
/// one block first when they span chunks, copied when they are not aligned for A) and keeps that
/// block alive. A negative count fails with getBytes' failure, "Failed reading: getBytes:
/// negative length requested"; a byte length beyond the signed 64-bit range fails with "Failed
/// reading: unsafeGetVector: N elements of S bytes exceed the signed 64-bit byte range", and a
/// count above the limit of serial::withCountLimit fails as any array's does.
template <vec::Storable A>
detail::UnsafeVectorReader<A> unsafeGetVector() {
  return {};
}

}  // namespace arraywire
