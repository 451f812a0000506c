// Benchmark fixture: a record of a string, an optional, a vector and a map,
// derived with serial::Fields, beside a hand-written encoder and decoder of
// the same bytes, as a careful engineer would write them for this one type:
// straight-line code over a pointer, a bounds check before every read, the
// result vector reserved from the count once the input shows it can hold
// that many records, each record filled in place.
#pragma once

#include <arraywire/containers.hpp>
#include <arraywire/serialize.hpp>
#include <serial/fields.hpp>
#include <serial/optional.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace arraywire_bench {

struct Sample {
  std::string name;
  std::optional<double> v;
  std::vector<std::int32_t> xs;
  std::map<std::string, std::int32_t> tags;
  bool operator==(const Sample&) const = default;
};

}  // namespace arraywire_bench

template <>
struct serial::SerializeImpl<arraywire_bench::Sample> : serial::Fields<arraywire_bench::Sample> {};

namespace arraywire_bench {

inline constexpr std::size_t kSamples = 10'000;

// Names of 13 bytes (held in the string itself), every third value empty,
// 4 to 12 numbers, three tags.
inline std::vector<Sample> samples(std::size_t n = kSamples) {
  std::vector<Sample> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    Sample& s = out[i];
    s.name = "station-" + std::to_string(10000 + i);
    if (i % 3 != 0) s.v = static_cast<double>(i) * 0.25;
    s.xs.resize(4 + i % 9);
    for (std::size_t j = 0; j < s.xs.size(); ++j) s.xs[j] = static_cast<std::int32_t>(i * 31 + j);
    s.tags = {{"rank", static_cast<std::int32_t>(i % 7)},
              {"site", static_cast<std::int32_t>(i % 101)},
              {"unit", static_cast<std::int32_t>(i)}};
  }
  return out;
}

namespace hand {

// The fewest bytes a record takes: three counts and the optional's tag.
inline constexpr std::size_t kMinRecord = 8 + 1 + 8 + 8;

class Writer {
 public:
  std::vector<std::byte> bytes;

  std::byte* room(std::size_t n) {
    if (bytes.capacity() - used_ < n) bytes.reserve(2 * bytes.capacity() + n);
    bytes.resize(used_ + n);
    std::byte* at = bytes.data() + used_;
    used_ += n;
    return at;
  }
  void u64(std::uint64_t x) {
    x = __builtin_bswap64(x);
    std::memcpy(room(8), &x, 8);
  }
  void u32(std::uint32_t x) {
    x = __builtin_bswap32(x);
    std::memcpy(room(4), &x, 4);
  }
  void str(const std::string& s) {
    u64(s.size());
    std::memcpy(room(s.size()), s.data(), s.size());
  }

 private:
  std::size_t used_ = 0;
};

inline std::vector<std::byte> encode(const std::vector<Sample>& samples) {
  Writer w;
  w.u64(samples.size());
  for (const Sample& s : samples) {
    w.str(s.name);
    *w.room(1) = std::byte{s.v ? std::uint8_t{1} : std::uint8_t{0}};
    if (s.v) w.u64(std::bit_cast<std::uint64_t>(*s.v));
    w.u64(s.xs.size());
    std::byte* p = w.room(4 * s.xs.size());
    for (std::size_t j = 0; j < s.xs.size(); ++j) {
      const std::uint32_t x = __builtin_bswap32(static_cast<std::uint32_t>(s.xs[j]));
      std::memcpy(p + 4 * j, &x, 4);
    }
    w.u64(s.tags.size());
    for (const auto& [key, value] : s.tags) {
      w.str(key);
      w.u32(static_cast<std::uint32_t>(value));
    }
  }
  return std::move(w.bytes);
}

class Reader {
 public:
  Reader(const std::byte* p, std::size_t n) : p_(p), end_(p + n) {}

  void need(std::size_t n) const {
    if (static_cast<std::size_t>(end_ - p_) < n) throw std::runtime_error("truncated");
  }
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
  std::uint64_t u64() {
    need(8);
    std::uint64_t x;
    std::memcpy(&x, p_, 8);
    p_ += 8;
    return __builtin_bswap64(x);
  }
  std::uint32_t u32() {
    need(4);
    std::uint32_t x;
    std::memcpy(&x, p_, 4);
    p_ += 4;
    return __builtin_bswap32(x);
  }
  std::uint8_t u8() {
    need(1);
    return std::to_integer<std::uint8_t>(*p_++);
  }
  // A count, refused when negative or beyond what the input could hold.
  std::size_t count(std::size_t width) {
    const std::uint64_t n = u64();
    if (n > INT64_MAX || (width > 0 && n > left() / width)) throw std::runtime_error("bad count");
    return static_cast<std::size_t>(n);
  }
  void str(std::string& s) {
    const std::size_t n = count(1);
    s.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
  }
  const std::byte* take(std::size_t n) {
    need(n);
    const std::byte* at = p_;
    p_ += n;
    return at;
  }

 private:
  const std::byte* p_;
  const std::byte* end_;
};

inline std::vector<Sample> decode(const std::byte* p, std::size_t size) {
  Reader r(p, size);
  const std::size_t n = r.count(kMinRecord);
  std::vector<Sample> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    Sample& s = out.emplace_back();
    r.str(s.name);
    const std::uint8_t tag = r.u8();
    if (tag > 1) throw std::runtime_error("bad tag");
    if (tag == 1) s.v = std::bit_cast<double>(r.u64());
    const std::size_t k = r.count(4);
    const std::byte* xs = r.take(4 * k);
    s.xs.resize(k);
    for (std::size_t j = 0; j < k; ++j) {
      std::uint32_t x;
      std::memcpy(&x, xs + 4 * j, 4);
      s.xs[j] = static_cast<std::int32_t>(__builtin_bswap32(x));
    }
    const std::size_t m = r.count(12);
    for (std::size_t j = 0; j < m; ++j) {
      std::string key;
      r.str(key);
      const auto value = static_cast<std::int32_t>(r.u32());
      s.tags.emplace_hint(s.tags.end(), std::move(key), value);
      if (s.tags.size() != j + 1) throw std::runtime_error("repeated key");
    }
  }
  return out;
}

}  // namespace hand

}  // namespace arraywire_bench
