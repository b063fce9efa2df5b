/*
 * Loads the library's tracks and albums into maps by id, then turns ids into positions in two
 * growing lists as the export steps ask for them. On first use a row moves out of its map to the
 * end of the list, and its position is remembered for later lookups. Rows that no step asks for
 * never reach the document. The calls must run in order: load first, then the lookups, and
 * move_into after the last one.
 */
#include "backup/export_references.hpp"

#include "lib/sqlite/rows.hpp"

namespace zuno::store::backup {

namespace {

constexpr std::string_view kTrackTableSql =
    "SELECT id, file_key, path, title, artist_text, album_title, duration_ms FROM tracks";
// The inner join leaves out an album whose album artist has no row, so album_ref_index reports
// that album as unknown.
constexpr std::string_view kAlbumTableSql =
    "SELECT al.id, al.title, ar.name, al.year\n"
    "  FROM albums al JOIN artists ar ON ar.id = al.album_artist_id";

}  // namespace

std::expected<void, sqlite::Error> ExportReferences::load(sqlite::Connection& connection) {
    auto tracks = sqlite::collect_rows(
        connection, kTrackTableSql,
        sqlite::columns<std::int64_t, std::optional<std::string>, std::optional<std::string>,
                        std::optional<std::string>, std::optional<std::string>,
                        std::optional<std::string>, std::int64_t>());
    if (!tracks)
        return std::unexpected(tracks.error());
    track_rows_.reserve(tracks->size());
    for (auto& [id, file_key, path, title, artists, album, duration] : *tracks) {
        // An empty key counts as no key at all, so the reference never carries an empty file_key.
        if (file_key && file_key->empty())
            file_key.reset();
        track_rows_.emplace(id,
                            TrackRef{std::move(file_key), std::move(path).value_or(""),
                                     std::move(title).value_or(""), std::move(artists).value_or(""),
                                     std::move(album).value_or(""), duration});
    }
    // The strings were moved into the map already. Dropping the leftover rows frees their memory
    // before the albums are read.
    tracks->clear();
    auto albums = sqlite::collect_rows(
        connection, kAlbumTableSql,
        sqlite::columns<std::int64_t, std::optional<std::string>, std::optional<std::string>,
                        std::optional<std::int64_t>>());
    if (!albums)
        return std::unexpected(albums.error());
    album_rows_.reserve(albums->size());
    for (auto& [id, title, album_artist, year] : *albums)
        album_rows_.emplace(id, AlbumRef{std::move(title).value_or(""),
                                         std::move(album_artist).value_or(""), year});
    return {};
}

// The position map is asked first because a referenced row is no longer in track_rows_. An id
// found in neither map is unknown, and the caller then skips its own row.
std::optional<std::uint64_t> ExportReferences::track_ref_index(std::int64_t id) {
    if (auto found = track_positions_.find(id); found != track_positions_.end())
        return found->second;
    auto row = track_rows_.find(id);
    if (row == track_rows_.end())
        return std::nullopt;
    // Once referenced, the row is only reached through its position.
    const std::uint64_t position = tracks_.size();
    tracks_.push_back(std::move(row->second));
    track_rows_.erase(row);
    track_positions_.emplace(id, position);
    return position;
}

// Works like track_ref_index but on its own maps and list, so album and track positions count
// separately, both from 0.
std::optional<std::uint64_t> ExportReferences::album_ref_index(std::int64_t id) {
    if (auto found = album_positions_.find(id); found != album_positions_.end())
        return found->second;
    auto row = album_rows_.find(id);
    if (row == album_rows_.end())
        return std::nullopt;
    const std::uint64_t position = albums_.size();
    albums_.push_back(std::move(row->second));
    album_rows_.erase(row);
    album_positions_.emplace(id, position);
    return position;
}

// Positions handed out earlier are indexes into these two lists, so they must move over whole and
// in order.
void ExportReferences::move_into(BackupDoc& doc) {
    doc.tracks = std::move(tracks_);
    doc.albums = std::move(albums_);
}

std::optional<std::uint32_t> folder_number(std::int64_t id) {
    // 4294967295 still passes, while 4294967296 and -1 give none. Without the check the cast would
    // wrap to the number of some other folder.
    if (id < 0 || id > std::int64_t{0xFFFF'FFFF})
        return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

}  // namespace zuno::store::backup
