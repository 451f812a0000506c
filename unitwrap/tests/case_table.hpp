// A table of named checks over heterogeneous served types: each row builds
// its own values and asserts on them, and a failure names its row.
#pragma once

#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

namespace unitwrap_test {

struct Case {
  const char* name;
  std::function<void()> check;
};

inline void runCases(std::initializer_list<Case> cases) {
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    row.check();
  }
}

}  // namespace unitwrap_test
