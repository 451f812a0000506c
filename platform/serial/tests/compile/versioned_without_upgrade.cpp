// An older layout needs an upgrade to the next version.
#include <serial/versioned.hpp>

#include <cstdint>

struct SampleV1 {
  std::int32_t a;
};

struct Sample {
  std::int32_t a;
  std::int32_t b;
};

#ifndef QUARTET_REJECT
Sample upgrade(SampleV1 old) { return {old.a, 0}; }
#endif

template <>
struct serial::SerializeImpl<Sample> : serial::Versioned<Sample, SampleV1> {};

int main() { return serial::SerializeImpl<Sample>::get().minSize == 4 ? 0 : 1; }
