/*
 * Turns a SqlBuilder into a statement ready to step: its text is prepared, then its values are
 * bound by position, and the first failure ends the work with that error.
 */
#pragma once
// Prepares a built statement on a connection and binds its values in order.
#include <expected>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/sql_builder.hpp"

namespace zuno::store::query {

inline std::expected<sqlite::Statement, sqlite::Error> prepare_built(sqlite::Connection& connection,
                                                                     const SqlBuilder& builder) {
    auto statement = connection.prepare(builder.sql());
    if (!statement)
        return std::unexpected(statement.error());
    int index = 0;
    for (const auto& value : builder.values()) {
        // SQLite numbers parameters from 1, so the first value goes to index 1, not 0.
        ++index;
        auto bound = std::visit(
            [&](const auto& v) {
                // Widened so that 32-bit values share the 64-bit integer bind.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::int32_t>)
                    return statement->bind(index, std::int64_t{v});
                else
                    return statement->bind(index, v);
            },
            value);
        if (!bound)
            return std::unexpected(bound.error());
    }
    return statement;
}

}  // namespace zuno::store::query
