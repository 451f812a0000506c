// Renders one bar in the default style with tallyline.
#include <tallyline/tallyline.hpp>

#include <string>

std::string render(const tallyline::Progress<>& progress, const tallyline::Timing& timing) {
  return tallyline::renderProgressBar(tallyline::defStyle, progress, timing);
}
