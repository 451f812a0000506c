// Calls on a type without a codec: the first error names the part at fault
// (the element, not the vector) and says how to give it a codec; the
// Serialize concept tells the same without a call. CASE picks the call.
#include <arraywire/serialize.hpp>
#include <serial/codec.hpp>
#include <serial/decode.hpp>
#include <serial/fields.hpp>

#include <cstdint>
#include <utility>
#include <vector>

struct Reading {
  std::int32_t sensor;
  double value;
};

class Percent {
 public:
  explicit Percent(std::uint8_t value) : value_(value) {}
  std::uint8_t value() const { return value_; }

 private:
  std::uint8_t value_;
};

#ifndef QUARTET_REJECT
template <>
struct serial::SerializeImpl<Reading> : serial::Fields<Reading> {};
#endif

#if !defined(QUARTET_REJECT) || CASE == 3
template <>
struct serial::SerializeImpl<Percent> {
  static void put(serial::Builder& out, const Percent& p) { serial::put(out, p.value()); }
#ifndef QUARTET_REJECT
  struct Reader {
    using value_type = Percent;
    serial::Task<Percent> read(serial::Input& in) const {
      co_return Percent(co_await serial::read(in, serial::get<std::uint8_t>()));
    }
  };
  static Reader get() { return {}; }
#endif
};
#endif

#ifdef QUARTET_REJECT
static_assert(!serial::Serialize<std::vector<Reading>> && !serial::Serialize<Percent>);
#else
static_assert(serial::Serialize<std::vector<Reading>> && serial::Serialize<Percent>);
#endif

int main() {
  serial::Builder out;
#if CASE == 0
  serial::put(out, std::vector<Reading>{{1, 2.5}});
#elif CASE == 1
  (void)serial::decode<std::vector<Reading>>(serial::Bytes());
#elif CASE == 2
  (void)serial::get<std::pair<std::int32_t, Percent>>();
#elif CASE == 3
  (void)serial::encode(Percent(5));
#endif
}
