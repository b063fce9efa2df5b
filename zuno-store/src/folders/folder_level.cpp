#include "folders/folder_level_sql.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/folders.hpp"

namespace zuno::store {

std::expected<std::vector<FolderLevelRow>, StoreError> list_folder_level(
    const Store& store, std::int64_t root_id, std::string_view prefix, std::int64_t prefix_chars) {
    return ops::read(
        store, kListFoldersFailed,
        [&](sqlite::Connection& connection)
            -> std::expected<std::vector<FolderLevelRow>, sqlite::Error> {
            return sqlite::collect_rows(
                connection, folders_sql::kFolderLevel,
                [](const sqlite::Statement& row) -> std::expected<FolderLevelRow, sqlite::Error> {
                    auto values = sqlite::columns<std::optional<std::string>, std::int64_t,
                                                  std::optional<std::int64_t>>()(row);
                    if (!values)
                        return std::unexpected(values.error());
                    auto& [name, n, deeper] = *values;
                    return FolderLevelRow{std::move(name), n, deeper};
                },
                root_id, std::string(prefix), prefix_chars);
        });
}

}  // namespace zuno::store
