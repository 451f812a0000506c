// The same job as arraywire_vector.cpp with cereal's binary archives, through
// its public interface only (Debian package libcereal-dev).
#include <cereal/archives/binary.hpp>
#include <cereal/types/vector.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

std::string encode(const std::vector<std::int32_t>& values) {
  std::ostringstream out;
  {
    cereal::BinaryOutputArchive archive(out);
    archive(values);
  }
  return std::move(out).str();
}

std::vector<std::int32_t> decode(const std::string& bytes) {
  std::istringstream in(bytes);
  cereal::BinaryInputArchive archive(in);
  std::vector<std::int32_t> values;
  archive(values);
  return values;
}
