// A growable record is read into a value-initialised one: no const fields.
#include <serial/growable.hpp>

#include <cstdint>

struct Sample {
#ifdef QUARTET_REJECT
  const std::int32_t id = 0;
#else
  std::int32_t id = 0;
#endif
  std::int32_t value;
};

template <>
struct serial::SerializeImpl<Sample> : serial::Growable<Sample> {};

int main() { return serial::SerializeImpl<Sample>::get().minSize == 8 ? 0 : 1; }
