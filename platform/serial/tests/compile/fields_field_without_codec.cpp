// A field whose type has no codec: the rejection names the record, the
// field's position and its type.
#include <serial/fields.hpp>

#include <cstdint>

struct Celsius {
  double degrees;
};

#ifndef QUARTET_REJECT
template <>
struct serial::SerializeImpl<Celsius> : serial::Fields<Celsius> {};
#endif

struct Sample {
  std::int32_t sensor;
  Celsius temperature;
};

template <>
struct serial::SerializeImpl<Sample> : serial::Fields<Sample> {};

int main() { (void)serial::encode(Sample{1, {20.5}}); }
