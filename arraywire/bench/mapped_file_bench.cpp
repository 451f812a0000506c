// Raw decode of a file through a read-only mapping, for files of 1, 16 and
// 256 MiB: nothing is read or copied, so the cost should not grow with the
// file. BM_MapAndDecode maps the file, decodes the array and drops both;
// BM_DecodeMapped decodes from a mapping made once. Baselines in this binary:
// BM_OpenClose (the system calls any use of the file costs), BM_Memcpy1KiB
// (the design's unit for a raw decode) and BM_ReadIntoMemory (reading the
// file into memory, which a mapping saves).
#include <arraywire/unsafe_serialize.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>
#include <serial/map_file.hpp>
#include <serial/serial.hpp>
#include <testsupport/temp_dir.hpp>

namespace {

using Ints = vec::storable::Vector<std::int32_t>;

// Files holding raw int32 arrays of a given byte size, made once, removed at
// exit.
class Files {
 public:
  const std::filesystem::path& of(std::size_t bytes) {
    auto [it, added] = files_.try_emplace(bytes, dir_.path() / std::to_string(bytes));
    if (added) {
      serial::Builder out;
      arraywire::unsafePutVector(out, Ints(std::vector<std::int32_t>(bytes / 4, 7)));
      std::ofstream os(it->second, std::ios::binary);
      serial::writeTo(os, out);
    }
    return it->second;
  }

 private:
  testsupport::TempDir dir_;
  std::map<std::size_t, std::filesystem::path> files_;
};

Files& files() {
  static Files instance;
  return instance;
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1 << 20)->Arg(16 << 20)->Arg(256 << 20); }

std::size_t decodedLength(const serial::Bytes& input) {
  auto result = serial::runGet(arraywire::unsafeGetVector<std::int32_t>(), input);
  return std::get<serial::Done<Ints>>(result).value.size();
}

void BM_MapAndDecode(benchmark::State& state) {
  const auto& file = files().of(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(decodedLength(serial::Bytes::mapFile(file)));
  }
}
BENCHMARK(BM_MapAndDecode)->Apply(sizes);

void BM_DecodeMapped(benchmark::State& state) {
  const serial::Bytes mapped =
      serial::Bytes::mapFile(files().of(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(decodedLength(mapped));
}
BENCHMARK(BM_DecodeMapped)->Apply(sizes);

void BM_OpenClose(benchmark::State& state) {
  const auto& file = files().of(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(fd);
    ::close(fd);
  }
}
BENCHMARK(BM_OpenClose)->Apply(sizes);

void BM_Memcpy1KiB(benchmark::State& state) {
  std::vector<std::byte> from(1024, std::byte{1}), to(1024);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy1KiB);

void BM_ReadIntoMemory(benchmark::State& state) {
  const auto& file = files().of(static_cast<std::size_t>(state.range(0)));
  std::vector<char> buffer(static_cast<std::size_t>(state.range(0)) + 8);
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    benchmark::DoNotOptimize(in.gcount());
  }
}
BENCHMARK(BM_ReadIntoMemory)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace
