#include <retain/shared.hpp>

#include <gtest/gtest.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Counts how many live objects it has made into `destroyed` when the last
// non-moved-from one goes.
class Owner {
 public:
  explicit Owner(int& destroyed) : destroyed_(&destroyed) {}
  Owner(Owner&& other) noexcept : destroyed_(std::exchange(other.destroyed_, nullptr)) {}
  Owner& operator=(Owner&&) = delete;
  ~Owner() {
    if (destroyed_ != nullptr) ++*destroyed_;
  }

 private:
  int* destroyed_;
};

TEST(Keeper, OwnerLivesUntilTheLastCopyGoes) {
  int destroyed = 0;
  {
    retain::Keeper first(Owner{destroyed});
    retain::Keeper second = first;
    EXPECT_EQ(first, second);
    {
      retain::Keeper third = std::move(first);
      EXPECT_FALSE(first);
      EXPECT_EQ(third, second);
    }
    EXPECT_EQ(destroyed, 0);
    second = retain::Keeper();
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 1);
}

// A pointer owns nothing: keeping one would keep nothing alive.
static_assert(!std::constructible_from<retain::Keeper, int*>);
static_assert(std::constructible_from<retain::Keeper, std::vector<int>>);

TEST(Keeper, DifferentOwnersAreNotEqual) {
  int destroyed = 0;
  const retain::Keeper a(Owner{destroyed});
  const retain::Keeper b(Owner{destroyed});
  EXPECT_NE(a, b);
  EXPECT_NE(a, retain::Keeper());
  EXPECT_EQ(retain::Keeper(), retain::Keeper());
}

// Memory a container manages stays where it is when the container becomes
// the owner.
TEST(Keeper, KeepsTheElementsOfAMovedContainerInPlace) {
  std::vector<int> values{1, 2, 3};
  const int* elements = values.data();
  const retain::Keeper keeper(std::move(values));
  EXPECT_EQ(elements[2], 3);
}

TEST(Shared, CopiesShareOneValue) {
  auto a = retain::Shared<std::vector<int>>::make(std::size_t{3}, 7);
  const auto b = a;
  b->push_back(8);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(*a, (std::vector<int>{7, 7, 7, 8}));
  EXPECT_FALSE(retain::Shared<int>());
  EXPECT_EQ(retain::Shared<int>().get(), nullptr);
}

TEST(ByteBlock, IsAlignedAndWritableToItsEnd) {
  for (const std::size_t alignment :
       {std::size_t{1}, std::size_t{8}, std::size_t{16}, std::size_t{64}, std::size_t{4096}}) {
    SCOPED_TRACE(alignment);
    const auto block = retain::ByteBlock::allocate(100, alignment);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.bytes) % alignment, 0u);
    std::memset(block.bytes, 0xAB, 100);
    const retain::Keeper copy = block.keeper;
    EXPECT_EQ(copy, block.keeper);
  }
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(retain::ByteBlock::allocate(1).bytes) %
                __STDCPP_DEFAULT_NEW_ALIGNMENT__,
            0u);
}

// A size whose header would wrap the allocation's length around is refused
// before anything is allocated or written.
TEST(ByteBlock, ASizeBeyondTheAddressSpaceIsBadAlloc) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  for (const std::size_t alignment : {std::size_t{1}, std::size_t{16}, std::size_t{4096}}) {
    SCOPED_TRACE(alignment);
    for (const std::size_t size : {kMax, kMax - 15, kMax - alignment + 1}) {
      EXPECT_THROW((void)retain::ByteBlock::allocate(size, alignment), std::bad_alloc);
    }
  }
}

// Copies made and dropped on many threads at once destroy the owner once,
// after the last of them (the thread sanitizer checks the counting).
TEST(Keeper, CountsAcrossThreads) {
  int destroyed = 0;
  {
    const retain::Keeper keeper(Owner{destroyed});
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([keeper] {
        for (int i = 0; i < 10000; ++i) {
          retain::Keeper copy = keeper;
          retain::Keeper moved = std::move(copy);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
