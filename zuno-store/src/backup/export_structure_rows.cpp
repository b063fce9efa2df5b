// The folders, playlists with their items and the history of a backup's row export.
#include <string>
#include <unordered_map>

#include "backup/export_references.hpp"
#include "lib/sqlite/rows.hpp"
#include "tracks/column_lookup.hpp"

namespace zuno::store::backup {

namespace {

using sqlite::Error;

// Siblings are later grouped in the order they arrive, so this sort alone decides their order
// within a parent.
constexpr std::string_view kFoldersSql =
    "SELECT id, name, parent_id, collapsed FROM playlist_folders ORDER BY position, id";
// playlist_row_of finds these columns by name, so their order is free but a renamed column must
// change in both places. Rows with deleted_at set are left out, which is how the items of such
// playlists later find no entry.
constexpr std::string_view kPlaylistsSql =
    "SELECT id, name, description, folder_id, pinned, kind, rules_json, sort_json,\n"
    "  created_at, updated_at\n"
    "  FROM playlists WHERE deleted_at IS NULL ORDER BY position, id";
// Sorted by position within each playlist, so appending the items one by one is enough to keep
// their order. The id settles equal positions.
constexpr std::string_view kPlaylistItemsSql =
    "SELECT playlist_id, track_id, added_at FROM playlist_items ORDER BY playlist_id, position, id";
constexpr std::string_view kHistorySql =
    "SELECT track_id, started_at, played_ms, completed, skipped, counted, source_kind\n"
    "  FROM play_events ORDER BY started_at, id";

struct ExportFolderRow {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::int64_t> parent_id;
    bool collapsed = false;
};

struct ExportPlaylistRow {
    // Kept beside the entry to match playlist_items to the playlist after the entry has been moved
    // into the document.
    std::int64_t id = 0;
    PlaylistEntry entry;
};

// Reads a playlist row by its column names.
std::expected<ExportPlaylistRow, Error> playlist_row_of(const sqlite::Statement& row) {
    ExportPlaylistRow out;
    // The result has two layers: the outer expected fails when the column cannot be found or read,
    // and the inner optional is empty when the cell is NULL.
    auto text = [&](std::string_view name) -> std::expected<std::optional<std::string>, Error> {
        auto at = tracks::column_index(row, name);
        if (!at)
            return std::unexpected(at.error());
        return row.optional_text_at(*at);
    };
    auto number = [&](std::string_view name) -> std::expected<std::optional<std::int64_t>, Error> {
        auto at = tracks::column_index(row, name);
        if (!at)
            return std::unexpected(at.error());
        return row.optional_int64_at(*at);
    };
    auto id = number("id");
    auto name = text("name");
    auto description = text("description");
    auto folder = number("folder_id");
    auto pinned = number("pinned");
    auto kind = text("kind");
    auto rules = text("rules_json");
    auto sort = text("sort_json");
    auto created = number("created_at");
    auto updated = number("updated_at");
    // The ten cells are read first and checked here, in two loops because the lists hold different
    // types. An error in a number column is therefore returned before one in a text column,
    // whatever their order in the row.
    for (const auto* failed : {&id, &folder, &pinned, &created, &updated})
        if (!*failed)
            return std::unexpected(failed->error());
    for (const auto* failed : {&name, &description, &kind, &rules, &sort})
        if (!*failed)
            return std::unexpected(failed->error());
    // Past the two loops each result holds a value, so the dereferences below are allowed.
    out.id = id->value_or(0);
    out.entry.name = std::move(*name).value_or("");
    out.entry.description = std::move(*description);
    // The first star opens the expected and the second the optional. A folder id outside the
    // unsigned 32-bit range gives none, so the playlist is kept but without a folder.
    if (*folder)
        out.entry.folder = folder_number(**folder);
    out.entry.pinned = pinned->value_or(0) != 0;
    // Only the exact text "smart" sets this. A NULL or any other kind makes an ordinary playlist.
    out.entry.smart = kind->value_or("") == "smart";
    out.entry.rules_json = std::move(*rules);
    out.entry.sort_json = std::move(*sort);
    out.entry.created_at = created->value_or(0);
    out.entry.updated_at = updated->value_or(0);
    return out;
}

}  // namespace

// Writes each folder after its parent. The rows are grouped by parent id, then the groups are
// walked from the top level down with an explicit stack instead of recursion, so deep nesting
// costs heap and not call stack.
std::expected<void, Error> export_folder_rows(sqlite::Connection& connection, BackupDoc& doc) {
    auto rows = sqlite::collect_rows(
        connection, kFoldersSql,
        [](const sqlite::Statement& row) -> std::expected<ExportFolderRow, Error> {
            auto values = sqlite::columns<std::int64_t, std::optional<std::string>,
                                          std::optional<std::int64_t>, std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            auto& [id, name, parent, collapsed] = *values;
            return ExportFolderRow{id, std::move(name).value_or(""), parent, collapsed != 0};
        });
    if (!rows)
        return std::unexpected(rows.error());
    // The folders of each parent in query order; the top level under no parent.
    std::vector<std::size_t> top_level;
    // Keyed by the parent id as stored, whether or not that folder exists. The values are indexes
    // into rows, and each row sits in exactly one group.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> children;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const auto& parent = (*rows)[i].parent_id;
        if (parent)
            children[*parent].push_back(i);
        else
            top_level.push_back(i);
    }
    // The parent pushed last is expanded first; a folder whose parent is never written (gone,
    // or in a cycle) is never reached.
    std::vector<const std::vector<std::size_t>*> stack{&top_level};
    while (!stack.empty()) {
        const auto* group = stack.back();
        stack.pop_back();
        // A whole group is written before any of its children. With A and B at the top, A1 under A
        // and B1 under B, the output is A, B, B1, A1.
        for (const std::size_t i : *group) {
            auto& row = (*rows)[i];
            doc.folders.push_back(FolderEntry{
                folder_number(row.id).value_or(0xFFFF'FFFF), std::move(row.name),
                row.parent_id ? folder_number(*row.parent_id) : std::nullopt, row.collapsed});
            // The pointer stays valid because children is not changed once the walk has begun.
            if (auto found = children.find(row.id); found != children.end())
                stack.push_back(&found->second);
        }
    }
    return {};
}

// The playlists go in first, so that each item can find its playlist by index. If the item query
// then fails, the playlists already written stay in doc without their items.
std::expected<void, Error> export_playlist_rows(sqlite::Connection& connection,
                                                ExportReferences& refs, BackupDoc& doc) {
    auto playlists = sqlite::collect_rows(connection, kPlaylistsSql, playlist_row_of);
    if (!playlists)
        return std::unexpected(playlists.error());
    std::unordered_map<std::int64_t, std::size_t> playlist_positions;
    for (auto& row : *playlists) {
        // Records the index the entry gets from the push below, so it must be taken before that
        // push.
        playlist_positions.emplace(row.id, doc.playlists.size());
        doc.playlists.push_back(std::move(row.entry));
    }
    auto items = sqlite::collect_rows(connection, kPlaylistItemsSql,
                                      sqlite::columns<std::int64_t, std::int64_t, std::int64_t>());
    if (!items)
        return std::unexpected(items.error());
    for (const auto& [playlist_id, track_id, added_at] : *items) {
        // The track first: an item of a playlist in the trash still makes its reference.
        const auto track = refs.track_ref_index(track_id);
        if (!track)
            continue;
        // An item is dropped when its playlist was not exported. The lookup uses the row id, since
        // the entries in doc.playlists are addressed by index only.
        if (auto playlist = playlist_positions.find(playlist_id);
            playlist != playlist_positions.end())
            doc.playlists[playlist->second].items.push_back(PlaylistItemEntry{*track, added_at});
    }
    return {};
}

// Events are written in order of their start, and an event whose track is unknown is skipped. This
// step makes references too, so a track that was only ever played still enters the document.
std::expected<void, Error> export_history_rows(sqlite::Connection& connection,
                                               ExportReferences& refs, BackupDoc& doc) {
    auto events = sqlite::collect_rows(
        connection, kHistorySql,
        sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                        std::int64_t, std::optional<std::string>>());
    if (!events)
        return std::unexpected(events.error());
    // Counts the entries already present, since reserve takes a total and not an addition. Skipped
    // events only leave some capacity unused.
    doc.history.reserve(doc.history.size() + events->size());
    for (auto& [track_id, started_at, played_ms, completed, skipped, counted, source] : *events) {
        const auto track = refs.track_ref_index(track_id);
        if (!track)
            continue;
        // The three flags are stored as integers, and any nonzero value counts as true. The source
        // is handed on as an optional, so a NULL is not turned into text.
        doc.history.push_back(HistoryEntry{*track, started_at, played_ms, completed != 0,
                                           skipped != 0, counted != 0, std::move(source)});
    }
    return {};
}

}  // namespace zuno::store::backup
