#include "zuno/store/settings_rows.hpp"

#include "ops/clock.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

std::expected<std::optional<std::string>, StoreError> read_settings_row(const Store& store,
                                                                        const std::string& group) {
    return ops::read(store, "DB_GET_SETTING_FAILED",
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::optional<std::string>, sqlite::Error> {
                         auto statement = connection.prepare(
                             R"sql(SELECT json FROM settings WHERE "group" = ?1)sql");
                         if (!statement)
                             return std::unexpected(statement.error());
                         if (auto bound = statement->bind(1, group); !bound)
                             return std::unexpected(bound.error());
                         auto row = statement->step();
                         if (!row)
                             return std::unexpected(row.error());
                         if (!*row)
                             return std::optional<std::string>{};
                         auto json = statement->text_at(0);
                         if (!json)
                             return std::unexpected(json.error());
                         return std::optional<std::string>(std::move(*json));
                     });
}

std::expected<void, StoreError> write_settings_row(const Store& store,
                                                   std::span<const SettingsUpsert> upserts,
                                                   std::span<const std::string> deletes) {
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
