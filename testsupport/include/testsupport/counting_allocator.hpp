// A standard allocator that counts the allocations made through it, for tests
// that must show an operation allocates nothing (or exactly what it should).
#pragma once

#include <cstddef>
#include <memory>

namespace testsupport {

struct AllocationCount {
  std::size_t allocations = 0;
  std::size_t deallocations = 0;
};

template <class T>
class CountingAllocator {
 public:
  using value_type = T;

  explicit CountingAllocator(AllocationCount& count) noexcept : count_(&count) {}
  template <class U>
  CountingAllocator(const CountingAllocator<U>& other) noexcept : count_(other.count()) {}

  T* allocate(std::size_t n) {
    ++count_->allocations;
    return std::allocator<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    ++count_->deallocations;
    std::allocator<T>{}.deallocate(p, n);
  }

  AllocationCount* count() const noexcept { return count_; }

  template <class U>
  bool operator==(const CountingAllocator<U>& other) const noexcept {
    return count_ == other.count();
  }

 private:
  AllocationCount* count_;
};

}  // namespace testsupport
