// retain/shared.hpp: shared ownership of the platform layers' byte blocks and arrays, without
// `<memory>`.
//
// `<memory>` alone adds about a fifth of a second to every unit that includes it, and the blocks
// behind serial::Bytes and vec's arrays are in every codec user's unit. What they need is small: a
// count in the allocation itself, a typed handle to one shared value (Shared), a handle that keeps
// any owner alive with its type forgotten (Keeper), and blocks of bytes with their count in front
// (ByteBlock). Copies may live and die in different threads: the count is atomic once the process
// has started a second thread, and a plain integer before, as libstdc++'s std::shared_ptr counts.
#pragma once

#include <concepts>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define RETAIN_KNOWS_SINGLE_THREADED 1
#endif

/// \namespace retain
/// Shared ownership for the platform layers: handles whose count lives in the allocation they
/// share.
namespace retain {

namespace detail {

// The head of every shared allocation: how many handles refer to it, and
// how it is destroyed when the last one goes.
struct Header {
  std::size_t count;
  void (*destroy)(Header*) noexcept;
};

// Whether the process has never started a second thread (glibc says so,
// and stops saying so before a second thread starts), so that counting
// need not be atomic: as std::shared_ptr counts in libstdc++.
inline bool singleThreaded() noexcept {
#ifdef RETAIN_KNOWS_SINGLE_THREADED
  return __libc_single_threaded != 0;
#else
  return false;
#endif
}

// GCC's and Clang's atomic builtins rather than std::atomic, which would
// bring <atomic> into every user of the layers.
inline void acquire(Header* header) noexcept {
  if (header == nullptr) return;
  if (singleThreaded()) {
    ++header->count;
  } else {
    __atomic_fetch_add(&header->count, 1, __ATOMIC_RELAXED);
  }
}

inline void release(Header* header) noexcept {
  if (header == nullptr) return;
  const std::size_t left =
      singleThreaded() ? --header->count : __atomic_sub_fetch(&header->count, 1, __ATOMIC_ACQ_REL);
  if (left == 0) header->destroy(header);
}

// A counted reference to a shared allocation: what every handle holds.
class Reference {
 public:
  Reference() noexcept = default;
  explicit Reference(Header* adopted) noexcept : header_(adopted) {}
  Reference(const Reference& other) noexcept : header_(other.header_) { acquire(header_); }
  // By hand rather than std::exchange and std::swap, whose templates every
  // unit would instantiate here.
  Reference(Reference&& other) noexcept : header_(other.header_) { other.header_ = nullptr; }
  Reference& operator=(Reference other) noexcept {
    Header* const mine = header_;
    header_ = other.header_;
    other.header_ = mine;
    return *this;
  }
  ~Reference() { release(header_); }

  Header* header() const noexcept { return header_; }

  friend bool operator==(const Reference&, const Reference&) noexcept = default;

 private:
  Header* header_ = nullptr;
};

// An allocation holding one T after its header.
template <class T>
struct Held : Header {
  T value;

  template <class... Args>
  explicit Held(Args&&... args) : Header{1, &destroyHeld}, value(std::forward<Args>(args)...) {}

  static void destroyHeld(Header* header) noexcept { delete static_cast<Held*>(header); }
};

// The header of a ByteBlock, which remembers the alignment its bytes were
// allocated with, for operator delete.
struct BytesHeader : Header {
  std::size_t alignment;
};

}  // namespace detail

/// Shared ownership of one T in an allocation of its own, as a std::shared_ptr<T> made by
/// std::make_shared: copies share the value, and the last one to go destroys it. Copies may live
/// and die in different threads; the value itself is not guarded.
template <class T>
class Shared {
 public:
  /// No value.
  Shared() noexcept = default;

  /// A new T made from `args`, in one allocation with its count. Throws what the allocation or
  /// T's constructor throws.
  template <class... Args>
  static Shared make(Args&&... args) {
    return Shared(new detail::Held<T>(std::forward<Args>(args)...));
  }

  /// The value, or nullptr for a Shared without one.
  T* get() const noexcept { return reference_.header() == nullptr ? nullptr : &held()->value; }
  /// The value. Precondition: there is one.
  T& operator*() const noexcept { return held()->value; }
  /// The value's members. Precondition: there is one.
  T* operator->() const noexcept { return &held()->value; }
  /// Whether there is a value.
  explicit operator bool() const noexcept { return reference_.header() != nullptr; }

 private:
  explicit Shared(detail::Held<T>* held) noexcept : reference_(held) {}

  detail::Held<T>* held() const noexcept {
    return static_cast<detail::Held<T>*>(reference_.header());
  }

  detail::Reference reference_;
};

/// Keeps an owner of some memory alive, whatever its type: the owner goes when the last Keeper of
/// it does. Two Keepers are equal when they keep the same owner alive, or none.
class Keeper {
 public:
  /// Keeps nothing.
  Keeper() noexcept = default;

  /// Keeps `owner`, moved into an allocation of its own. Memory that the owner manages (a
  /// container's elements, a mapping) stays where it is when the owner moves; memory inside the
  /// owner object does not. A plain pointer owns nothing, so it is no owner.
  template <class Owner>
  requires(!std::same_as<Owner, Keeper> && !std::is_pointer_v<Owner> &&
           std::move_constructible<Owner>) explicit Keeper(Owner owner)
      : reference_(new detail::Held<Owner>(std::move(owner))) {}

  /// Whether it keeps an owner.
  explicit operator bool() const noexcept { return reference_.header() != nullptr; }

  friend bool operator==(const Keeper&, const Keeper&) noexcept = default;

 private:
  friend struct ByteBlock;

  explicit Keeper(detail::Header* adopted) noexcept : reference_(adopted) {}

  detail::Reference reference_;
};

/// Bytes of a shared allocation of their own, and the Keeper of them.
struct ByteBlock {
  /// Keeps the allocation, bytes and count, alive.
  Keeper keeper;
  /// The first byte; nullptr for a default-made block.
  std::byte* bytes = nullptr;

  /// A new block of `size` uninitialised bytes aligned to `alignment`, a power of two, in one
  /// allocation with its count. Throws std::bad_alloc when memory runs out, or when the block and
  /// its header would exceed the address space.
  static ByteBlock allocate(std::size_t size,
                            std::size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    const std::size_t offset = (sizeof(detail::BytesHeader) + alignment - 1) & ~(alignment - 1);
    if (size > static_cast<std::size_t>(-1) - offset) throw std::bad_alloc();
    void* memory = alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__
                       ? ::operator new (offset + size, std::align_val_t{alignment})
                       : ::operator new(offset + size);
    detail::Header* header = ::new (memory) detail::BytesHeader{{1, &destroyBlock}, alignment};
    return {Keeper(header), static_cast<std::byte*>(memory) + offset};
  }

 private:
  static void destroyBlock(detail::Header* header) noexcept {
    const std::size_t alignment = static_cast<detail::BytesHeader*>(header)->alignment;
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete (header, std::align_val_t{alignment});
    } else {
      ::operator delete(header);
    }
  }
};

}  // namespace retain
