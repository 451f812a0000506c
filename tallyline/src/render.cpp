// The renderer for the default custom type, instantiated once here.
#include <tallyline/render.hpp>

namespace tallyline {

namespace detail {
// An explicit instantiation definition emits this function's code here, so the template's body
// must be visible through the include and the parameter list must match its declaration.
template void renderProgressBarInto<std::monostate>(std::string& out,
                                                    const Style<std::monostate>& style,
                                                    const Progress<std::monostate>& progress,
                                                    const Timing& timing, std::string_view ending);
}  // namespace detail
// It stands outside detail because an explicit instantiation must sit in a namespace enclosing its
// template.
template std::string renderProgressBar<std::monostate>(const Style<std::monostate>& style,
                                                       const Progress<std::monostate>& progress,
                                                       const Timing& timing);

}  // namespace tallyline
