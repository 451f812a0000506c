// The same job as arraywire_record.cpp with cereal's binary archives, through
// its public interface only (Debian package libcereal-dev): the record names
// its fields in the member function cereal asks for.
#include <cereal/archives/binary.hpp>
#include <cereal/types/vector.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct Point {
  std::int32_t x;
  std::int32_t y;

  template <class Archive>
  void serialize(Archive& archive) {
    archive(x, y);
  }
};

std::string encode(const std::vector<Point>& points) {
  std::ostringstream out;
  {
    cereal::BinaryOutputArchive archive(out);
    archive(points);
  }
  return std::move(out).str();
}

std::vector<Point> decode(const std::string& bytes) {
  std::istringstream in(bytes);
  cereal::BinaryInputArchive archive(in);
  std::vector<Point> points;
  archive(points);
  return points;
}
