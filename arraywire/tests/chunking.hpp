// Test helpers: encoding to bytes and decoding from chunks of chosen sizes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <serial/serial.hpp>
#include <vec/vec.hpp>

// Readable failure output for the array kinds.
namespace vec::detail {
template <class V>
void printElements(const V& v, std::ostream* os) {
  *os << "[";
  for (std::size_t i = 0; i < v.basicLength(); ++i) {
    *os << (i == 0 ? "" : ", ") << ::testing::PrintToString(v.basicUnsafeIndexM(i));
  }
  *os << "]";
}
}  // namespace vec::detail
namespace vec::boxed {
template <class A>
void PrintTo(const Vector<A>& v, std::ostream* os) {
  vec::detail::printElements(v, os);
}
}  // namespace vec::boxed
namespace vec::unboxed {
template <class A>
void PrintTo(const Vector<A>& v, std::ostream* os) {
  vec::detail::printElements(v, os);
}
}  // namespace vec::unboxed
namespace vec::storable {
template <class A>
void PrintTo(const Vector<A>& v, std::ostream* os) {
  vec::detail::printElements(v, os);
}
}  // namespace vec::storable
namespace vec::primitive {
template <class A>
void PrintTo(const Vector<A>& v, std::ostream* os) {
  vec::detail::printElements(v, os);
}
}  // namespace vec::primitive
namespace serial {
inline void PrintTo(const Fail& f, std::ostream* os) {
  *os << "Fail{\"" << f.message << "\", " << ::testing::PrintToString(f.context);
  if (!f.path.empty()) *os << ", in " << f.path;
  *os << "}";
}
}  // namespace serial

namespace arraywire_test {

inline serial::Bytes bytesOf(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return serial::Bytes::copy(out);
}

inline std::vector<int> toInts(const serial::Bytes& bytes) {
  std::vector<int> out;
  for (std::byte b : bytes.span()) out.push_back(std::to_integer<int>(b));
  return out;
}

template <class F>
serial::Bytes build(F&& write) {
  serial::Builder out;
  write(out);
  return out.toBytes();
}

// Runs the read `start` begins over `input` cut at the given offsets
// (ascending), then ends the input. Each piece is its own block, so no read
// can run past its piece.
template <class Start>
auto runChunkedFrom(const Start& start, const serial::Bytes& input,
                    const std::vector<std::size_t>& cuts) {
  std::vector<serial::Bytes> pieces;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    pieces.push_back(serial::Bytes::copy(input.span().subspan(from, cut - from)));
    from = cut;
  }
  pieces.push_back(serial::Bytes::copy(input.span().subspan(from)));
  auto result = start(pieces.front());
  using Suspended = std::variant_alternative_t<1, decltype(result)>;  // a Partial
  for (std::size_t i = 1; i <= pieces.size(); ++i) {
    auto* partial = std::get_if<Suspended>(&result);
    if (partial == nullptr) break;
    result = std::move(*partial).feed(i < pieces.size() ? pieces[i] : serial::Bytes());
  }
  return result;
}

// Runs `reader` over `input` cut at the given offsets (ascending), then ends
// the input.
template <class R>
serial::Result<typename R::value_type> runChunked(const R& reader, const serial::Bytes& input,
                                                  const std::vector<std::size_t>& cuts) {
  return runChunkedFrom(
      [&reader](serial::Bytes first) { return serial::runGetPartial(reader, std::move(first)); },
      input, cuts);
}

// The failure of a finished read; fails the test if it did not fail.
template <class T>
serial::Fail failureOf(const serial::Result<T>& result) {
  if (const auto* fail = std::get_if<serial::Fail>(&result)) return *fail;
  ADD_FAILURE() << "expected the read to fail";
  return {};
}

// The value of a finished read; fails the test if it did not succeed.
template <class T>
serial::Done<T> doneOf(const serial::Result<T>& result) {
  if (const auto* done = std::get_if<serial::Done<T>>(&result)) return *done;
  if (const auto* fail = std::get_if<serial::Fail>(&result)) {
    ADD_FAILURE() << "read failed: " << fail->message;
  } else {
    ADD_FAILURE() << "read still waits for input";
  }
  return {T{}, {}};
}

// The message of the std::length_error that `run` throws, or "no error".
template <class F>
std::string lengthErrorOf(F&& run) {
  try {
    run();
  } catch (const std::length_error& e) {
    return e.what();
  }
  return "no error";
}

inline const serial::Fail kTooFewBytes{"too few bytes", {"demandInput"}};

}  // namespace arraywire_test
