/*
 * Finds a result column by comparing names one by one, case included, and reads integer columns as
 * booleans, handing read errors on to the caller.
 */
#include "tracks/column_lookup.hpp"

#include <fmt/format.h>

namespace zuno::store::tracks {

std::expected<int, sqlite::Error> column_index(const sqlite::Statement& statement,
                                               std::string_view name) {
    const int count = statement.column_count();
    for (int i = 0; i < count; ++i) {
        // The leftmost match wins, so a query over joined tables needs distinct aliases.
        if (statement.column_name(i) == name)
            return i;
    }
    return std::unexpected(sqlite::mismatch_error(fmt::format("no column named {}", name)));
}

std::expected<bool, sqlite::Error> bool_at(const sqlite::Statement& statement, int column) {
    auto value = statement.int64_at(column);
    if (!value)
        return std::unexpected(value.error());
    return *value != 0;
}

}  // namespace zuno::store::tracks
