// point of a pair whose first type has no default value does not compile.
#include <utility>

#include <unitwrap/pointed.hpp>

struct NoDefault {
  explicit NoDefault(int) {}
};

#ifdef QUARTET_REJECT
using Served = std::pair<NoDefault, int>;
#else
using Served = std::pair<long, int>;
#endif

Served value = unitwrap::point<Served>(1);
