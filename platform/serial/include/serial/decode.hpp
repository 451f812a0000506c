// serial/decode.hpp: decode, one value read from the whole of its input.
//
// decode<T>(input) reads a T with T's codec, decode(reader, input) with any
// reader (serial::withCountLimit, serial::label, ...), from one complete
// input: Bytes, any other contiguous run of bytes, or a std::istream read to
// its end. Unlike runGet, which is Done with the bytes it left unread, a
// value followed by more input is a Fail, "N bytes left after the value"
// ("1 byte left ..." for one) at the offset where the value ended, with no
// context; every other failure is the reader's, as runGet returns it.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>  // also std::ranges::data and size, see serial/chunks.hpp
#include <type_traits>
#include <utility>
#include <variant>

#include <serial/bytes.hpp>
#include <serial/chunks.hpp>
#include <serial/codec.hpp>
#include <serial/reader.hpp>
#include <serial/run.hpp>
#include <serial/stream.hpp>

namespace serial {

/// What decode returns: the value, or why there is none.
template <class T>
using Decoded = std::variant<T, Fail>;

namespace detail {

template <class B>
concept ByteSized = std::same_as<B, std::byte> || std::same_as<B, char> ||
    std::same_as<B, unsigned char> || std::same_as<B, signed char>;

// A contiguous run of byte-sized elements: a std::vector<std::byte>, a
// std::string, a std::span<const std::uint8_t>, an array of bytes ...
template <class B>
concept ContiguousBytes = requires(const B& b) {
  { std::ranges::size(b) } -> std::convertible_to<std::size_t>;
  requires ByteSized<std::remove_cvref_t<decltype(*std::ranges::data(b))>>;
};

// Bytes as they are: a value read from them may share their block (a run of
// serial::getBytes, a storable array read raw). Any other bytes are copied
// into a block of their own, which such a value then keeps alive.
template <class B>
Bytes wholeBytes(B&& input) {
  if constexpr (std::same_as<std::remove_cvref_t<B>, Bytes>) {
    return std::forward<B>(input);
  } else {
    return Bytes::copy(
        std::as_bytes(std::span(std::ranges::data(input), std::ranges::size(input))));
  }
}

// The Decoded of a read that stopped at offset `end` with `left` bytes of
// input after it.
template <class T>
Decoded<T> decoded(Result<T>&& result, std::uint64_t end, std::uint64_t left) {
  if (auto* done = std::get_if<Done<T>>(&result)) {
    if (left != 0) return Decoded<T>(std::in_place_index<1>, leftOver(left, end));
    return Decoded<T>(std::in_place_index<0>, std::move(done->value));
  }
  return Decoded<T>(std::in_place_index<1>, std::get<Fail>(std::move(result)));
}

}  // namespace detail

/// The input decode reads whole: Bytes, or any contiguous run of byte-sized elements (std::byte,
/// char, unsigned char, signed char): a std::vector<std::byte>, a std::string, a
/// std::span<const std::uint8_t>, an array of bytes ...
template <class B>
concept WholeInput = std::same_as<std::remove_cvref_t<B>, Bytes> || detail::ContiguousBytes<B>;

/// Runs reader `r` on `input`, which must hold the value and nothing more. Bytes are read where
/// they lie, so a value may share their block (a run of getBytes, a storable array read raw); any
/// other input is copied into a block of its own first.
template <Reader R, WholeInput B>
Decoded<typename R::value_type> decode(R r, B&& input) {
  using T = typename R::value_type;
  Bytes bytes = detail::wholeBytes(std::forward<B>(input));
  const std::size_t size = bytes.size();
  Result<T> result = runGet(std::move(r), std::move(bytes));
  const auto* done = std::get_if<Done<T>>(&result);
  const std::size_t left = done != nullptr ? done->rest.size() : 0;
  return detail::decoded(std::move(result), size - left, left);
}

/// Runs reader `r` over the bytes of `in` up to the end of the stream, read as readFrom reads them
/// (and throwing as it throws), which must hold the value and nothing more. Bytes past the value
/// are read to the end of the stream, to be counted.
template <Reader R>
Decoded<typename R::value_type> decode(R r, std::istream& in,
                                       std::size_t chunkSize = kStreamChunkSize) {
  detail::StreamChunks next(in, chunkSize);
  Result<typename R::value_type> result = detail::runGetFrom(std::move(r), next);
  const auto* done = std::get_if<Done<typename R::value_type>>(&result);
  if (done == nullptr) return detail::decoded(std::move(result), 0, 0);
  const std::uint64_t end = next.bytesRead() - done->rest.size();
  std::uint64_t left = done->rest.size();
  for (Bytes more = next(); !more.empty(); more = next()) left += more.size();
  return detail::decoded(std::move(result), end, left);
}

/// Reads a T with its codec from `input`, which must hold the value and nothing more.
template <class T, WholeInput B>
Decoded<T> decode(B&& input) {
  return decode(get<T>(), std::forward<B>(input));
}

/// Reads a T with its codec from `in`, whose bytes up to the end of the stream must be the value
/// and nothing more.
template <class T>
Decoded<T> decode(std::istream& in, std::size_t chunkSize = kStreamChunkSize) {
  return decode(get<T>(), in, chunkSize);
}

}  // namespace serial
