// serial/failure.hpp: ReadFailure, how a reader action fails.
//
// A failing step throws ReadFailure; `label` adds its context on the way out,
// records and arrays add where in the value it stood, and the driver turns
// it into a Fail result. Any other exception is not a read failure and
// reaches the driver's caller unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace serial {

/// A read failure: its message, context labels (outermost first) and the place in the value being
/// read where it happened. Thrown by a failing step, it becomes the driver's Fail.
class ReadFailure : public std::runtime_error {
 public:
  /// A failure with `message` (also what()) and no context.
  explicit ReadFailure(std::string message);
  /// A failure with `message` (also what()) and `context`, outermost label first.
  explicit ReadFailure(std::string message, std::vector<std::string> context);
  /// A copy of `other`, its own context and place included.
  ReadFailure(const ReadFailure& other);
  /// Makes this a copy of `other`.
  ReadFailure& operator=(const ReadFailure& other);
  /// Lets go of the message, context and place.
  ~ReadFailure() override;

  /// The message, as given.
  const std::string& message() const noexcept;
  /// The context labels, outermost first.
  const std::vector<std::string>& context() const noexcept;
  /// Adds `label` outside the labels so far: what serial::label does on the way out.
  void addOuterContext(std::string label);

  /// Where in the value the failure happened: the outermost record's type, then the indices and
  /// fields down to the step that failed, as in "Sample[5].tags[2]" (element 5 of an array of
  /// Sample, its field tags, entry 2 of that; a string is one place, not one per byte). Empty when
  /// no record field was being read: steps inside arrays alone name no place, so their failures
  /// stay as they were.
  std::string path() const;
  /// Called on the way out by an array for the element that failed.
  void addOuterIndex(std::uint64_t index);
  /// Called on the way out by a record for the field that failed: `record` is the record type's
  /// name, `field` the field's.
  void addOuterField(std::string_view record, std::string_view field);

  /// The input offset of the failing step, once a reader that ran it on an input of its own (a
  /// record's own bytes) has said where that lay; none until then, and the driver takes the
  /// offset where the read stood.
  const std::optional<std::uint64_t>& offset() const noexcept;
  /// Sets the offset of the failing step in the outer input.
  void setOffset(std::uint64_t offset) noexcept;

 private:
  // Held apart, in the library: members of these std types would be
  // instantiated, with their destructors, by every unit that reads anything.
  struct State;
  State* state_;
};

/// Fails the current read: throws a ReadFailure whose message is "Failed reading: " followed by
/// `message`, without context.
[[noreturn]] void fail(const std::string& message);

}  // namespace serial
