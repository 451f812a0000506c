// The library's one copy of the codecs its header declares.
#include <arraywire/detail/compiled_codecs.hpp>

ARRAYWIRE_COMPILED_CODECS()
