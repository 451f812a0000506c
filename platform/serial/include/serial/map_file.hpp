// serial/map_file.hpp: Bytes::mapFile, a regular file's contents as Bytes, mapped read-only.
//
// Kept apart from serial/bytes.hpp so that `<filesystem>` weighs only on the code that reads
// files.
#pragma once

#include <filesystem>

#include <serial/bytes.hpp>

namespace serial {

namespace detail {

// The mapping behind Bytes::mapFile, in the serial library.
Bytes mapFile(const std::filesystem::path& path);

template <class Path>
struct MapFileNeedsSerialMapFileHpp {
  static Bytes map(const std::filesystem::path& path) { return mapFile(path); }
};

}  // namespace detail

}  // namespace serial
