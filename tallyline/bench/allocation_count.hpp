// Counts every allocation of a benchmark binary that links
// allocation_count.cpp, which replaces global operator new.
#pragma once

#include <cstddef>

namespace tallyline::bench {

// Calls of global operator new so far, on all threads.
std::size_t allocationCount() noexcept;

}  // namespace tallyline::bench
