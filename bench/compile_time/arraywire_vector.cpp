// Encodes and decodes one std::vector<std::int32_t> with arraywire, written
// as the README shows: the translation unit whose compile time measure.py
// compares with cereal's.
#include <arraywire/std_sequences.hpp>
#include <serial/serial.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

serial::Bytes encode(const std::vector<std::int32_t>& values) { return serial::encode(values); }

std::optional<std::vector<std::int32_t>> decode(const serial::Bytes& bytes) {
  auto result = serial::runGet(serial::get<std::vector<std::int32_t>>(), bytes);
  auto* done = std::get_if<serial::Done<std::vector<std::int32_t>>>(&result);
  if (done == nullptr) return std::nullopt;
  return std::move(done->value);
}
