#pragma once
// The calling thread's backtrace as text: numbered frames with their (demangled) symbol names,
// each followed by the module it lives in. Symbol names of the program itself need it to be
// linked with -rdynamic.
#include <string>

namespace zuno::domain {

// `skip` leaves out that many innermost frames besides this function's own.
std::string capture_backtrace(int skip = 0);

}  // namespace zuno::domain
