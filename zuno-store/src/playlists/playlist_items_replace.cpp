// Replacing every entry of a playlist by a list of tracks on the caller's transaction, writing
// only what differs from what is stored. An entry of a track that stays keeps its row and moves
// to its new place; only the entries of tracks that leave are deleted and only those of tracks
// that join are inserted. So the track index (`idx_playlist_items_track`), whose entries of one
// playlist lie all over it, changes only where the set of tracks changes, and a refresh that
// finds the same tracks rewrites none of it.
#include <unordered_map>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/smart_playlist_writes.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kReplaceFailed = "DB_PLAYLISTS_WRITE_FAILED";

// The tracks asked for that have a row, in request order.
constexpr std::string_view kExistingTracks =
    "SELECT j.value FROM json_each(?1) j WHERE EXISTS (SELECT 1 FROM tracks t WHERE t.id = "
    "j.value) ORDER BY j.key LIMIT ?2";
constexpr std::string_view kStoredEntries =
    "SELECT id, track_id, position, added_at FROM playlist_items WHERE playlist_id = ?1 "
    "ORDER BY position, id";
constexpr std::string_view kDeleteEntries =
    "DELETE FROM playlist_items WHERE id IN (SELECT value FROM json_each(?1))";
// Only the stamp: an entry that keeps its place leaves the order index as it is.
constexpr std::string_view kStampEntries =
    "UPDATE playlist_items SET added_at = ?2 WHERE id IN (SELECT value FROM json_each(?1))";
// ?1: [[item id, position], …].
constexpr std::string_view kMoveEntries =
    "UPDATE playlist_items SET position = m.value ->> 1, added_at = ?2 FROM json_each(?1) m "
    "WHERE playlist_items.id = m.value ->> 0";
// ?3: [[track id, position], …] in position order, so the new rows' ids rise with it.
constexpr std::string_view kInsertEntries =
    "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
    "SELECT ?1, j.value ->> 0, j.value ->> 1, ?2 FROM json_each(?3) j ORDER BY j.key";

struct StoredEntry {
    std::int64_t id = 0;
    std::int64_t track_id = 0;
    double position = 0;
    std::int64_t added_at = 0;
};

void append_pair(std::string& json, std::int64_t first, std::int64_t second) {
    json += json.size() > 1 ? ",[" : "[";
    json += std::to_string(first);
    json += ',';
    json += std::to_string(second);
    json += ']';
}

}  // namespace

std::expected<void, StoreError> replace_playlist_items(PlaylistTransaction& transaction,
                                                       std::int64_t playlist_id,
                                                       std::span<const std::int64_t> track_ids,
                                                       std::int64_t now_ms) {
    std::vector<std::int64_t> wanted;
    if (!track_ids.empty()) {
        auto found =
            sqlite::collect_rows(transaction, kExistingTracks, sqlite::column<std::int64_t>(0),
                                 ids_json_array(track_ids), kMaxPlaylistItems);
        if (!found)
            return std::unexpected(ops::failed(kReplaceFailed, found.error()));
        wanted = std::move(*found);
    }
    auto rows = sqlite::collect_rows(
        transaction, kStoredEntries,
        sqlite::columns<std::int64_t, std::int64_t, double, std::int64_t>(), playlist_id);
    if (!rows)
        return std::unexpected(ops::failed(kReplaceFailed, rows.error()));
    std::vector<StoredEntry> entries;
    entries.reserve(rows->size());
    for (const auto& [id, track, position, added] : *rows)
        entries.push_back({id, track, position, added});

    // Each track's stored entries in playlist order; the n-th time a track is wanted takes its
    // n-th entry.
    std::unordered_map<std::int64_t, std::vector<std::size_t>> entries_of;
    entries_of.reserve(entries.size());
    for (std::size_t i = entries.size(); i-- > 0;)
        entries_of[entries[i].track_id].push_back(i);
    std::vector<bool> kept(entries.size(), false);
    std::string moved = "[";
    std::string inserted = "[";
    std::vector<std::int64_t> stamped;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const auto position = static_cast<std::int64_t>(k) + 1;
        const auto found = entries_of.find(wanted[k]);
        if (found == entries_of.end() || found->second.empty()) {
            append_pair(inserted, wanted[k], position);
            continue;
        }
        const std::size_t at = found->second.back();
        found->second.pop_back();
        kept[at] = true;
        const StoredEntry& entry = entries[at];
        if (entry.position != static_cast<double>(position))
            append_pair(moved, entry.id, position);
        else if (entry.added_at != now_ms)
            stamped.push_back(entry.id);
    }
    std::vector<std::int64_t> gone;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!kept[i])
            gone.push_back(entries[i].id);
    moved += ']';
    inserted += ']';

    // The new entries first, so that their ids lie above every id held before: an id the
    // replacement frees never comes back naming another track in the same call.
    if (inserted.size() > 2)
        if (auto added = transaction.run(kInsertEntries, playlist_id, now_ms, inserted); !added)
            return std::unexpected(ops::failed(kReplaceFailed, added.error()));
    if (!stamped.empty())
        if (auto updated = transaction.run(kStampEntries, ids_json_array(stamped), now_ms);
            !updated)
            return std::unexpected(ops::failed(kReplaceFailed, updated.error()));
    if (moved.size() > 2)
        if (auto updated = transaction.run(kMoveEntries, moved, now_ms); !updated)
            return std::unexpected(ops::failed(kReplaceFailed, updated.error()));
    if (!gone.empty())
        if (auto deleted = transaction.run(kDeleteEntries, ids_json_array(gone)); !deleted)
            return std::unexpected(ops::failed(kReplaceFailed, deleted.error()));
    return {};
}

}  // namespace zuno::store
