// copoint of a type that can hold no element does not compile.
#include <utility>
#include <vector>

#include <unitwrap/copointed.hpp>

#ifdef QUARTET_REJECT
const std::vector<int> structure{1};
#else
const std::pair<int, int> structure{0, 1};
#endif

int value = unitwrap::copoint(structure);
