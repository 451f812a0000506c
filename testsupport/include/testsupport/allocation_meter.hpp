// Replaces the global operator new / delete of the binary (a test or a
// benchmark) to record the live heap bytes, their peak, the largest single
// request and the bytes requested in all. Include it in exactly one source
// file of a binary.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace allocation_meter {

inline std::atomic<std::size_t> live{0};
inline std::atomic<std::size_t> peak{0};
inline std::atomic<std::size_t> largestRequest{0};
inline std::atomic<std::size_t> allocations{0};
// Bytes requested by every allocation so far.
inline std::atomic<std::size_t> requestedBytes{0};

inline void* record(void* p, std::size_t requested) {
  if (p == nullptr) throw std::bad_alloc();
  ++allocations;
  requestedBytes += requested;
  const std::size_t now = live += malloc_usable_size(p);
  std::size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  seen = largestRequest.load();
  while (requested > seen && !largestRequest.compare_exchange_weak(seen, requested)) {
  }
  return p;
}

inline void release(void* p) noexcept {
  if (p == nullptr) return;
  live -= malloc_usable_size(p);
  std::free(p);
}

inline void* allocate(std::size_t n) { return record(std::malloc(std::max<std::size_t>(n, 1)), n); }

inline void* allocateAligned(std::size_t n, std::align_val_t al) {
  const auto alignment = static_cast<std::size_t>(al);
  const std::size_t rounded = (std::max<std::size_t>(n, 1) + alignment - 1) / alignment * alignment;
  return record(std::aligned_alloc(alignment, rounded), n);
}

// Starts a measurement: the peak and largest request from here on.
inline void reset() {
  peak = live.load();
  largestRequest = 0;
}

}  // namespace allocation_meter

void* operator new(std::size_t n) { return allocation_meter::allocate(n); }
void* operator new[](std::size_t n) { return allocation_meter::allocate(n); }
void* operator new(std::size_t n, std::align_val_t al) {
  return allocation_meter::allocateAligned(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al) {
  return allocation_meter::allocateAligned(n, al);
}
void operator delete(void* p) noexcept { allocation_meter::release(p); }
void operator delete[](void* p) noexcept { allocation_meter::release(p); }
void operator delete(void* p, std::size_t) noexcept { allocation_meter::release(p); }
void operator delete[](void* p, std::size_t) noexcept { allocation_meter::release(p); }
void operator delete(void* p, std::align_val_t) noexcept { allocation_meter::release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { allocation_meter::release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  allocation_meter::release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  allocation_meter::release(p);
}
