// copoint of a Compose over an inner type without copoint does not compile.
#include <optional>

#include <unitwrap/copointed.hpp>

#ifdef QUARTET_REJECT
using Structure = functors::Compose<functors::Identity, std::optional, int>;
#else
using Structure = functors::Compose<functors::Identity, functors::Identity, int>;
#endif

const Structure structure{};
int value = unitwrap::copoint(structure);
