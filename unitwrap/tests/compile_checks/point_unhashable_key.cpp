// point of a hash map whose key type has no std::hash does not compile.
#include <unitwrap/pointed.hpp>

struct Key {
  int id = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

#ifdef QUARTET_REJECT
using Served = functors::HashMap<Key, int>;
#else
using Served = functors::HashMap<int, int>;
#endif

Served value = unitwrap::point<Served>(1);
