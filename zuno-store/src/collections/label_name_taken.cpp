/*
 * Looks for one matching label row; its presence is the answer and the selected value is not used.
 */
#include "collections/label_name_taken.hpp"

#include "lib/sqlite/rows.hpp"

namespace zuno::store {

std::expected<bool, sqlite::Error> label_name_taken(sqlite::Connection& connection,
                                                    std::string_view name,
                                                    std::optional<std::int64_t> exclude) {
    // The IS NULL test is needed because id <> NULL is never true and would hide every label.
    auto row = sqlite::optional_row(
        connection,
        "SELECT 1 FROM labels WHERE name = ?1 COLLATE NOCASE AND (?2 IS NULL OR id <> ?2)",
        sqlite::column<std::int64_t>(0), name, exclude);
    if (!row)
        return std::unexpected(row.error());
    return row->has_value();
}

}  // namespace zuno::store
