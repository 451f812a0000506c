// serial/bytes.hpp: Bytes, an immutable, shared run of bytes.
//
// Chunks of builder output and of reader input are Bytes. A slice shares the
// block it was cut from, so handing out a part of a chunk never copies it and
// the block lives as long as any slice of it. A block may also be a read-only
// mapping of a file (mapFile, serial/map_file.hpp), unmapped when the last
// slice of it goes.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include <retain/shared.hpp>

namespace serial {

namespace detail {
// Complete only where <serial/map_file.hpp> is included: a call of
// Bytes::mapFile without it fails to compile, naming this type.
template <class Path>
struct MapFileNeedsSerialMapFileHpp;

using ByteSpan = std::span<const std::byte>;
}  // namespace detail

/// A view of immutable bytes that keeps its block alive through shared ownership. Copies and
/// slices share the block; none of them changes it.
class Bytes {
 public:
  /// No bytes.
  Bytes() = default;

  /// Views `size` bytes at `data`, kept alive by `owner`: anything that holds the memory, made a
  /// retain::Keeper. The bytes must not change while any view of them lives.
  Bytes(retain::Keeper owner, const std::byte* data, std::size_t size)
      : owner_(std::move(owner)), data_(data), size_(size) {}

  /// A new block holding a copy of `bytes`; none for no bytes.
  static Bytes copy(std::span<const std::byte> bytes);
  /// A new block holding a copy of the bytes of `text`.
  static Bytes copy(std::string_view text);

  /// The contents of the regular file at `path` (anything a std::filesystem::path is made from),
  /// mapped read-only without a copy: pages are read from the page cache as they are first
  /// touched. The file must not be truncated or changed while any slice lives. An empty file gives
  /// empty Bytes. Throws std::filesystem::filesystem_error, naming the path and the cause, when
  /// the file cannot be opened or mapped. Needs serial/map_file.hpp, which callers include, so
  /// that `<filesystem>` is left to the code that reads files; without it the call does not
  /// compile, naming MapFileNeedsSerialMapFileHpp.
  template <class Path>
  static Bytes mapFile(const Path& path) {
    return detail::MapFileNeedsSerialMapFileHpp<Path>::map(path);
  }

  /// The first byte; nullptr or any address when there are none.
  const std::byte* data() const noexcept { return data_; }
  /// The number of bytes.
  std::size_t size() const noexcept { return size_; }
  /// Whether there are no bytes.
  bool empty() const noexcept { return size_ == 0; }
  /// The bytes as a span.
  // A template only so that the span's constructor, whose iterator concepts
  // take a unit milliseconds to check, is compiled by the units that call it.
  template <std::same_as<detail::ByteSpan> Span = detail::ByteSpan>
  Span span() const noexcept {
    return Span(data_, size_);
  }
  /// Whoever keeps the bytes alive.
  const retain::Keeper& owner() const noexcept { return owner_; }
  /// Hands the ownership over to the caller, leaving this view without owner: the bytes then live
  /// as long as the Keeper returned (or another view) does.
  retain::Keeper releaseOwner() && noexcept { return std::move(owner_); }

  /// The `count` bytes from `offset` on, sharing this block. Precondition: offset + count <=
  /// size().
  Bytes slice(std::size_t offset, std::size_t count) const {
    return Bytes(owner_, data_ + offset, count);
  }

  /// Whether the two hold the same bytes, wherever they lie.
  friend bool operator==(const Bytes& a, const Bytes& b) noexcept {
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
  }

 private:
  retain::Keeper owner_;
  const std::byte* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace serial
