// arraywire: a std::vector<double> saved to a file and loaded back, through
// a stream and through a mapping of the file; a damaged file and an
// untrusted one, read with a cap on the count.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <span>
#include <variant>
#include <vector>

#include <arraywire/serialize.hpp>
#include <arraywire/unsafe_serialize.hpp>
#include <serial/map_file.hpp>
#include <serial/serial.hpp>
#include <vec/vec.hpp>

namespace {

namespace fs = std::filesystem;
using Values = std::vector<double>;
using RawValues = vec::storable::Vector<double>;

void save(const fs::path& file, const serial::Builder& out) {
  std::ofstream os(file, std::ios::binary);
  serial::writeTo(os, out);  // throws std::ios_base::failure if the disk is full
}

template <class T>
bool report(const char* what, const serial::Result<T>& result) {
  std::cout << what << ": ";
  if (const auto* fail = std::get_if<serial::Fail>(&result)) {
    std::cout << "failed: " << *fail << "\n";
    return false;
  }
  std::cout << "loaded " << std::get<serial::Done<T>>(result).value.size() << " values\n";
  return true;
}

}  // namespace

int main() {
  const fs::path file = "arraywire_files.bin";
  const fs::path rawFile = "arraywire_files.raw";

  Values values(1'000'000);
  std::iota(values.begin(), values.end(), 0.5);

  // Saved in the array format: the count, then each value big-endian.
  serial::Builder out;
  serial::put(out, values);
  save(file, out);

  // Loaded through a stream, 64 KiB at a time.
  std::ifstream in(file, std::ios::binary);
  const auto loaded = serial::readFrom(in, serial::get<Values>());
  const bool sameValues =
      report("stream", loaded) && std::get<serial::Done<Values>>(loaded).value == values;

  // The raw format keeps the values' memory as it is; read back from a
  // mapping of the file, the array is the mapped bytes themselves.
  serial::Builder rawOut;
  arraywire::unsafePutVector(rawOut, RawValues(values));
  save(rawFile, rawOut);
  const auto mapped =
      serial::runGet(arraywire::unsafeGetVector<double>(), serial::Bytes::mapFile(rawFile));
  bool sameRaw = false;
  if (report("mapped", mapped)) {
    const std::span<const double> view = std::get<serial::Done<RawValues>>(mapped).value;
    sameRaw = std::equal(view.begin(), view.end(), values.begin(), values.end());
    std::cout << "  no copy: the sum of the mapped values is "
              << std::accumulate(view.begin(), view.end(), 0.0) << "\n";
  }

  // A file cut short fails where its input ran out.
  fs::resize_file(file, 8 + 8 * 1000 + 3);
  std::ifstream cut(file, std::ios::binary);
  const bool cutFails = !report("cut short", serial::readFrom(cut, serial::get<Values>()));

  // Input from outside: a count above the caller's limit fails at once,
  // before anything is allocated for it.
  std::ifstream untrusted(rawFile, std::ios::binary);
  const bool capped =
      !report("at most 1000 values",
              serial::readFrom(untrusted, serial::withCountLimit(1000, serial::get<Values>())));

  fs::remove(file);
  fs::remove(rawFile);
  return sameValues && sameRaw && cutFails && capped ? 0 : 1;
}
