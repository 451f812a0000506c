// copoint of a function whose argument type has no default value does not
// compile.
#include <functional>

#include <unitwrap/copointed.hpp>

struct NoDefault {
  explicit NoDefault(int) {}
};

#ifdef QUARTET_REJECT
const std::function<int(NoDefault)> structure = [](NoDefault) { return 1; };
#else
const std::function<int(long)> structure = [](long) { return 1; };
#endif

int value = unitwrap::copoint(structure);
