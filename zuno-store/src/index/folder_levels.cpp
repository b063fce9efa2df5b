#include "index/folder_levels.hpp"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "folders/folder_groups.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/folder_paths.hpp"

namespace zuno::store::index {
namespace {

// The present tracks' stored paths, the rows the folder statements read for a root.
constexpr std::string_view kPresentPathsSql =
    "SELECT root_id, id, rel_path FROM tracks WHERE missing_since IS NULL AND root_offline = 0";

struct LevelGroups {
    folders::FolderGroups groups;
    std::vector<std::int64_t> direct_ids;
};
using RootGroups =
    std::unordered_map<std::string, LevelGroups, FolderLevels::PrefixHash, std::equal_to<>>;

LevelGroups& groups_of(RootGroups& levels, std::string_view prefix) {
    if (auto found = levels.find(prefix); found != levels.end())
        return found->second;
    return levels.emplace(std::string(prefix), LevelGroups{}).first->second;
}

// A path counts in the level of every prefix it begins with: the top, and each of its own
// leading pieces up to and with a "/". What follows is the rest the statements read; the track
// lies directly in the level of its longest prefix.
void add_path(RootGroups& levels, std::int64_t id, std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string_view whole(path);
    LevelGroups* direct = &groups_of(levels, "");
    direct->groups.add(whole, false);
    for (auto at = whole.find('/'); at != std::string_view::npos; at = whole.find('/', at + 1)) {
        direct = &groups_of(levels, whole.substr(0, at + 1));
        direct->groups.add(whole.substr(at + 1), false);
    }
    direct->direct_ids.push_back(id);
}

bool row_before(const FolderLevelRow& a, const FolderLevelRow& b) {
    return a.name != b.name && (!a.name || (b.name && *a.name < *b.name));
}

}  // namespace

std::expected<FolderLevels, sqlite::Error> read_folder_levels(sqlite::Connection& connection) {
    std::unordered_map<std::int64_t, RootGroups> groups;
    auto visited = sqlite::visit_rows(
        connection, kPresentPathsSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto keys = sqlite::columns<std::int64_t, std::int64_t>()(row);
            if (!keys)
                return std::unexpected(keys.error());
            auto path = row.text_view_at(2);
            if (!path)
                return std::unexpected(path.error());
            add_path(groups[std::get<0>(*keys)], std::get<1>(*keys), std::string(*path));
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    FolderLevels levels;
    for (auto& [root, level_groups] : groups) {
        auto& held = levels.roots[root];
        for (auto& [prefix, level] : level_groups) {
            FolderLevels::Level kept{std::move(level.groups).rows(), std::move(level.direct_ids)};
            std::sort(kept.rows.begin(), kept.rows.end(), row_before);
            kept.rows.shrink_to_fit();
            std::sort(kept.direct_ids.begin(), kept.direct_ids.end());
            kept.direct_ids.shrink_to_fit();
            held.emplace(prefix, std::move(kept));
        }
    }
    return levels;
}

std::optional<std::vector<FolderLevelRow>> held_folder_level(const FolderLevels& levels,
                                                             std::int64_t root_id,
                                                             std::string_view prefix,
                                                             std::int64_t prefix_chars) {
    // The statements read the whole root for a prefix of no characters, whatever its text.
    std::string_view key;
    if (prefix_chars != 0) {
        if (prefix.empty() || prefix.back() != '/' || !domain::text::is_valid_utf8(prefix) ||
            domain::text::count_code_points(prefix) != static_cast<std::size_t>(prefix_chars))
            return std::nullopt;
        key = prefix;
    }
    const auto root = levels.roots.find(root_id);
    if (root == levels.roots.end())
        return std::vector<FolderLevelRow>{};
    const auto level = root->second.find(key);
    if (level == root->second.end())
        return std::vector<FolderLevelRow>{};
    return level->second.rows;
}

std::optional<std::vector<std::int64_t>> held_folder_tracks(
    const FolderLevels& levels, std::int64_t root_id,
    const std::optional<domain::FolderScopeDto>& folder) {
    // As the statements' folder condition reads the scope: a path that does not normalise
    // selects nothing; the root's top with everything below is the whole root.
    std::optional<std::string> path;
    bool recursive = true;
    if (folder) {
        path = normalize_folder_path(folder->rel_path);
        if (!path)
            return std::vector<std::int64_t>{};
        recursive = folder->recursive;
    }
    std::string prefix = path && !path->empty() ? *path + "/" : std::string();
    if (!domain::text::is_valid_utf8(prefix))
        return std::nullopt;
    const auto root = levels.roots.find(root_id);
    if (root == levels.roots.end())
        return std::vector<std::int64_t>{};
    std::vector<std::int64_t> ids;
    if (!recursive) {
        if (const auto level = root->second.find(prefix); level != root->second.end())
            ids = level->second.direct_ids;
        return ids;
    }
    for (const auto& [key, level] : root->second)
        if (key.starts_with(prefix))
            ids.insert(ids.end(), level.direct_ids.begin(), level.direct_ids.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace zuno::store::index
