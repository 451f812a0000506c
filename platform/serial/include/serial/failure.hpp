// serial::ReadFailure: how a reader action fails.
//
// A failing step throws ReadFailure; `label` adds its context on the way out
// and the driver turns it into a Fail result. Any other exception is not a
// read failure and reaches the driver's caller unchanged.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace serial {

// A read failure: its message and context labels, outermost first.
class ReadFailure : public std::runtime_error {
 public:
  explicit ReadFailure(std::string message, std::vector<std::string> context = {});

  const std::string& message() const noexcept { return message_; }
  const std::vector<std::string>& context() const noexcept { return context_; }
  void addOuterContext(std::string label);

 private:
  std::string message_;
  std::vector<std::string> context_;
};

// Fails the current read with "Failed reading: " followed by `message`.
[[noreturn]] void fail(const std::string& message);

}  // namespace serial
