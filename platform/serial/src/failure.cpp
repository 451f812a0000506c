// Read failures, built and thrown out of line: their strings and vectors are
// code that no reader needs a copy of.
#include <serial/failure.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace serial {

// Keeps what a read failure reports and builds its path while the error travels outwards from the
// innermost reader. addOuterIndex and addOuterField have to be called innermost first, since each
// puts its step in front of those already held. Copies of a failure each own a separate State.
struct ReadFailure::State {
  std::string message;
  std::vector<std::string> context;
  std::string record;   // the outermost record named so far
  std::string fields;   // from that record's field in: ".tags[2]"
  std::string indices;  // indices outside that record so far: "[5]"
  std::optional<std::uint64_t> offset;
};

ReadFailure::ReadFailure(std::string message) : ReadFailure(std::move(message), {}) {}

// The base class is initialised before state_, so it copies message before the move empties it.
ReadFailure::ReadFailure(std::string message, std::vector<std::string> context)
    : std::runtime_error(message),
      state_(new State{std::move(message), std::move(context), {}, {}, {}, {}}) {}

ReadFailure::ReadFailure(const ReadFailure& other)
    : std::runtime_error(other), state_(new State(*other.state_)) {}

ReadFailure& ReadFailure::operator=(const ReadFailure& other) {
  if (this != &other) {
    *state_ = *other.state_;
    std::runtime_error::operator=(other);
  }
  return *this;
}

ReadFailure::~ReadFailure() { delete state_; }

const std::string& ReadFailure::message() const noexcept { return state_->message; }

const std::vector<std::string>& ReadFailure::context() const noexcept { return state_->context; }

void ReadFailure::addOuterContext(std::string label) {
  state_->context.insert(state_->context.begin(), std::move(label));
}

const std::optional<std::uint64_t>& ReadFailure::offset() const noexcept { return state_->offset; }

void ReadFailure::setOffset(std::uint64_t offset) noexcept { state_->offset = offset; }

// Without a named record the path is empty, even if indices were added.
std::string ReadFailure::path() const {
  if (state_->record.empty()) return {};
  return state_->record + state_->indices + state_->fields;
}

void ReadFailure::addOuterIndex(std::uint64_t index) {
  const std::string number = std::to_string(index);
  std::string step;
  step.reserve(number.size() + 2 + state_->indices.size());
  step.append("[").append(number).append("]").append(state_->indices);
  state_->indices = std::move(step);
}

// Indices gathered so far belong to this field, so they move behind its name. With indices "[2]",
// record Sample and field tags give "Sample.tags[2]"; a later addOuterIndex(5) gives
// "Sample[5].tags[2]", and field samples of Batch then gives "Batch.samples[5].tags[2]".
void ReadFailure::addOuterField(std::string_view record, std::string_view field) {
  State& s = *state_;
  std::string step;
  step.reserve(1 + field.size() + s.indices.size() + s.fields.size());
  step.append(".").append(field).append(s.indices).append(s.fields);
  s.fields = std::move(step);
  s.indices.clear();
  s.record = record;
}

void fail(const std::string& message) { throw ReadFailure("Failed reading: " + message); }

}  // namespace serial
