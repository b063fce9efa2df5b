/*
 * Tells whether a label already has a name, ignoring ASCII case; a given id is left out, so a
 * label doesn't clash with itself.
 */
#include "zuno/store/label_names.hpp"

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

std::expected<bool, StoreError> label_name_exists(const Store& store, std::string_view name,
                                                  std::optional<std::int64_t> exclude) {
    return ops::read(
        store, "DB_LABELS_WRITE_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
            // Without the NULL test an absent `exclude` would match nothing, since `id <> NULL` is
            // never true.
            auto row = sqlite::optional_row(
                connection,
                "SELECT 1 FROM labels WHERE name = ?1 COLLATE NOCASE AND (?2 IS NULL OR id <> ?2)",
                sqlite::column<std::int64_t>(0), name, exclude);
            if (!row)
                return std::unexpected(row.error());
            return row->has_value();
        });
}

}  // namespace zuno::store
