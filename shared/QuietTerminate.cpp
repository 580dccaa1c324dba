// An exception that nothing catches ends the program. The runtime library's own handler first
// prints the exception's type, demangled, to the error output, which a window program does not
// have, and it brings the whole demangler (about 50 KB) into every program for that. The
// programs link this unit directly, so the library's handler is never linked.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
} // namespace __gnu_cxx
