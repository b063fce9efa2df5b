// The playlists step of a restore: the backup's folders merged into the library's by name under
// the same parent, then its playlists merged by name in the same folder; a reused manual
// playlist gains only the tracks it lacks. Nothing that exists is renamed, moved or reordered.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "lib/sqlite/rows.hpp"
#include "restore_steps.hpp"
#include "row_batch.hpp"
#include "zuno/store/backup_checks.hpp"
#include "zuno/store/stored_rules.hpp"

namespace zuno::store::backup::restore {
namespace {

// Folders run first, because each one leaves a mapping from its document id to a library folder,
// and the playlists then resolve their folder through that map. A playlist entry is matched by
// name to a live library row or created under the limits below, and its items are appended after
// the ones already there. Folder depths, the folder count and the playlist count are read from the
// library once and advanced in memory with each insert. An entry that cannot be kept is counted in
// the report and passed over, while a failed statement ends the step with an error.
constexpr std::size_t kPlaylistNameMaxChars = 100;
constexpr std::size_t kDescriptionMaxChars = 500;
constexpr std::size_t kStoredRulesMaxBytes = 65'536;
constexpr int kFolderWalkMaxDepth = 68;
// Counted with a top-level folder as 1, so a folder may be created under a parent of depth 2 but
// not under one of depth 3.
constexpr int kFolderMaxDepth = 3;
constexpr std::int64_t kFolderLimit = 200;
constexpr std::int64_t kPlaylistLimit = 1'000;
constexpr std::int64_t kSmartPlaylistLimit = 50;
// Bounds the rows a playlist holds in total, those it had before the restore included.
constexpr std::int64_t kPlaylistItemLimit = 100'000;

using FolderId = std::optional<std::int64_t>;  // none: the top level

// Carries folder knowledge across entries: restore_folder both reads and extends it,
// restore_playlist just looks up. An insert has to update the map, the depth and the count
// together, or later entries are checked against stale limits.
struct FolderState {
    // The value may be none, which places the folder's contents at the top level. A skipped folder
    // is mapped to its parent, so its subfolders and playlists move up one level instead of being
    // lost.
    std::unordered_map<std::uint32_t, FolderId> by_document_id;
    std::unordered_map<std::int64_t, int> depth;  // a top-level folder is 1
    std::int64_t count = 0;

    // An id the map does not know gives the same answer as no id at all: the top level.
    FolderId lookup(std::optional<std::uint32_t> document_id) const {
        if (!document_id)
            return std::nullopt;
        const auto found = by_document_id.find(*document_id);
        return found != by_document_id.end() ? found->second : std::nullopt;
    }
    // The top level has depth 0, so that parent depth plus one is the depth of a new folder.
    int depth_of(FolderId folder) const {
        if (!folder)
            return 0;
        const auto found = depth.find(*folder);
        return found != depth.end() ? found->second : 0;
    }
};

// Every library folder's depth, the walk up its parents stopping at 68 so a cycle cannot hang.
std::expected<FolderState, StoreError> read_library_folders(sqlite::StatementCache& statements) {
    std::unordered_map<std::int64_t, std::optional<std::int64_t>> parents;
    auto rows = sqlite::visit_rows(
        statements, "SELECT id, parent_id FROM playlist_folders",
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::optional<std::int64_t>>()(row);
            if (!values)
                return std::unexpected(values.error());
            parents.emplace(std::get<0>(*values), std::get<1>(*values));
            return {};
        });
    if (!rows)
        return std::unexpected(restore_read_failed(rows.error()));
    FolderState state;
    state.count = static_cast<std::int64_t>(parents.size());
    // Worked example: for C inside B inside top-level A, the walk from C starts at 1, reaches B
    // for 2 and A for 3, and ends there as A has no parent. A parent id without a row ends the
    // walk too, as if the folder above were the top level. Folders caught in a cycle come out at
    // 68, which is past the depth limit, so nothing new is created inside them.
    for (const auto& [id, parent] : parents) {
        int depth = 1;
        auto up = parent;
        while (up && depth < kFolderWalkMaxDepth) {
            const auto next = parents.find(*up);
            if (next == parents.end())
                break;
            ++depth;
            up = next->second;
        }
        state.depth.emplace(id, depth);
    }
    return state;
}

// Maps the entry to an existing folder, a new one, or its parent when it is refused. Every
// successful path sets by_document_id for the entry, which its children and playlists rely on.
StepResult restore_folder(RestoreContext& context, FolderState& folders, const FolderEntry& entry) {
    // A parent listed later in the document is not known yet: the folder goes to the top.
    const FolderId parent = folders.lookup(entry.parent);
    const auto name = clean_short_text(entry.name, kPlaylistNameMaxChars);
    if (!name) {
        ++context.report.skipped_other;
        folders.by_document_id[entry.id] = parent;
        return {};
    }
    // IS rather than = lets a null parent match top-level rows. Since created folders are found
    // here as well, two entries with the same name and parent share one folder. The limits come
    // after this lookup, so an existing folder is reused even in a library that is already full.
    auto found = sqlite::optional_row(
        context.statements,
        "SELECT id FROM playlist_folders WHERE parent_id IS ?1 AND name = ?2 COLLATE NOCASE",
        sqlite::column<std::int64_t>(0), parent, *name);
    if (!found)
        return std::unexpected(restore_read_failed(found.error()));
    if (*found) {
        folders.by_document_id[entry.id] = **found;
        return {};
    }
    const int parent_depth = folders.depth_of(parent);
    if (parent_depth >= kFolderMaxDepth || folders.count >= kFolderLimit) {
        ++context.report.skipped_other;
        folders.by_document_id[entry.id] = parent;
        return {};
    }
    // The aggregate yields one row even without siblings, so the first folder under a parent gets
    // position 0; with siblings at 0 to 4 the new one gets 5.
    if (auto inserted = context.statements.run(
            "INSERT INTO playlist_folders (name, parent_id, position, collapsed)"
            " SELECT ?1, ?2, COALESCE(MAX(position) + 1, 0), ?3 FROM playlist_folders"
            " WHERE parent_id IS ?2",
            *name, parent, std::int64_t{entry.collapsed ? 1 : 0});
        !inserted)
        return std::unexpected(restore_write_failed(inserted.error()));
    // Must be read before another insert runs on this connection, which would replace the id.
    const auto created = context.statements.connection().last_insert_rowid();
    folders.depth[created] = parent_depth + 1;
    ++folders.count;
    ++context.report.folders_created;
    folders.by_document_id[entry.id] = created;
    return {};
}

// A stored text kept only when it is at most 64 KiB of well-formed JSON.
std::optional<std::string> accepted_rules_text(const std::optional<std::string>& text) {
    if (!text || text->size() > kStoredRulesMaxBytes || !nlohmann::json::accept(*text))
        return std::nullopt;
    return *text;
}

// Tells restore_playlist_items where the items go and how to treat them. `live` stays true for
// manual and reused playlists as well, so it has meaning just together with `created`.
struct RestoredPlaylist {
    std::int64_t id = 0;
    bool created = false;
    bool live = true;  // a created smart playlist that follows its rules
};

// Rows of any kind and state use up the limit of 1,000, so a playlist in the deleted state still
// takes a place.
struct PlaylistCounts {
    std::int64_t all = 0;  // soft-deleted ones included
};

// Creates the entry's playlist in `folder`; none when a limit or its rules refuse it.
std::expected<std::optional<RestoredPlaylist>, StoreError> create_restored_playlist(
    RestoreContext& context, PlaylistCounts& counts, const PlaylistEntry& entry,
    const std::string& name, FolderId folder) {
    if (counts.all >= kPlaylistLimit) {
        ++context.report.skipped_other;
        return std::nullopt;
    }
    bool live = true;
    std::optional<std::string> rules_json;
    std::optional<std::string> sort_json;
    if (entry.smart) {
        // A smart entry missing either text is dropped whole rather than turned into a manual
        // playlist.
        if (!entry.rules_json || !entry.sort_json ||
            entry.rules_json->size() > kStoredRulesMaxBytes) {
            ++context.report.skipped_other;
            return std::nullopt;
        }
        auto rules = deserialize_stored_rules(*entry.rules_json, *entry.sort_json);
        if (!rules) {
            ++context.report.skipped_other;
            return std::nullopt;
        }
        // Counted afresh for each smart entry, so those inserted earlier in this restore are
        // included.
        auto smart = sqlite::one_value<std::int64_t>(
            context.statements, "SELECT COUNT(*) FROM playlists WHERE kind = 'smart'",
            "smart playlist count");
        if (!smart)
            return std::unexpected(restore_read_failed(smart.error()));
        if (*smart >= kSmartPlaylistLimit) {
            ++context.report.skipped_other;
            return std::nullopt;
        }
        rules_json = accepted_rules_text(entry.rules_json);
        sort_json = accepted_rules_text(entry.sort_json);
        // A sort text too long to keep leaves the playlist live.
        live = !sort_json || rules->sort.live;
    }
    // The kind follows the text that will be stored: without rules to keep, the row is written as
    // manual, with both texts null and its items listed.
    const bool smart = entry.smart && rules_json.has_value();
    if (!smart) {
        rules_json.reset();
        sort_json.reset();
        live = true;
    }
    // A description that fails the cleaning is stored as null; unlike a bad name, it does not cost
    // the playlist.
    const auto description = entry.description
                                 ? clean_short_text(*entry.description, kDescriptionMaxChars)
                                 : std::nullopt;
    // The position follows the last playlist of the same folder that is not deleted, or is 0 in an
    // empty one.
    if (auto inserted = context.statements.run(
            "INSERT INTO playlists (name, description, folder_id, kind, rules_json, sort_json,"
            " pinned, position, created_at, updated_at)"
            " SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, COALESCE(MAX(position) + 1, 0), ?8, ?9"
            " FROM playlists WHERE folder_id IS ?3 AND deleted_at IS NULL",
            name, description, folder, std::string_view(smart ? "smart" : "manual"), rules_json,
            sort_json, std::int64_t{entry.pinned ? 1 : 0}, context.clamp(entry.created_at),
            context.clamp(entry.updated_at));
        !inserted)
        return std::unexpected(restore_write_failed(inserted.error()));
    ++counts.all;
    ++context.report.playlists_created;
    return RestoredPlaylist{context.statements.connection().last_insert_rowid(), true, live};
}

// For a created playlist this starts empty, so its items are numbered from 1.0.
struct HeldItems {
    std::unordered_set<std::int64_t> tracks;
    std::int64_t count = 0;
    double last_position = 0.0;
};

// Positions may come in any order, so the highest is kept: 1.0, 2.5 and 2.0 give 2.5, and the next
// item goes to 3.5. `count` counts rows, so a track listed twice adds two to it but one to
// `tracks`.
std::expected<HeldItems, StoreError> read_reused_playlist_items(sqlite::StatementCache& statements,
                                                                std::int64_t playlist_id) {
    HeldItems held;
    auto rows = sqlite::visit_rows(
        statements, "SELECT track_id, position FROM playlist_items WHERE playlist_id = ?1",
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, double>()(row);
            if (!values)
                return std::unexpected(values.error());
            held.tracks.insert(std::get<0>(*values));
            held.last_position = std::max(held.last_position, std::get<1>(*values));
            ++held.count;
            return {};
        },
        playlist_id);
    if (!rows)
        return std::unexpected(restore_read_failed(rows.error()));
    return held;
}

// Appends the entry's matched tracks in document order. A created playlist keeps repeated tracks
// as the document lists them, while a reused one takes a track at most once.
StepResult restore_playlist_items(RestoreContext& context, const PlaylistEntry& entry,
                                  const RestoredPlaylist& playlist) {
    // The kind comes from the row and not from the entry, because the name lookup ignores it: a
    // manual entry may have landed on a smart playlist of the same name.
    auto kind = sqlite::one_value<std::string>(context.statements,
                                               "SELECT kind FROM playlists WHERE id = ?1",
                                               "playlist kind", playlist.id);
    if (!kind)
        return std::unexpected(restore_read_failed(kind.error()));
    // A smart playlist takes items only as a snapshot made here; a live one lists its matches.
    if (*kind != "manual" && !(playlist.created && !playlist.live))
        return {};
    HeldItems held;
    if (!playlist.created) {
        auto read = read_reused_playlist_items(context.statements, playlist.id);
        if (!read)
            return std::unexpected(std::move(read.error()));
        held = std::move(*read);
    }
    std::uint64_t added = 0;
    RowBatch<std::int64_t, std::int64_t, double, std::int64_t> items(
        context.statements,
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at)",
        context.playlist_items_per_insert);
    for (const auto& item : entry.items) {
        const auto track = matched_track(context.matches, item.track);
        if (!track) {
            ++context.report.skipped_unmatched;
            continue;
        }
        if (!playlist.created && held.tracks.contains(*track))
            continue;  // already there
        // Continues instead of stopping, so that every further item is still counted as skipped.
        if (held.count >= kPlaylistItemLimit) {
            ++context.report.skipped_other;
            continue;
        }
        held.last_position += 1.0;
        if (auto inserted =
                items.add(playlist.id, *track, held.last_position, context.clamp(item.added_at));
            !inserted)
            return std::unexpected(restore_write_failed(inserted.error()));
        // Remembers the addition, so that a second occurrence in the entry is not added again.
        if (!playlist.created)
            held.tracks.insert(*track);
        ++held.count;
        ++added;
    }
    // Rows may still be waiting in the batch; without this they would be reported as added but
    // never written.
    if (auto inserted = items.flush(); !inserted)
        return std::unexpected(restore_write_failed(inserted.error()));
    context.report.playlist_items_added += added;
    // A reused playlist that gains nothing keeps its update time and is not reported as merged. A
    // created one keeps the time taken from the document.
    if (added > 0 && !playlist.created) {
        ++context.report.playlists_merged;
        if (auto updated = context.statements.run(
                "UPDATE playlists SET updated_at = ?2 WHERE id = ?1", playlist.id, context.now_ms);
            !updated)
            return std::unexpected(restore_write_failed(updated.error()));
    }
    return {};
}

// Playlists created earlier in the restore are found too: of two entries with the same name and
// folder, the second merges into the first. Among several library matches the lowest id wins, and
// deleted playlists are not matched, so their name leads to a new row.
StepResult restore_playlist(RestoreContext& context, const FolderState& folders,
                            PlaylistCounts& counts, const PlaylistEntry& entry) {
    const auto name = clean_short_text(entry.name, kPlaylistNameMaxChars);
    if (!name) {
        ++context.report.skipped_other;
        return {};
    }
    const FolderId folder = folders.lookup(entry.folder);
    auto found =
        sqlite::optional_row(context.statements,
                             "SELECT id FROM playlists WHERE deleted_at IS NULL AND folder_id IS ?1"
                             " AND name = ?2 COLLATE NOCASE ORDER BY id LIMIT 1",
                             sqlite::column<std::int64_t>(0), folder, *name);
    if (!found)
        return std::unexpected(restore_read_failed(found.error()));
    std::optional<RestoredPlaylist> playlist;
    if (*found) {
        playlist = RestoredPlaylist{**found, false, true};
    } else {
        auto created = create_restored_playlist(context, counts, entry, *name, folder);
        if (!created)
            return std::unexpected(std::move(created.error()));
        playlist = *created;
    }
    if (!playlist)
        return {};  // dropped with its items
    return restore_playlist_items(context, entry, *playlist);
}

}  // namespace

StepResult restore_playlists(RestoreContext& context) {
    auto folders = read_library_folders(context.statements);
    if (!folders)
        return std::unexpected(std::move(folders.error()));
    for (const auto& entry : context.doc.folders) {
        if (auto restored = restore_folder(context, *folders, entry); !restored)
            return restored;
    }
    // Read once, before the first playlist; create_restored_playlist keeps it current from there.
    auto count = sqlite::one_value<std::int64_t>(
        context.statements, "SELECT COUNT(*) FROM playlists", "playlist count");
    if (!count)
        return std::unexpected(restore_read_failed(count.error()));
    PlaylistCounts counts{*count};
    for (const auto& entry : context.doc.playlists) {
        if (auto restored = restore_playlist(context, *folders, counts, entry); !restored)
            return restored;
    }
    return {};
}

}  // namespace zuno::store::backup::restore
