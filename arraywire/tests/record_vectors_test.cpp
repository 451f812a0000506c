// Vectors of records of one field width are read by the library's compiled
// reader: it must be taken, and give what the array reader compiled here
// gives, value, rest and failure alike, whole and in chunks of any size.
#include <arraywire/std_sequences.hpp>
#include <serial/array.hpp>
#include <serial/fields.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "chunking.hpp"

namespace {

// Two four-byte fields, so an element takes eight bytes after the eight-byte count. The defaulted
// equality is what lets whole vectors be compared in the checks below.
struct Point {
  std::int32_t x;
  std::int32_t y;
  friend bool operator==(const Point&, const Point&) = default;
};
// Six bytes: runs of it never fill a conversion buffer exactly.
struct Rgb {
  std::uint16_t r;
  std::uint16_t g;
  std::uint16_t b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
// The narrowest case, with one byte per element, so no cut can fall inside an element.
struct Flags {
  std::uint8_t bits;
  friend bool operator==(const Flags&, const Flags&) = default;
};
// A vector of them read inside another reader: by the array reader.
struct Path {
  std::vector<Point> points;
  std::uint8_t closed;
  friend bool operator==(const Path&, const Path&) = default;
};
// Mixed widths: read by the array reader, not the compiled one.
struct Tagged {
  // Four, two and two bytes add up to the same eight as Point, so only the differing field widths
  // can keep this type off the compiled path.
  std::int32_t value;
  std::int16_t tag;
  std::int16_t spare;
};

}  // namespace

// A specialization has to be declared in a namespace that encloses serial, so the unnamed
// namespace is closed for these and reopened after them. They must also come before the first use
// that would instantiate the primary template for these types.
template <>
struct serial::SerializeImpl<Point> : serial::Fields<Point> {};
template <>
struct serial::SerializeImpl<Rgb> : serial::Fields<Rgb> {};
template <>
struct serial::SerializeImpl<Flags> : serial::Fields<Flags> {};
template <>
struct serial::SerializeImpl<Tagged> : serial::Fields<Tagged> {};
template <>
struct serial::SerializeImpl<Path> : serial::Fields<Path> {};

namespace {

using namespace arraywire_test;

// Starts a read on its first piece of input. Hiding the reader behind one signature lets
// runChunkedFrom drive both readers over identical cuts.
template <class V>
using Start = std::function<serial::Result<V>(serial::Bytes)>;

template <class V>
void expectSameOutcome(const serial::Result<V>& compiled, const serial::Result<V>& inlined,
                       const std::string& where) {
  // The alternatives must match before std::get is used on the compiled result, which would throw
  // on a different one. ASSERT_EQ returns from this helper only, so the caller goes on to its next
  // comparison. Two Partial results agree by index alone, as neither branch below applies to them.
  ASSERT_EQ(compiled.index(), inlined.index()) << where;
  if (const auto* done = std::get_if<serial::Done<V>>(&inlined)) {
    const auto& got = std::get<serial::Done<V>>(compiled);
    EXPECT_EQ(got.value, done->value) << where;
    EXPECT_EQ(got.rest, done->rest) << where;
  } else if (const auto* fail = std::get_if<serial::Fail>(&inlined)) {
    const auto& got = std::get<serial::Fail>(compiled);
    EXPECT_EQ(got, *fail) << where;
    // Offset and path are compared separately, so the check on them does not depend on what Fail's
    // own equality covers.
    EXPECT_EQ(got.offset, fail->offset) << where;
    EXPECT_EQ(got.path, fail->path) << where;
  }
}

// Reads `input` through the compiled reader and the inline one, whole
// (runGet and runGetPartial) and cut at `cutsList`, and compares.
template <class V>
void expectCompiledAgrees(const serial::Bytes& input,
                          const std::vector<std::vector<std::size_t>>& cutsList) {
  using R = decltype(serial::get<V>());
  // Without this the test could still pass after the compiled reader stopped being chosen, since
  // both sides would then run the same array reader.
  static_assert(serial::detail::CompiledRead<R>);
  const Start<V> compiled = [](serial::Bytes b) {
    return serial::runGetPartial(serial::get<V>(), std::move(b));
  };
  // Calling Machine directly goes around the choice that runGetPartial makes, which gives the
  // reference outcome.
  const Start<V> inlined = [](serial::Bytes b) {
    return serial::Machine<V, R>::run(serial::get<V>(), std::move(b));
  };
  // runGet treats its input as complete, so short input is a failure and not a Partial. Its
  // counterpart is therefore the inline reader driven to the end with no cuts, while the next
  // comparison looks at the first step alone.
  expectSameOutcome(serial::runGet(serial::get<V>(), input), runChunkedFrom(inlined, input, {}),
                    "runGet");
  expectSameOutcome(compiled(input), inlined(input), "runGetPartial");
  for (const auto& cuts : cutsList) {
    std::string where = "cut at";
    for (std::size_t cut : cuts) where += " " + std::to_string(cut);
    expectSameOutcome(runChunkedFrom(compiled, input, cuts), runChunkedFrom(inlined, input, cuts),
                      where);
  }
}

// Every single cut, and every pair of cuts around each element boundary.
std::vector<std::vector<std::size_t>> everyCut(std::size_t size, std::size_t width) {
  std::vector<std::vector<std::size_t>> all;
  // Cuts at 0 and at size are included on purpose: they make the first or the last piece empty.
  for (std::size_t cut = 0; cut <= size; ++cut) all.push_back({cut});
  // Elements start at 8, after the count. With size 26 and width 6 the pairs are {9, 13}, {15, 19}
  // and {21, 25}, each spreading one element over three pieces: its first byte, its middle four
  // and its last. An element cut short by the end of the input gets no pair.
  for (std::size_t at = 8; at + width <= size; at += width) {
    all.push_back({at + 1, at + width - 1});
  }
  return all;
}

// Through the compiled put, checked against the inline one.
template <class T>
serial::Bytes encodeVector(const std::vector<T>& v) {
  static_assert(serial::detail::CompiledPut<std::vector<T>>);
  const serial::Bytes bytes = build([&](serial::Builder& out) { serial::put(out, v); });
  // Calling SerializeImpl's put directly produces the reference bytes, so a read test does not
  // start from a wrong encoding unnoticed.
  EXPECT_EQ(bytes, build([&](serial::Builder& out) {
              serial::SerializeImpl<std::vector<T>>::put(out, v);
            }));
  return bytes;
}

template <class T, class Make>
std::vector<T> made(std::size_t n, Make make) {
  std::vector<T> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(make(i));
  return v;
}

TEST(RecordVectors, ReadLikeTheArrayReaderWholeAndInChunks) {
  const auto points = made<Point>(5, [](std::size_t i) {
    return Point{-static_cast<std::int32_t>(i), 7};
  });
  // The two bytes of 0x0102 differ, so swapping them would change the value, which 0xffff alone
  // could not show.
  const auto rgbs = made<Rgb>(3, [](std::size_t i) {
    return Rgb{static_cast<std::uint16_t>(i), 0xffff, 0x0102};
  });
  const auto flags =
      made<Flags>(4, [](std::size_t i) { return Flags{static_cast<std::uint8_t>(i)}; });
  const std::vector<std::array<std::int64_t, 2>> pairs = {{-1, 2}, {3, -4}};
  // The sizes are written out by hand and must follow the element counts above: 8 + 5 * 8 = 48
  // here, then 8 + 3 * 6 = 26, 8 + 4 = 12 and 8 + 2 * 16 = 40. An empty vector is just its 8-byte
  // count.
  expectCompiledAgrees<std::vector<Point>>(encodeVector(points), everyCut(48, 8));
  expectCompiledAgrees<std::vector<Rgb>>(encodeVector(rgbs), everyCut(26, 6));
  expectCompiledAgrees<std::vector<Flags>>(encodeVector(flags), everyCut(12, 1));
  expectCompiledAgrees<std::vector<std::array<std::int64_t, 2>>>(encodeVector(pairs),
                                                                 everyCut(40, 16));
  expectCompiledAgrees<std::vector<Point>>(encodeVector(std::vector<Point>{}), everyCut(8, 8));
}

// More elements than one conversion buffer holds, in pieces that split
// elements and buffers anywhere.
TEST(RecordVectors, LargeVectorsAcrossBuffersAndPieces) {
  const auto rgbs = made<Rgb>(5000, [](std::size_t i) {
    return Rgb{static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i * 3),
               static_cast<std::uint16_t>(~i)};
  });
  const serial::Bytes bytes = encodeVector(rgbs);
  // The input is 30008 bytes. A cut at 4097 is 4089 bytes into the elements, or 681 whole ones and
  // 3 bytes, so it splits a field. In the second list, 8 separates the count from the elements and
  // 4104, 4105 leave a piece of a single byte.
  std::vector<std::vector<std::size_t>> cuts = {{4097}, {8, 4104, 4105, 20001}};
  // Pieces of 7 bytes split the count itself and then drift by one byte against the six-byte
  // elements, so the cuts reach every position within an element.
  for (std::size_t step : {std::size_t{7}, std::size_t{4096}, std::size_t{4099}}) {
    std::vector<std::size_t> every;
    for (std::size_t at = step; at < bytes.size(); at += step) every.push_back(at);
    cuts.push_back(every);
  }
  expectCompiledAgrees<std::vector<Rgb>>(bytes, cuts);
  // Agreement between the readers would not reveal an error they share, so the values are also
  // checked against the source.
  EXPECT_EQ(doneOf(serial::runGet(serial::get<std::vector<Rgb>>(), bytes)).value, rgbs);
}

TEST(RecordVectors, FailuresAndLeftoversLikeTheArrayReader) {
  const auto points = made<Point>(3, [](std::size_t i) {
    return Point{static_cast<std::int32_t>(i), 1};
  });
  const serial::Bytes whole = encodeVector(points);
  // Truncated inside the elements, the count and every element.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const serial::Bytes cut = serial::Bytes::copy(whole.span().first(size));
    expectCompiledAgrees<std::vector<Point>>(cut, everyCut(size, 8));
  }
  // A count no input holds, a negative one, and bytes after the value.
  const serial::Bytes bomb = bytesOf({0x0f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 1, 2, 3});
  // The count is -2 in two's complement, followed by one byte that belongs to no element.
  const serial::Bytes negative = bytesOf({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 9});
  const serial::Bytes extra = build([&](serial::Builder& out) {
    serial::put(out, points);
    serial::put(out, std::int16_t{-2});
  });
  // The count is 2^60 - 1, which at 8 bytes each comes to 2^63 - 8 bytes, while only three bytes
  // follow it.
  expectCompiledAgrees<std::vector<Point>>(bomb, everyCut(bomb.size(), 8));
  expectCompiledAgrees<std::vector<Point>>(negative, everyCut(negative.size(), 8));
  expectCompiledAgrees<std::vector<Point>>(extra, everyCut(extra.size(), 8));
  const auto fail = failureOf(serial::runGet(serial::get<std::vector<Point>>(),
                                             serial::Bytes::copy(whole.span().first(30))));
  // Of the 30 bytes, 8 are the count and 16 the first two points. The third starts at 24 and lacks
  // two bytes, and the failure is placed at its start, not where the input ends.
  EXPECT_EQ(fail.offset, 24u);
}

// Wrapped or nested, the vector is read by the array reader, whole and in
// chunks, and a count limit or a label reaches it.
TEST(RecordVectors, WrappedOrNestedReadByTheArrayReader) {
  // The empty vector sits between filled ones, and a closed byte follows the points, so taking too
  // many or too few bytes for one path would upset those after it.
  const std::vector<Path> paths = {{{{1, -2}, {3, 4}}, 1}, {{}, 0}, {{{5, 6}}, 1}};
  const serial::Bytes bytes = build([&](serial::Builder& out) { serial::put(out, paths); });
  const Start<std::vector<Path>> start = [](serial::Bytes b) {
    return serial::runGetPartial(serial::get<std::vector<Path>>(), std::move(b));
  };
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    EXPECT_EQ(doneOf(runChunkedFrom(start, bytes, {cut})).value, paths) << "cut at " << cut;
  }
  const std::vector<std::vector<Point>> nested = {{{7, 8}}, {}, {{-1, -1}, {0, 9}}};
  EXPECT_EQ(doneOf(serial::runGet(serial::get<std::vector<std::vector<Point>>>(),
                                  build([&](serial::Builder& out) { serial::put(out, nested); })))
                .value,
            nested);
  const auto limited = [](serial::Bytes b) {
    return serial::runGetPartial(
        serial::label("points", serial::withCountLimit(1, serial::get<std::vector<Point>>())),
        std::move(b));
  };
  const serial::Bytes two = encodeVector(std::vector<Point>{{1, 2}, {3, 4}});
  // The cuts fall before the count, in the middle of it and just after it, so the limit is checked
  // both on a count that arrives whole and on one pieced together.
  for (std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{8}}) {
    const auto fail = failureOf(runChunkedFrom(limited, two, {cut}));
    EXPECT_EQ(fail,
              (serial::Fail{"Failed reading: element count 2 exceeds the limit of 1", {"points"}}))
        << "cut at " << cut;
    // The failure points at the start of the count, not at the elements after it.
    EXPECT_EQ(fail.offset, 0u) << "cut at " << cut;
  }
  // The limit is inclusive: two elements pass a limit of 2.
  EXPECT_EQ(
      doneOf(serial::runGet(serial::withCountLimit(2, serial::get<std::vector<Point>>()), two))
          .value.size(),
      2u);
}

TEST(RecordVectors, OnlyOneFieldWidthTakesTheCompiledReader) {
  static_assert(serial::detail::CompiledPut<std::vector<Point>>);
  static_assert(!serial::detail::CompiledPut<std::vector<Tagged>>);
  static_assert(!serial::detail::CompiledRead<decltype(serial::label(
                    "points", serial::get<std::vector<Point>>()))>);
  const std::vector<Tagged> tagged = {{1, 2, 3}, {-4, -5, -6}};
  const serial::Bytes bytes = build([&](serial::Builder& out) { serial::put(out, tagged); });
  const auto back = doneOf(serial::runGet(serial::get<std::vector<Tagged>>(), bytes));
  // Stops the test before the indexing below if the size is wrong. The second element's values
  // come out right only if the first took exactly its eight bytes.
  ASSERT_EQ(back.value.size(), 2u);
  EXPECT_EQ(back.value[1].value, -4);
  EXPECT_EQ(back.value[1].spare, -6);
}

}  // namespace
