// tallyline/detail/shared_ref.hpp: the library's one form of shared ownership, behind bars,
// consoles and the tick.
// Internal: not part of the public interface.
//
// A std::shared_ptr kept inside the library, so that the headers need no <memory>. Every handle
// that shares an object holds a SharedRef to it; the tick's weak references (WeakOwner) live in
// the library's sources alone.
#pragma once

#include <tallyline/export.hpp>

namespace tallyline::detail {

// What a SharedOwner owns: made with new, destroyed through this base.
class TALLYLINE_EXPORT Shareable {
 public:
  Shareable(const Shareable&) = delete;
  Shareable& operator=(const Shareable&) = delete;
  virtual ~Shareable();

 protected:
  Shareable() = default;
};

// A std::shared_ptr<Shareable>: copies share the object, the last one to go
// deletes it. Empty by default.
class TALLYLINE_EXPORT SharedOwner {
 public:
  SharedOwner() noexcept;
  // Owns `object`, made with new; deletes it when this throws.
  explicit SharedOwner(Shareable* object);
  SharedOwner(const SharedOwner& other) noexcept;
  SharedOwner(SharedOwner&& other) noexcept;
  SharedOwner& operator=(const SharedOwner& other) noexcept;
  SharedOwner& operator=(SharedOwner&& other) noexcept;
  ~SharedOwner();

  Shareable* get() const noexcept { return object_; }

 private:
  friend struct SharedOwnerAccess;

  Shareable* object_;
  // The std::shared_ptr itself, made and used only in the library.
  alignas(void*) unsigned char owner_[2 * sizeof(void*)];
};

// A SharedOwner of a T.
template <class T>
class SharedRef {
 public:
  SharedRef() noexcept = default;
  // Owns `object`, made with new; deletes it when this throws.
  explicit SharedRef(T* object) : owner_(object) {}

  T* get() const noexcept { return static_cast<T*>(owner_.get()); }
  T& operator*() const noexcept { return *get(); }
  T* operator->() const noexcept { return get(); }
  explicit operator bool() const noexcept { return owner_.get() != nullptr; }

  const SharedOwner& owner() const noexcept { return owner_; }

 private:
  SharedOwner owner_;
};

}  // namespace tallyline::detail
