// A program outside the tree that uses each installed library once.
#include <arraywire/version.hpp>
#include <cstdio>
#include <fieldfold/version.hpp>
#include <tallyline/version.hpp>
#include <unitwrap/version.hpp>

int main() {
  std::printf("tallyline %s, arraywire %s, unitwrap %s, fieldfold %s\n",
              tallyline::version().data(), arraywire::version().data(),
              unitwrap::version().data(), fieldfold::version().data());
  return 0;
}
