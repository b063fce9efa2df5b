/*
 * Keeps settings as one JSON text per group, read singly and written in batches. A batch applies
 * its upserts first and its deletes after them, within one transaction call, and stops at the
 * first error.
 */
#include "zuno/store/settings_rows.hpp"

#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

std::expected<std::optional<std::string>, StoreError> read_settings_row(const Store& store,
                                                                        const std::string& group) {
    return ops::read(store, "DB_GET_SETTING_FAILED",
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::optional<std::string>, sqlite::Error> {
                         // A group that was never stored gives an empty optional, not an error.
                         // The column name is quoted because GROUP is an SQL keyword.
                         return sqlite::optional_row(
                             connection, R"sql(SELECT json FROM settings WHERE "group" = ?1)sql",
                             sqlite::column<std::string>(0), group);
                     });
}

std::expected<void, StoreError> write_settings_row(const Store& store,
                                                   std::span<const SettingsUpsert> upserts,
                                                   std::span<const std::string> deletes) {
    // Taken once, so that every row of the batch carries the same time.
    const std::int64_t now = ops::now_unix_ms();
    return ops::write_transaction(
        store, "DB_SET_SETTING_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
            for (const auto& upsert : upserts) {
                auto done = connection.run(
                    R"sql(INSERT INTO settings ("group", json, updated_at) VALUES (?1, ?2, ?3) ON CONFLICT("group") DO UPDATE SET json = excluded.json, updated_at = excluded.updated_at)sql",
                    upsert.group, upsert.json, now);
                if (!done)
                    return done;
            }
            // Running after the upserts, a delete wins when a group is in both lists. Deleting a
            // group that does not exist is no error.
            for (const auto& group : deletes) {
                auto done =
                    connection.run(R"sql(DELETE FROM settings WHERE "group" = ?1)sql", group);
                if (!done)
                    return done;
            }
            return {};
        });
}

}  // namespace zuno::store
