// arraywire/detail/bulk_vectors.hpp: vectors of records that convert in bulk, read by one compiled
// reader for every such record.
// Internal: not part of the public interface.
//
// Reading std::vector<T> is most of what a unit that derives T's codec
// costs to build: the driver's machine, the array reader's coroutine and its
// runs, all for T. When T's elements are a run of numbers of one width (a
// Point of two int32, say) the read depends on T only through its size, that
// width and how a vector of it grows, so libarraywire-codecs reads them all
// with one reader over a BulkVector, and T's own code only makes, grows and
// hands over its vector. Included by arraywire/std_sequences.hpp.
#pragma once

#include <concepts>
#include <cstddef>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <arraywire/detail/assembly.hpp>
#include <arraywire/detail/count.hpp>
#include <arraywire/detail/vector_reader.hpp>
#include <serial/builder.hpp>
#include <serial/bytes.hpp>
#include <serial/codec.hpp>
#include <serial/compiled.hpp>
#include <serial/detail/swap_layout.hpp>
#include <serial/input.hpp>
#include <serial/run.hpp>
#include <serial/task.hpp>

namespace arraywire::detail {

// A std::vector whose element type only the functions of its Kind know.
class BulkVector {
 public:
  // What the compiled reader needs of an element type: its size, the width
  // of its fields, and how a vector of it is made, grown and dropped.
  struct Kind {
    std::size_t elementSize;
    std::size_t fieldWidth;
    void (*make)(void* at) noexcept;
    void (*swap)(void* a, void* b) noexcept;
    void (*destroy)(void* at) noexcept;
    void (*reserve)(void* at, std::size_t n);
    // Appends n elements whose memory (converted from the wire) lies at p.
    void (*append)(void* at, const std::byte* p, std::size_t n);
  };

  explicit BulkVector(const Kind& kind) noexcept : kind_(&kind) { kind.make(storage_); }
  BulkVector(BulkVector&& other) noexcept : kind_(other.kind_) {
    kind_->make(storage_);
    kind_->swap(storage_, other.storage_);
  }
  BulkVector& operator=(BulkVector&& other) noexcept {
    kind_->swap(storage_, other.storage_);
    return *this;
  }
  ~BulkVector() { kind_->destroy(storage_); }

  const Kind& kind() const noexcept { return *kind_; }
  void* get() noexcept { return storage_; }

 private:
  const Kind* kind_;
  alignas(std::vector<std::byte>) std::byte storage_[sizeof(std::vector<std::byte>)];
};

// Element types whose vectors the compiled reader reads: records and arrays
// of numbers of one width that convert in bulk (numbers themselves have
// codecs of their own, see compiled_codecs.hpp), small enough for the
// reader's conversion buffer.
template <class T>
concept BulkRecord = std::is_class_v<T> && serial::detail::SwappedInBulk<T> &&
                     (serial::detail::swapLayoutOf<T>.width != 0) &&
                     sizeof(T) <= kWireBufferBytes &&
                     sizeof(std::vector<T>) == sizeof(std::vector<std::byte>) &&
                     alignof(std::vector<T>) == alignof(std::vector<std::byte>);

// The operations of a Kind on a std::vector<T>: functions of a class rather
// than lambdas, and only these few members of the vector, which are what a
// unit that reads such a vector compiles of it.
template <class T>
struct BulkOps {
  static std::vector<T>& at(void* p) noexcept {
    return *std::launder(static_cast<std::vector<T>*>(p));
  }
  static void make(void* p) noexcept { new (p) std::vector<T>(); }
  static void swap(void* a, void* b) noexcept { at(a).swap(at(b)); }
  static void destroy(void* p) noexcept { at(p).~vector(); }
  static void reserve(void* p, std::size_t n) { at(p).reserve(n); }
  static void append(void* p, const std::byte* from, std::size_t n) {
    const auto* first = reinterpret_cast<const T*>(from);
    at(p).insert(at(p).end(), first, first + n);
  }
};

template <class T>
inline constexpr BulkVector::Kind kBulkKind{
    sizeof(T),
    serial::detail::swapLayoutOf<T>.width,
    &BulkOps<T>::make,
    &BulkOps<T>::swap,
    &BulkOps<T>::destroy,
    &BulkOps<T>::reserve,
    &BulkOps<T>::append,
};

// The reader of std::vector<T>, what get<std::vector<T>>() returns: empty,
// so that making it compiles nothing of T's codec where the drivers run the
// compiled reader in its place. Read inside another reader it is the generic
// one, compiled only then.
template <class T>
class BulkVectorReader {
 public:
  using value_type = std::vector<T>;
  static constexpr std::size_t minSize = kCountSize;

  std::optional<value_type> tryRead(serial::Input& in) const { return generic().tryRead(in); }
  bool tryReadInto(serial::Input& in, value_type& out) const {
    return generic().tryReadInto(in, out);
  }
  serial::Task<value_type> read(serial::Input& in) const { return generic().read(in); }

 private:
  // Static: the coroutine that read returns refers to its reader, which
  // must outlive it.
  static const auto& generic() {
    static const VectorReader<value_type, decltype(serial::get<T>())> reader(serial::get<T>());
    return reader;
  }
};

// The type of get<std::vector<T, A>>().
template <class T, class A>
using StdVectorReader =
    std::conditional_t<BulkRecord<T> && std::same_as<std::vector<T, A>, std::vector<T>>,
                       BulkVectorReader<T>,
                       VectorReader<std::vector<T, A>, decltype(serial::get<T>())>>;

// What the compiled reader's drivers return, a plain record rather than a
// serial::Result so that a unit turning it into its own instantiates no
// variant of it: Done (value, rest), Partial (machine) or Fail (failure).
// The value is there in every state, empty unless Done, so that the unit
// compiles no optional of it.
struct BulkOutcome {
  enum class State { done, partial, failed };

  BulkOutcome(State s, BulkVector v, serial::Bytes r, serial::detail::MachineOwner m,
              serial::Fail f) noexcept;
  BulkOutcome(BulkOutcome&&) = delete;
  ~BulkOutcome();

  State state;
  BulkVector value;
  serial::Bytes rest;
  serial::detail::MachineOwner machine;
  serial::Fail failure;
};

// The failure of a failed outcome, taken out of it: made in the library,
// where the Result that holds it places it, so that no unit compiles a
// move of a Fail (see BulkVectorCodec::DoneFrom).
struct TakenFailure {
  BulkOutcome& outcome;
  operator serial::Fail() const noexcept;
};

// Writes the n elements of `size` bytes at `data`, fields of `fieldWidth` bytes, as put writes a
// std::vector of them. It needs no Kind, so a unit that only writes compiles nothing of the
// vector's growth.
void putBulk(serial::Builder& out, std::size_t size, std::size_t fieldWidth, const std::byte* data,
             std::size_t n);

// As serial::runGetPartial and serial::runGet of the reader of std::vector<T>
// for any T of `kind`, and the resumption of the Partial of either.
BulkOutcome runBulkPartial(const BulkVector::Kind& kind, serial::Bytes first);
BulkOutcome runBulkWhole(const BulkVector::Kind& kind, serial::Bytes input);
BulkOutcome feedBulk(const BulkVector::Kind& kind, serial::detail::MachineOwner machine,
                     serial::detail::ChunkSource source, bool untilSettled);

// std::vector<T>'s compiled codec.
template <class T>
struct BulkVectorCodec {
  using V = std::vector<T>;

  static void put(serial::Builder& out, const V& v) {
    putBulk(out, sizeof(T), serial::detail::swapLayoutOf<T>.width,
            reinterpret_cast<const std::byte*>(v.data()), v.size());
  }
  template <class R>
  static serial::Result<V> runGetPartial(R, serial::Bytes first) {
    return adopt(runBulkPartial(kBulkKind<T>, std::move(first)));
  }
  // A whole input is never Partial, so a unit that only reads whole inputs
  // compiles neither a Partial nor its resumption.
  template <class R>
  static serial::Result<V> runGet(R, serial::Bytes input) {
    return settled(runBulkWhole(kBulkKind<T>, std::move(input)));
  }

 private:
  static serial::Result<V> resume(serial::detail::MachineOwner machine,
                                  serial::detail::ChunkSource source, bool untilSettled) {
    return adopt(feedBulk(kBulkKind<T>, std::move(machine), source, untilSettled));
  }

  static serial::Result<V> adopt(BulkOutcome&& outcome) {
    if (outcome.state == BulkOutcome::State::partial) {
      auto partial = serial::detail::PartialAccess::make<V>(std::move(outcome.machine), &resume);
      return serial::Result<V>(std::in_place_index<1>, std::move(partial));
    }
    return settled(std::move(outcome));
  }

  // What a Result's Done is made from: converted where the variant places
  // it, the value initialises the alternative directly (GCC elides the
  // move), so that the unit compiles no move of a Done.
  struct DoneFrom {
    BulkOutcome& outcome;
    operator serial::Done<V>() const {
      return {std::move(*std::launder(static_cast<V*>(outcome.value.get()))),
              std::move(outcome.rest)};
    }
  };

  // The outcome of a read that has ended: Done or Fail.
  static serial::Result<V> settled(BulkOutcome&& outcome) {
    // Each alternative by its index: converting to the variant would
    // compile its overload set of alternatives for V.
    if (outcome.state == BulkOutcome::State::done) {
      return serial::Result<V>(std::in_place_index<0>, DoneFrom{outcome});
    }
    return serial::Result<V>(std::in_place_index<2>, TakenFailure{outcome});
  }
};

}  // namespace arraywire::detail

template <arraywire::detail::BulkRecord T>
struct serial::CompiledCodec<std::vector<T>> : arraywire::detail::BulkVectorCodec<T> {};
