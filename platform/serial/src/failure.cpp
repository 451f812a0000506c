// Read failures, built and thrown out of line: their strings and vectors are
// code that no reader needs a copy of.
#include <serial/failure.hpp>

#include <string>
#include <utility>
#include <vector>

namespace serial {

ReadFailure::ReadFailure(std::string message, std::vector<std::string> context)
    : std::runtime_error(message), message_(std::move(message)), context_(std::move(context)) {}

void ReadFailure::addOuterContext(std::string label) {
  context_.insert(context_.begin(), std::move(label));
}

void fail(const std::string& message) { throw ReadFailure("Failed reading: " + message); }

}  // namespace serial
