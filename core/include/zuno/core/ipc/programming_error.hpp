#pragma once
#include <string_view>

namespace zuno::core::ipc {

// A programming error found at run time (an event emitted before setup, a payload type missing
// from the registration, two events under one name): logged, then the process ends through
// std::terminate, where the panic hook records it.
[[noreturn]] void programming_error(std::string_view target, std::string_view message);

}  // namespace zuno::core::ipc
