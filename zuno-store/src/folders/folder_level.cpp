/*
 * Lists one folder level of a root: the names directly below a prefix with their track counts. A
 * current catalogue snapshot answers first; otherwise one of three statements is picked by the
 * shape of the prefix, and its rows pass through a visitor into `groups`, which becomes the answer
 * once the walk has succeeded.
 */
#include "zuno/store/folders.hpp"

#include <string>
#include <string_view>

#include "folders/folder_groups.hpp"
#include "folders/folder_level_sql.hpp"
#include "index/current_snapshot.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

// `prefix_chars` counts characters, as substr does, not bytes: "Björk/" is 6, though 7 bytes in
// UTF-8.
std::expected<std::vector<FolderLevelRow>, StoreError> list_folder_level(
    const Store& store, std::int64_t root_id, std::string_view prefix, std::int64_t prefix_chars) {
    // The catalogue index holds every level while it is current; else the statements answer.
    if (const auto snapshot = index::current_snapshot(store))
        if (auto rows = index::held_folder_level(snapshot->folders, root_id, prefix, prefix_chars))
            return std::move(*rows);
    return ops::read(
        store, kListFoldersFailed,
        [&](sqlite::Connection& connection)
            -> std::expected<std::vector<FolderLevelRow>, sqlite::Error> {
            folders::FolderGroups groups;
            bool raw = false;
            auto visit = [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                auto rest = row.text_view_at(0);
                if (!rest)
                    return std::unexpected(rest.error());
                groups.add(*rest, raw);
                return {};
            };
            const auto first_cut = prefix.find('/');
            std::expected<std::size_t, sqlite::Error> visited = 0;
            if (prefix_chars == 0) {
                // Set before the walk, since the visitor reads it by reference for each row.
                raw = true;
                visited = sqlite::visit_rows(connection, folders_sql::kTopPaths, visit, root_id);
            } else if (first_cut == std::string_view::npos) {
                visited = sqlite::visit_rows(connection, folders_sql::kFolderRests, visit, root_id,
                                             std::string(prefix), prefix_chars);
            } else {
                const std::string first(prefix.substr(0, first_cut));
                // "0" is the byte after "/" and "]" the byte after "\", so for "Rock/Live/" the
                // ranges run from "Rock/" to before "Rock0" and from "Rock\" to before "Rock]".
                visited = sqlite::visit_rows(connection, folders_sql::kFolderRestsBelow, visit,
                                             root_id, std::string(prefix), prefix_chars,
                                             first + "/", first + "0", first + "\\", first + "]");
            }
            if (!visited)
                return std::unexpected(visited.error());
            return std::move(groups).rows();
        });
}

}  // namespace zuno::store
