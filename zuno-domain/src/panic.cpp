/*
 * Formats a source position as "file:line:column" and raises panics as exceptions that carry the
 * message, the given position and a backtrace captured before the throw.
 */
#include "zuno/domain/panic.hpp"

#include <fmt/format.h>

#include "zuno/domain/backtrace.hpp"

namespace zuno::domain {

std::string location_text(const std::source_location& where) {
    return fmt::format("{}:{}:{}", where.file_name(), where.line(), where.column());
}

void panic(const std::string& message, std::source_location where) {
    throw Panic(message, where, capture_backtrace());
}

}  // namespace zuno::domain
