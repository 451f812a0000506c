// defStyle for the default custom type, instantiated once here.
#include <tallyline/default_style.hpp>

namespace tallyline::detail {

template Style<std::monostate> defaultStyleOf<std::monostate>();

}  // namespace tallyline::detail
