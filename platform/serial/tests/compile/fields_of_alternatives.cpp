// A type whose representation has alternatives is not a record of fields.
#include <serial/fields.hpp>

#include <cstdint>
#include <variant>

struct Shape {
#ifdef QUARTET_REJECT
  std::variant<std::int32_t, double> size;
#else
  std::int32_t size;
#endif
};

// Deriving the variant itself, not the record holding it.
#ifdef QUARTET_REJECT
template <>
struct serial::SerializeImpl<std::variant<std::int32_t, double>>
    : serial::Fields<std::variant<std::int32_t, double>> {};
#else
template <>
struct serial::SerializeImpl<Shape> : serial::Fields<Shape> {};
#endif

int main() {}
