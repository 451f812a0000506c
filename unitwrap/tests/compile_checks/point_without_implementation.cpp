// point of a type without an implementation does not compile.
#include <memory>
#include <optional>

#include <unitwrap/pointed.hpp>

#ifdef QUARTET_REJECT
using Served = std::unique_ptr<int>;
#else
using Served = std::optional<int>;
#endif

Served value = unitwrap::point<Served>(1);
