/*
 * Runs one statement over the whole albums table and keeps its rows in a map by album id, from
 * which later lookups are answered without the database.
 */
#include "radio/album_names.hpp"

#include "lib/sqlite/rows.hpp"

namespace zuno::store::radio {

namespace {

constexpr std::string_view kAlbumNames =
    "SELECT al.id, al.title, aa.name FROM albums al\n"
    "  LEFT JOIN artists aa ON aa.id = al.album_artist_id";

}  // namespace

std::expected<AlbumNameTable, sqlite::Error> AlbumNameTable::read(sqlite::Connection& db) {
    auto rows = sqlite::collect_rows(
        db, kAlbumNames, sqlite::columns<std::int64_t, std::string, std::optional<std::string>>());
    if (!rows)
        return std::unexpected(rows.error());
    AlbumNameTable table;
    table.albums_.reserve(rows->size());
    for (auto& [id, title, artist] : *rows)
        table.albums_.emplace(id, AlbumNames{std::move(title), std::move(artist)});
    return table;
}

const AlbumNames* AlbumNameTable::find(std::optional<std::int64_t> album_id) const {
    if (!album_id)
        return nullptr;
    const auto found = albums_.find(*album_id);
    // The pointer leads into this table's own map, so it must not be used after the table is
    // destroyed or assigned over.
    return found == albums_.end() ? nullptr : &found->second;
}

}  // namespace zuno::store::radio
