// serial: binary serialisation framework (umbrella header).
//
// Bytes and Builder for output, Input, reader actions and the drivers for
// incremental input, chunk sequences and streams, decode for a whole input,
// and the Serialize codec interface. Streams are only declared (<iosfwd>): the code that opens
// files includes <fstream> itself, and <serial/map_file.hpp> for Bytes::mapFile.
#pragma once

#include <serial/builder.hpp>
#include <serial/bytes.hpp>
#include <serial/chunks.hpp>
#include <serial/codec.hpp>
#include <serial/decode.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/run.hpp>
#include <serial/stream.hpp>
#include <serial/task.hpp>
