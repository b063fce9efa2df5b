#include <chrono>

#include "index/current_snapshot.hpp"
#include "ops/operation.hpp"
#include "radio/album_names.hpp"
#include "radio/smart_shuffle_rows.hpp"
#include "tracks/column_lookup.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kSmartShuffleFailed = "DB_SMART_SHUFFLE_FAILED";

// The full track row's columns, the main artists read from `artist_text`: the triggers keep that
// column as exactly the text the row's own artist sub-query would join (the main artists' names
// by position, then id, joined by ", "), without sorting each track's artists for every row of
// the whole library. The album and its artist are filled in from `album_id` afterwards (see
// `AlbumNameTable`); the row reads them as the join gives them for a track without an album.
constexpr std::string_view kShuffleRecordColumns =
    "t.id AS id, t.path AS path, t.title AS title,\n"
    " t.artist_text AS artist,\n"
    " '' AS album, NULL AS album_artist, t.album_id AS album_id,\n"
    " t.composer AS composer, t.genre_text AS genre, t.year AS year,\n"
    " t.track_no AS track_no, t.track_total AS track_total,\n"
    " t.disc_no AS disc_no, t.disc_total AS disc_total,\n"
    " t.comment AS comment, t.duration_ms AS duration_ms,\n"
    " COALESCE(t.cover_hash, '') AS cover_hash,\n"
    " t.added_at AS added_at_ms, t.mtime_ms AS mtime_ms,\n"
    " t.size_bytes AS size_bytes, t.missing_since AS missing_since_ms,\n"
    " t.file_key AS file_key";

std::int64_t unix_now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
    const Store& store, domain::ShuffleMode mode) {
    auto random = RandomSource::from_os();
    return smart_shuffle_tracks(store, mode, unix_now_ms(), random);
}

std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
    const Store& store, domain::ShuffleMode mode, std::int64_t now_ms, RandomSource& random) {
    auto tracks = ops::read(store, kSmartShuffleFailed, [&](sqlite::Connection& db) {
        // The column positions are found once, on the first row, and kept for the rest. Each
        // track is made in its place in the list, its row's texts moved into it once.
        // The album names are read on the first row, inside the shuffle's transaction.
        std::optional<tracks::TrackRecordDecoder> decoder;
        std::optional<radio::AlbumNameTable> albums;
        int album_id_column = 0;
        return radio::smart_shuffle_in_place<domain::Track>(
            db, mode, now_ms, kShuffleRecordColumns,
            [&](const sqlite::Statement& statement,
                domain::Track& track) -> std::expected<void, sqlite::Error> {
                if (!decoder) {
                    auto made = tracks::track_record_decoder(statement);
                    if (!made)
                        return std::unexpected(made.error());
                    auto column = tracks::column_index(statement, "album_id");
                    if (!column)
                        return std::unexpected(column.error());
                    auto read = radio::AlbumNameTable::read(db);
                    if (!read)
                        return std::unexpected(read.error());
                    decoder.emplace(std::move(*made));
                    album_id_column = *column;
                    albums.emplace(std::move(*read));
                }
                auto row = decoder->decode(statement);
                if (!row)
                    return std::unexpected(row.error());
                auto album_id = statement.optional_int64_at(album_id_column);
                if (!album_id)
                    return std::unexpected(album_id.error());
                move_row_into_track(std::move(*row), track);
                if (const auto* names = albums->find(*album_id)) {
                    track.album = names->title;
                    track.album_artist = names->album_artist;
                }
                return {};
            },
            random);
    });
    if (!tracks)
        return std::unexpected(store_error_to_app_error(std::move(tracks.error())));
    return std::move(*tracks);
}

std::expected<std::vector<std::int64_t>, domain::AppError> smart_shuffle_ids(
    const Store& store, domain::ShuffleMode mode) {
    auto random = RandomSource::from_os();
    return smart_shuffle_ids(store, mode, unix_now_ms(), random);
}

std::expected<std::vector<std::int64_t>, domain::AppError> smart_shuffle_ids(
    const Store& store, domain::ShuffleMode mode, std::int64_t now_ms, RandomSource& random) {
    radio::DrawnTracks drawn;
    if (const auto snapshot = index::current_snapshot(store)) {
        drawn = radio::drawn_tracks(snapshot->track_keys, mode, now_ms);
    } else {
        auto read = ops::read(
            store, kSmartShuffleFailed,
            [&](sqlite::Connection& db) -> std::expected<radio::DrawnTracks, sqlite::Error> {
                auto transaction = sqlite::Transaction::begin(db);
                if (!transaction)
                    return std::unexpected(transaction.error());
                auto tracks = radio::drawn_tracks(db, mode, now_ms);
                if (!tracks)
                    return std::unexpected(tracks.error());
                if (auto committed = transaction->commit(); !committed)
                    return std::unexpected(committed.error());
                return std::move(*tracks);
            });
        if (!read)
            return std::unexpected(store_error_to_app_error(std::move(read.error())));
        drawn = std::move(*read);
    }
    const auto order = weighted_order(drawn.weights, random);
    std::vector<std::int64_t> ids;
    ids.reserve(order.size());
    for (const auto place : order)
        ids.push_back(drawn.ids[place]);
    return ids;
}

std::expected<std::vector<std::int64_t>, domain::AppError> SmartShuffleSource::smart_shuffle_ids(
    domain::ShuffleMode mode) {
    auto tracks = smart_shuffle_tracks(mode);
    if (!tracks)
        return std::unexpected(std::move(tracks.error()));
    std::vector<std::int64_t> ids;
    ids.reserve(tracks->size());
    for (const auto& track : *tracks)
        ids.push_back(track.id);
    return ids;
}

}  // namespace zuno::store
