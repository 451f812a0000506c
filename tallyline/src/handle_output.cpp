// Writing a bar's line to its stream: a failed stream is an error, never
// something to carry on past.
#include <tallyline/detail/handle_output.hpp>

#include <ios>
#include <ostream>

namespace tallyline::detail {

void writeAndFlush(std::ostream& stream, std::string_view text) {
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!stream) {
    throw std::ios_base::failure("tallyline: writing the progress bar to its stream failed",
                                 std::io_errc::stream);
  }
  stream.flush();
  if (!stream) {
    throw std::ios_base::failure("tallyline: flushing the progress bar's stream failed",
                                 std::io_errc::stream);
  }
}

}  // namespace tallyline::detail
