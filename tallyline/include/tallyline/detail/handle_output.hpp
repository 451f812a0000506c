// tallyline/detail/handle_output.hpp: writing one finished line of a bar to its stream.
// Internal: not part of the public interface.
#pragma once

#include <iosfwd>
#include <string_view>

#include <tallyline/export.hpp>

namespace tallyline::detail {

// Writes text unformatted (the stream's width and fill do not apply), then
// flushes. A stream left failed by either step is reported by throwing
// std::ios_base::failure; an exception the stream itself raises passes through.
TALLYLINE_EXPORT void writeAndFlush(std::ostream& stream, std::string_view text);

}  // namespace tallyline::detail
