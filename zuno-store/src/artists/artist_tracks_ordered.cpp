// An artist's songs by name: present tracks with a main credit of an artist of that name
// (SQLite NOCASE: ASCII letters fold), in year, album, disc, track number and title order.
// The songs' sort keys are read first and sorted here, then their whole records are read by id
// in slices side by side on several connections over the same committed state: reading and
// sorting the whole records in one statement cost most of the answer. SQLite's sort keeps rows
// with equal keys in the order they reach it, the ascending id order its statement reads them
// in, so the order here ends on the id and is the same.
#include <algorithm>
#include <compare>
#include <span>
#include <unordered_map>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/side_by_side_read.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "ops/side_connections.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kSongsByNameCode = "DB_FIND_TRACKS_BY_ARTIST_ORDERED_FAILED";
// Beside the reader pool's connection; and the fewest songs worth a slice of their own.
constexpr std::size_t kSongsByNameSideConnections = 3;
constexpr std::size_t kSongsPerSlice = 64;

// The keys of the order as the statement compares them: NULL numbers first, texts byte for
// byte (BINARY), then the id.
struct NamedSongKey {
    std::optional<std::int32_t> year;
    std::string album;  // empty without an album
    std::optional<std::int32_t> disc;
    std::optional<std::int32_t> number;
    std::string title;
    std::int64_t id = 0;
};

bool sorts_before(const NamedSongKey& left, const NamedSongKey& right) {
    // std::optional orders nothing before every value, std::string compares bytes unsigned.
    if (const auto order = left.year <=> right.year; order != 0)
        return order < 0;
    if (const int order = left.album.compare(right.album); order != 0)
        return order < 0;
    if (const auto order = left.disc <=> right.disc; order != 0)
        return order < 0;
    if (const auto order = left.number <=> right.number; order != 0)
        return order < 0;
    if (const int order = left.title.compare(right.title); order != 0)
        return order < 0;
    return left.id < right.id;
}

std::expected<NamedSongKey, sqlite::Error> named_song_key(const sqlite::Statement& statement) {
    auto values =
        sqlite::columns<std::int64_t, std::optional<std::int32_t>, std::string,
                        std::optional<std::int32_t>, std::optional<std::int32_t>, std::string>()(
            statement);
    if (!values)
        return std::unexpected(values.error());
    auto& [id, year, album, disc, number, title] = *values;
    return NamedSongKey{year, std::move(album), disc, number, std::move(title), id};
}

// The ids in the answer's order.
std::expected<std::vector<std::int64_t>, sqlite::Error> ordered_song_ids(
    sqlite::Connection& connection, const std::string& name) {
    // From the credits of the artists of that name, each track once, to its row by id.
    static const std::string sql =
        "SELECT t.id, t.year, COALESCE(al.title, ''), t.disc_no, t.track_no, t.title\n"
        "FROM (SELECT DISTINCT ta.track_id FROM track_artists ta JOIN artists ar ON ar.id = "
        "ta.artist_id\n"
        " WHERE ta.role = 'main' AND ar.name = ?1 COLLATE NOCASE) credited\n"
        "CROSS JOIN tracks t ON t.id = credited.track_id\n"
        "LEFT JOIN albums al ON al.id = t.album_id\n"
        "WHERE t.missing_since IS NULL AND t.root_offline = 0";
    auto keys = sqlite::collect_rows(connection, sql, &named_song_key, name);
    if (!keys)
        return std::unexpected(keys.error());
    std::sort(keys->begin(), keys->end(), &sorts_before);
    std::vector<std::int64_t> ids;
    ids.reserve(keys->size());
    for (const auto& key : *keys)
        ids.push_back(key.id);
    return ids;
}

// Reads the records of `ids` into their places of `rows` (`places` maps an id to its place).
std::expected<void, sqlite::Error> read_records_into(
    sqlite::Connection& connection, std::span<const std::int64_t> ids,
    const std::unordered_map<std::int64_t, std::size_t>& places,
    std::vector<TrackRecordRow>& rows) {
    static const std::string sql =
        std::string(kTrackRecordSelect) + "\nWHERE t.id IN (SELECT value FROM json_each(?1))";
    auto statement = connection.prepare(sql);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind(1, ids_json_array(ids)); !bound)
        return std::unexpected(bound.error());
    auto read = tracks::collect_track_record_rows(*statement);
    if (!read)
        return std::unexpected(read.error());
    if (read->size() != ids.size())
        return std::unexpected(
            sqlite::mismatch_error("a song of the artist was missing from the same state"));
    for (auto& row : *read)
        rows[places.at(row.id)] = std::move(row);
    return {};
}

}  // namespace

std::expected<std::vector<TrackRecordRow>, StoreError> artist_tracks_ordered(
    const Store& store, const std::string& name) {
    auto lease = store.reader->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kSongsByNameCode, lease.error()));
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Deferred);
    if (!transaction)
        return std::unexpected(ops::failed(kSongsByNameCode, transaction.error()));
    auto ids = ordered_song_ids(**lease, name);
    if (!ids)
        return std::unexpected(ops::failed(kSongsByNameCode, ids.error()));

    std::vector<TrackRecordRow> rows(ids->size());
    std::unordered_map<std::int64_t, std::size_t> places;
    places.reserve(ids->size());
    for (std::size_t i = 0; i < ids->size(); ++i)
        places.emplace((*ids)[i], i);

    const std::size_t slices =
        std::clamp<std::size_t>(ids->size() / kSongsPerSlice, 1, kSongsByNameSideConnections + 1);
    const auto side = ops::free_side_connections(store, slices - 1);
    std::vector<sqlite::ReadPart> parts;
    const std::size_t each = (ids->size() + slices - 1) / slices;
    for (std::size_t first = 0; first < ids->size(); first += each) {
        const std::span<const std::int64_t> slice(ids->data() + first,
                                                  std::min(each, ids->size() - first));
        parts.emplace_back([&, slice](sqlite::Connection& connection) {
            return read_records_into(connection, slice, places, rows);
        });
    }
    if (auto read = sqlite::read_side_by_side(**lease, side.connections, parts); !read)
        return std::unexpected(ops::failed(kSongsByNameCode, read.error()));
    if (auto ended = transaction->commit(); !ended)
        return std::unexpected(ops::failed(kSongsByNameCode, ended.error()));
    return rows;
}

}  // namespace zuno::store
