// The four reads of one album's page, each a statement of its own on the reader pool: the card,
// the facts in one aggregate row, the songs (list rows, missing ones included) and the other
// albums of the same album artist.
#include <algorithm>

#include <fmt/format.h>

#include "artists/artist_row_decode.hpp"
#include "catalog/album_row_sql.hpp"
#include "index/current_snapshot.hpp"
#include "index/snapshot_pages.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/column_lookup.hpp"
#include "tracks/row_columns.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/album_store.hpp"

namespace zuno::store {
namespace {

using F = AlbumFacts;
// These names must match the aliases in `album_facts_sql`, since the decoder finds its columns by
// name. The size 6 appears again in the decoder's type below.
const std::array<tracks::RowColumn<F>, 6> kAlbumFactColumns = {
    tracks::column<&F::liked>("liked"),
    tracks::column<&F::play_count>("play_count"),
    tracks::column<&F::max_sample_rate_hz>("max_sample_rate_hz"),
    tracks::column<&F::max_bit_depth>("max_bit_depth"),
    tracks::column<&F::lossless>("lossless"),
    tracks::column<&F::hi_res>("hi_res"),
};

// Resolving the columns can fail by itself, for instance when an alias is renamed on one side
// only, and that error is returned before any value is decoded.
std::expected<AlbumFacts, sqlite::Error> album_facts_from_db(const sqlite::Statement& statement) {
    auto decoder = tracks::RowDecoder<F, 6>::of(statement, kAlbumFactColumns);
    if (!decoder)
        return std::unexpected(decoder.error());
    return decoder->decode(statement);
}

}  // namespace

// The inner join on present tracks means an album whose tracks are all missing or offline yields
// no row. `GROUP BY` matters even for a single id: without it the aggregates would produce one row
// of nulls and zeros where no album matched.
std::string fetch_album_row_sql() {
    return std::string(catalog::kAlbumRowColumns) + "FROM albums al\n" +
           std::string(catalog::kAlbumArtistJoin) + std::string(catalog::kPresentTracksJoin) +
           "WHERE al.id = ?1\n"
           "GROUP BY al.id";
}

// Has no `GROUP BY`, so it gives exactly one row even when no track qualifies; the `COALESCE`
// calls then make both flags 0. `play_count` also includes plays of missing tracks, while the
// other track facts look at present ones only. `lossless` takes the minimum, so one mp3 among flac
// songs makes it 0. `hi_res` takes the maximum, so one song is enough: flac at 44100 Hz and 24
// bits counts, flac at 48000 Hz and 16 bits does not, nor does mp3 at 96000 Hz.
std::string album_facts_sql() {
    return "SELECT EXISTS (SELECT 1 FROM favorites f WHERE f.entity = 'album' AND f.entity_id = "
           "?1) AS liked,\n"
           "(SELECT CAST(COALESCE(SUM(pe.counted), 0) AS INTEGER) FROM play_events pe\n"
           "JOIN tracks pt ON pt.id = pe.track_id WHERE pt.album_id = ?1) AS play_count,\n"
           "MAX(t.sample_rate_hz) AS max_sample_rate_hz, MAX(t.bit_depth) AS max_bit_depth,\n"
           "COALESCE(MIN(t.codec IN ('flac', 'alac', 'ape', 'pcm', 'wavpack')), 0) AS lossless,\n"
           "COALESCE(MAX(COALESCE(t.codec IN ('flac', 'alac', 'ape', 'pcm', 'wavpack')\n"
           "AND (COALESCE(t.sample_rate_hz, 0) > 48000 OR COALESCE(t.bit_depth, 0) > 16), 0)), 0) "
           "AS hi_res\n"
           "FROM tracks t\n"
           "WHERE t.album_id = ?1 AND t.missing_since IS NULL AND t.root_offline = 0";
}

// Leaves out the presence conditions used above, so missing songs stay in the list, and the left
// joins keep songs without a rating. A song without a disc number sorts with disc 1, and one
// without a track number comes before track 1. The id settles remaining ties, so the limit cuts at
// the same place each time.
std::string album_tracks_sql() {
    return fmt::format(
        "SELECT {} FROM tracks t\n"
        "LEFT JOIN ratings r ON r.track_id = t.id\n"
        "LEFT JOIN albums al ON al.id = t.album_id\n"
        "LEFT JOIN artists aa ON aa.id = al.album_artist_id\n"
        "WHERE t.album_id = ?1\n"
        "ORDER BY COALESCE(t.disc_no, 1), COALESCE(t.track_no, 0), t.title COLLATE NOCASE, t.id\n"
        "LIMIT ?2",
        kTrackListColumns);
}

// Newest albums come first; one without a year counts as year 0 and so goes last. `?2` is the
// album whose page is shown, kept out of its own list.
std::string more_by_artist_sql() {
    return std::string(catalog::kAlbumRowColumns) + "FROM albums al\n" +
           std::string(catalog::kAlbumArtistJoin) + std::string(catalog::kPresentTracksJoin) +
           "WHERE al.album_artist_id = ?1 AND al.id <> ?2\n"
           "GROUP BY al.id\n"
           "ORDER BY COALESCE(al.year, 0) DESC, COALESCE(al.sort_title, al.title) COLLATE NOCASE, "
           "al.id\n"
           "LIMIT ?3";
}

std::expected<std::optional<AlbumRow>, StoreError> fetch_album_row(const Store& store,
                                                                   std::int64_t album_id) {
    // When a snapshot exists its answer is final: an album it does not hold is not looked for in
    // the database afterwards.
    if (const auto snapshot = index::current_snapshot(store))
        return index::album_card_from(*snapshot, album_id);
    // Built on the first call that gets this far and reused by later ones; the initialisation of a
    // local static is thread-safe.
    static const std::string sql = fetch_album_row_sql();
    return ops::read(store, "DB_LIST_ALBUMS_FAILED", [&](sqlite::Connection& connection) {
        return sqlite::optional_row(connection, sql, &artists::album_row_from_db, album_id);
    });
}

std::expected<AlbumFacts, StoreError> load_album_facts(const Store& store, std::int64_t album_id) {
    static const std::string sql = album_facts_sql();
    return ops::read(store, "DB_LIST_ALBUMS_FAILED", [&](sqlite::Connection& connection) {
        // Requires a row, which the aggregate statement gives even for an unknown album id. Such
        // an id therefore yields empty facts and not an error.
        return sqlite::one_row(connection, sql, "no album facts row", &album_facts_from_db,
                               album_id);
    });
}

// `limit` goes to SQLite as it is: 0 gives no songs, and a negative value means no limit.
std::expected<std::vector<TrackListRow>, StoreError> load_album_tracks(const Store& store,
                                                                       std::int64_t album_id,
                                                                       std::int64_t limit) {
    static const std::string sql = album_tracks_sql();
    return ops::read(store, "DB_FIND_TRACKS_FAILED", [&](sqlite::Connection& connection) {
        return sqlite::with_statement(
            connection, sql,
            [](sqlite::Statement& statement) { return tracks::collect_track_list_rows(statement); },
            album_id, limit);
    });
}

// The three numbers are bound in the order of `?1` to `?3`: artist, album, limit. They share one
// type, so a swapped pair would compile and quietly return the wrong albums.
std::expected<std::vector<AlbumRow>, StoreError> list_more_by_artist(const Store& store,
                                                                     std::int64_t artist_id,
                                                                     std::int64_t album_id,
                                                                     std::int64_t limit) {
    static const std::string sql = more_by_artist_sql();
    return ops::read(store, "DB_LIST_ALBUMS_FAILED", [&](sqlite::Connection& connection) {
        return sqlite::with_statement(
            connection, sql,
            [](sqlite::Statement& statement) { return artists::collect_album_rows(statement); },
            artist_id, album_id, limit);
    });
}

}  // namespace zuno::store
