// serial/serial.hpp: the framework's core: output bytes and their builder, the incremental reader
// and its drivers, whole-input decode, and the Serialize interface with the arithmetic codecs.
//
// The codecs of the other standard types and of records come with headers of their own
// (serial/optional.hpp, serial/fields.hpp, ...), so that a unit compiles only those it uses.
// Streams are only declared (`<iosfwd>`): the code that opens files includes `<fstream>` itself,
// and serial/map_file.hpp for Bytes::mapFile.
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

/// \namespace serial
/// A binary serialisation framework: a type's codec (Serialize) writes it into a chunked Builder
/// and gives a reader action that reads it back from input handed in chunk by chunk, suspending
/// where the input runs out and resuming where it stopped (runGetPartial, runGet, runGetChunks,
/// readFrom, decode). Numbers are big-endian at their full width. A read ends Done (the value and
/// the unread rest), Partial (more input wanted) or Fail (message, context labels, offset and the
/// place in the value).
