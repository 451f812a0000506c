// arraywire/containers.hpp: the standard maps and sets in the array wire
// format.
//
// std::map, std::multimap, std::unordered_map, std::unordered_multimap,
// std::set, std::multiset, std::unordered_set and std::unordered_multiset
// are written as arrays are: an 8-byte big-endian count, then the entries
// in the container's own order (a map's entry is its key, then its value,
// as a pair). Reads keep the arrays' guarantees: nothing is allocated from
// the count before the entries' bytes are there, and count limits hold. A
// map or set whose entries repeat a key fails the read, once every entry has
// been read, with "Failed reading: map: entry J repeats a key" (set: "set:
// ..."); the multi containers keep every entry.
#pragma once

#include <arraywire/requires_cxx20.hpp>

#include <concepts>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <arraywire/detail/assembly.hpp>
#include <arraywire/detail/count.hpp>
#include <arraywire/detail/vector_reader.hpp>
#include <serial/builder.hpp>
#include <serial/codec.hpp>
#include <serial/failure.hpp>
#include <serial/input.hpp>
#include <serial/reader.hpp>
#include <serial/task.hpp>

namespace arraywire::detail {

// A map whose entry reader gives its key's and value's readers, for keys
// and values that can be made before they are read.
template <class C, class R>
concept KeyAndValueReadApart = requires {
  typename C::mapped_type;
}
&&requires(const R& r) {
  requires serial::FastReader<std::remove_cvref_t<decltype(r.entry().first)>>;
  requires serial::FastReader<std::remove_cvref_t<decltype(r.entry().second)>>;
}
&&std::default_initializable<typename C::key_type>&&
    std::default_initializable<typename C::mapped_type>;

// Node containers: each entry inserted at the end, in reading order, so
// that an ordered container written in its order is built in linear time
// and equal keys of a multi container keep their order. A key met twice
// fails the read once every entry has been read, where the entries end,
// whatever their width.
template <class C, class E, bool UniqueKeys>
struct NodeAssembly {
  using Element = E;

  static C empty() { return C(); }
  template <class F>
  static C generate(std::size_t n, F f) {
    C c;
    Filling filling(c, n);
    for (std::size_t j = 0; j < n; ++j) filling.append(f(j));
    filling.finish();
    return c;
  }
  static void checkLength(std::size_t) noexcept {}

  // Fills the container as its entries are read from the window. Made with
  // the count, which the input in hand bounds (reserved where the
  // container can); finish() after the last entry.
  class Filling {
   public:
    Filling(C& c, std::size_t n) : c_(c) {
      c_.clear();
      if constexpr (requires { c_.reserve(n); }) c_.reserve(n);
    }

    // Reads one entry and inserts it; false, inserting nothing, when the
    // window does not hold it. A map's key and value are read apart and
    // moved into the node, as a hand-written loop would.
    template <class R>
    bool tryAppend(const R& r, serial::Input& in) {
      if constexpr (KeyAndValueReadApart<C, R>) {
        typename C::key_type key;
        typename C::mapped_type value;
        if (!serial::tryReadInto(r.entry().first, in, key) ||
            !serial::tryReadInto(r.entry().second, in, value)) {
          return false;
        }
        insert(std::move(key), std::move(value));
      } else if constexpr (serial::ReadsInto<R> && std::default_initializable<E>) {
        E x;
        if (!serial::tryReadInto(r, in, x)) return false;
        insert(std::move(x));
      } else {
        std::optional<E> x = r.tryRead(in);
        if (!x) return false;
        insert(std::move(*x));
      }
      return true;
    }
    void append(E&& x) { insert(std::move(x)); }
    void finish() const {
      if (repeated_ == kNone) return;
      serial::fail(std::string(requires { typename C::mapped_type; } ? "map" : "set") + ": entry " +
                   std::to_string(repeated_) + " repeats a key");
    }

   private:
    template <class... Args>
    void insert(Args&&... args) {
      const std::size_t before = c_.size();
      c_.emplace_hint(c_.end(), std::forward<Args>(args)...);
      if (UniqueKeys && c_.size() == before && repeated_ == kNone) repeated_ = next_;
      ++next_;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    C& c_;
    std::size_t next_ = 0;
    std::size_t repeated_ = kNone;  // the first entry that repeated a key
  };
};

template <class K, class V, class... P>
struct Assembly<std::map<K, V, P...>> : NodeAssembly<std::map<K, V, P...>, std::pair<K, V>, true> {
};
template <class K, class V, class... P>
struct Assembly<std::multimap<K, V, P...>>
    : NodeAssembly<std::multimap<K, V, P...>, std::pair<K, V>, false> {};
template <class K, class V, class... P>
struct Assembly<std::unordered_map<K, V, P...>>
    : NodeAssembly<std::unordered_map<K, V, P...>, std::pair<K, V>, true> {};
template <class K, class V, class... P>
struct Assembly<std::unordered_multimap<K, V, P...>>
    : NodeAssembly<std::unordered_multimap<K, V, P...>, std::pair<K, V>, false> {};
template <class K, class... P>
struct Assembly<std::set<K, P...>> : NodeAssembly<std::set<K, P...>, K, true> {};
template <class K, class... P>
struct Assembly<std::multiset<K, P...>> : NodeAssembly<std::multiset<K, P...>, K, false> {};
template <class K, class... P>
struct Assembly<std::unordered_set<K, P...>> : NodeAssembly<std::unordered_set<K, P...>, K, true> {
};
template <class K, class... P>
struct Assembly<std::unordered_multiset<K, P...>>
    : NodeAssembly<std::unordered_multiset<K, P...>, K, false> {};

// Reads entries one at a time, never as a fixed-width run: they are
// inserted one by one in any case.
template <serial::Reader R>
class EntryReader {
 public:
  using value_type = typename R::value_type;
  static constexpr std::size_t minSize = serial::minSizeOf<R>;

  explicit EntryReader(R inner) : inner_(std::move(inner)) {}

  std::optional<value_type> tryRead(serial::Input& in) const requires serial::FastReader<R> {
    return inner_.tryRead(in);
  }
  serial::Task<value_type> read(serial::Input& in) const { return inner_.read(in); }
  // The entry's own reader (a map's: its key's and value's, as a pair's).
  const R& entry() const noexcept { return inner_; }

 private:
  R inner_;
};

// The codec of a node container C of entries E (a map's: key, then value).
template <class C, class E>
struct NodeCodec {
  static void put(serial::Builder& out, const C& c) {
    putCount(out, c.size());
    for (const auto& entry : c) {
      if constexpr (requires { entry.second; }) {
        serial::put(out, entry.first);
        serial::put(out, entry.second);
      } else {
        serial::put(out, entry);
      }
    }
  }
  static auto get() {
    using R = EntryReader<decltype(serial::get<E>())>;
    return VectorReader<C, R>(R(serial::get<E>()));
  }
};

}  // namespace arraywire::detail

namespace serial {

template <Serialize K, Serialize V, class... P>
struct SerializeImpl<std::map<K, V, P...>>
    : arraywire::detail::NodeCodec<std::map<K, V, P...>, std::pair<K, V>> {};
template <Serialize K, Serialize V, class... P>
struct SerializeImpl<std::multimap<K, V, P...>>
    : arraywire::detail::NodeCodec<std::multimap<K, V, P...>, std::pair<K, V>> {};
template <Serialize K, Serialize V, class... P>
struct SerializeImpl<std::unordered_map<K, V, P...>>
    : arraywire::detail::NodeCodec<std::unordered_map<K, V, P...>, std::pair<K, V>> {};
template <Serialize K, Serialize V, class... P>
struct SerializeImpl<std::unordered_multimap<K, V, P...>>
    : arraywire::detail::NodeCodec<std::unordered_multimap<K, V, P...>, std::pair<K, V>> {};
template <Serialize K, class... P>
struct SerializeImpl<std::set<K, P...>> : arraywire::detail::NodeCodec<std::set<K, P...>, K> {};
template <Serialize K, class... P>
struct SerializeImpl<std::multiset<K, P...>>
    : arraywire::detail::NodeCodec<std::multiset<K, P...>, K> {};
template <Serialize K, class... P>
struct SerializeImpl<std::unordered_set<K, P...>>
    : arraywire::detail::NodeCodec<std::unordered_set<K, P...>, K> {};
template <Serialize K, class... P>
struct SerializeImpl<std::unordered_multiset<K, P...>>
    : arraywire::detail::NodeCodec<std::unordered_multiset<K, P...>, K> {};

}  // namespace serial
