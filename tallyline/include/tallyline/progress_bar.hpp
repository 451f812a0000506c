// tallyline/progress_bar.hpp: all of tallyline, as tallyline/tallyline.hpp, kept for the includes
// that name it.
#pragma once

#include <tallyline/requires_cxx20.hpp>

#include <tallyline/tallyline.hpp>
