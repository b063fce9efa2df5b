#pragma once
// Small statement helpers for the override and save code: one optional row, a column list.
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::overrides {

template <class... Args>
std::expected<sqlite::Statement, sqlite::Error> bound(sqlite::Connection& connection,
                                                      std::string_view sql, const Args&... args) {
    auto statement = connection.prepare(sql);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto ok = statement->bind_all(args...); !ok)
        return std::unexpected(ok.error());
    return statement;
}

// Steps once: the statement positioned on its first row, or nothing.
inline std::expected<bool, sqlite::Error> first_row(sqlite::Statement& statement) {
    return statement.step();
}

inline sqlite::Error no_row_error() {
    return sqlite::mismatch_error("no row");
}

}  // namespace zuno::store::overrides
