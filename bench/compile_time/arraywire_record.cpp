// Derives the codec of one two-field record with arraywire, in the one line
// the README shows, and encodes and decodes a std::vector of it: the unit
// measure.py compares with cereal_record.cpp.
#include <arraywire/std_sequences.hpp>
#include <serial/fields.hpp>
#include <serial/serial.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

struct Point {
  std::int32_t x;
  std::int32_t y;
};
template <>
struct serial::SerializeImpl<Point> : serial::Fields<Point> {};

serial::Bytes encode(const std::vector<Point>& points) { return serial::encode(points); }

std::optional<std::vector<Point>> decode(const serial::Bytes& bytes) {
  auto result = serial::runGet(serial::get<std::vector<Point>>(), bytes);
  auto* done = std::get_if<serial::Done<std::vector<Point>>>(&result);
  if (done == nullptr) return std::nullopt;
  return std::move(done->value);
}
