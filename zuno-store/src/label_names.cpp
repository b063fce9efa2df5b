#include "zuno/store/label_names.hpp"

#include "ops/operation.hpp"

namespace zuno::store {

std::expected<bool, StoreError> label_name_exists(const Store& store, std::string_view name,
                                                  std::optional<std::int64_t> exclude) {
    return ops::read(
        store, "DB_LABELS_WRITE_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
            auto statement = connection.prepare(
                "SELECT 1 FROM labels WHERE name = ?1 COLLATE NOCASE AND (?2 IS NULL OR id <> ?2)");
            if (!statement)
                return std::unexpected(statement.error());
            if (auto bound = statement->bind_all(name, exclude); !bound)
                return std::unexpected(bound.error());
            auto row = statement->step();
            if (!row)
                return std::unexpected(row.error());
            return *row;
        });
}

}  // namespace zuno::store
