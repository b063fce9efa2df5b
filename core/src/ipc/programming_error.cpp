/*
 * Reports a message to the log and to stderr, then ends the process; the flush precedes
 * std::terminate, which need not flush streams.
 */
#include "zuno/core/ipc/programming_error.hpp"

#include <cstdio>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "zuno/domain/log.hpp"

namespace zuno::core::ipc {

void programming_error(std::string_view target, std::string_view message) {
    domain::log::error(target, std::string(message));
    fmt::print(stderr, "{}: {}\n", target, message);
    std::fflush(stderr);
    std::terminate();
}

}  // namespace zuno::core::ipc
