// The greatest of unbounded values has no identity, so a fold that ends in
// the identity cannot be built.
#include <fieldfold/generic.hpp>

#include <string>
#include <vector>

struct Names {
  algebra::Sum<int> count;
#ifdef QUARTET_REJECT
  algebra::Max<std::string> last;
#else
  algebra::monoid::Last<std::string> last;
#endif
};

int main() { (void)fieldfold::gmconcat(std::vector<Names>{}); }
