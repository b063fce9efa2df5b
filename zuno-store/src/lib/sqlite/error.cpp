/*
 * Formats an engine error as one line of text, and builds the layer's own errors with the primary
 * code repeated as the extended one.
 */
#include "lib/sqlite/error.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

namespace zuno::store::sqlite {

std::string Error::text() const {
    return fmt::format("{} ({}, code {})", message, sqlite3_errstr(code), extended);
}

Error mismatch_error(std::string message) {
    return Error{SQLITE_MISMATCH, SQLITE_MISMATCH, std::move(message)};
}

Error read_only_error(std::string message) {
    return Error{SQLITE_READONLY, SQLITE_READONLY, std::move(message)};
}

}  // namespace zuno::store::sqlite
