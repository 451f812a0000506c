// A standard type whose codec's header is left out: the first error names
// the header, and the record and the field's position where the type stands
// in a field. CASE picks the type.
#include <serial/codec.hpp>
#include <serial/fields.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <variant>
#include <vector>

#ifndef QUARTET_REJECT
#include <arraywire/containers.hpp>
#include <arraywire/serialize.hpp>
#include <serial/array.hpp>
#include <serial/duration.hpp>
#include <serial/enum.hpp>
#include <serial/optional.hpp>
#include <serial/tuple.hpp>
#include <serial/variant.hpp>
#endif

enum class Unit : std::uint8_t { metre };

#if CASE == 10
struct Sample {
  std::int32_t sensor;
  std::optional<double> value;
};
template <>
struct serial::SerializeImpl<Sample> : serial::Fields<Sample> {};
#else
struct Sample {};
#endif

using Cases = std::tuple<std::optional<std::int32_t>, std::vector<std::int32_t>, std::string,
                         std::map<std::int32_t, std::int32_t>, std::unordered_set<std::int32_t>,
                         std::variant<std::int32_t, double>, std::tuple<std::int32_t>,
                         std::array<std::int32_t, 2>, std::chrono::milliseconds, Unit, Sample>;

int main() {
  serial::Builder out;
  serial::put(out, std::tuple_element_t<CASE, Cases>{});
}
