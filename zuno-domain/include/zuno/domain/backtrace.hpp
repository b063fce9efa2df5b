#pragma once
// A backtrace of the calling thread, rendered as text: numbered frames with their demangled
// symbol names, each followed by its source location where the debug information knows it.
#include <string>

namespace zuno::domain {

// Captures now; the frames of the capture itself and `skip` more of its callers are left out.
std::string capture_backtrace(unsigned skip = 0);

}  // namespace zuno::domain
