// point of a Compose over an inner type without point does not compile.
#include <memory>
#include <optional>
#include <vector>

#include <unitwrap/pointed.hpp>

#ifdef QUARTET_REJECT
using Served = functors::Compose<std::vector, std::unique_ptr, int>;
#else
using Served = functors::Compose<std::vector, std::optional, int>;
#endif

Served value = unitwrap::point<Served>(1);
