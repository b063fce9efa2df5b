#pragma once

#include <cerrno>
#include <system_error>

namespace zuno::fs::detail {

// The error of the last failed system call, as a std::error_code.
inline std::error_code last_error() {
    return {errno, std::system_category()};
}

}  // namespace zuno::fs::detail
