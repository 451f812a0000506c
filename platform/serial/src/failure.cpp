// Read failures, built and thrown out of line: their strings and vectors are
// code that no reader needs a copy of.
#include <serial/failure.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace serial {

ReadFailure::ReadFailure(std::string message, std::vector<std::string> context)
    : std::runtime_error(message), message_(std::move(message)), context_(std::move(context)) {}

void ReadFailure::addOuterContext(std::string label) {
  context_.insert(context_.begin(), std::move(label));
}

std::string ReadFailure::path() const {
  if (record_.empty()) return {};
  return record_ + indices_ + fields_;
}

void ReadFailure::addOuterIndex(std::uint64_t index) {
  const std::string number = std::to_string(index);
  std::string step;
  step.reserve(number.size() + 2 + indices_.size());
  step.append("[").append(number).append("]").append(indices_);
  indices_ = std::move(step);
}

void ReadFailure::addOuterField(std::string_view record, std::string_view field) {
  std::string step;
  step.reserve(1 + field.size() + indices_.size() + fields_.size());
  step.append(".").append(field).append(indices_).append(fields_);
  fields_ = std::move(step);
  indices_.clear();
  record_ = record;
}

void fail(const std::string& message) { throw ReadFailure("Failed reading: " + message); }

}  // namespace serial
