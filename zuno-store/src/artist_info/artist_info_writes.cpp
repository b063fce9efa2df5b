// The writes of an artist's online information: the hide mark, and the looked-up profile with
// its picture's cover row in one transaction.
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/artist_info.hpp"

namespace zuno::store::artist_info {
namespace {

// Changes what is stored about an artist's online information through ops::write, with failures
// reported under kArtistInfoWriteFailed. The hide mark is one insert or delete, while a profile
// goes in together with its optional cover row, after a check that the artist still exists. Both
// paths send their statements through run. Hiding twice keeps the first time: hidden at 1000 and
// again at 2000, the row still says 1000.
constexpr std::string_view kHideSql =
    "INSERT INTO artist_info_hidden (artist_id, hidden_at) VALUES (?1, ?2)\n"
    "ON CONFLICT(artist_id) DO NOTHING";
// Matches no row when the artist was not hidden, which is still a success.
constexpr std::string_view kShowSql = "DELETE FROM artist_info_hidden WHERE artist_id = ?1";
constexpr std::string_view kArtistStillThereSql = "SELECT 1 FROM artists WHERE id = ?1";
// A hash already stored gets the new size and accents but keeps its source and created_at, so a
// cover that came from elsewhere is not relabelled 'online'.
constexpr std::string_view kCoverRowSql =
    "INSERT INTO covers (hash, source, width, height, accent, accent_dark, created_at)\n"
    "VALUES (?1, 'online', ?2, ?3, ?4, ?5, ?6)\n"
    "ON CONFLICT(hash) DO UPDATE SET width = excluded.width, height = excluded.height,\n"
    "accent = excluded.accent, accent_dark = excluded.accent_dark";
// Replaces every column but the key, nulls included: a later lookup without a bio clears the one
// stored before.
constexpr std::string_view kProfileUpsertSql =
    "INSERT INTO artist_profile (artist_id, mbid, mb_name, wikidata, bio, bio_lang, bio_title,\n"
    "photo_hash, photo_file, photo_credit, photo_license, fetched_at)\n"
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)\n"
    "ON CONFLICT(artist_id) DO UPDATE SET mbid = excluded.mbid, mb_name = excluded.mb_name,\n"
    "wikidata = excluded.wikidata, bio = excluded.bio, bio_lang = excluded.bio_lang,\n"
    "bio_title = excluded.bio_title, photo_hash = excluded.photo_hash,\n"
    "photo_file = excluded.photo_file, photo_credit = excluded.photo_credit,\n"
    "photo_license = excluded.photo_license, fetched_at = excluded.fetched_at";

// Runs one statement that returns no rows; the arguments must come in the order of ?1, ?2 and so
// on.
template <class... Args>
std::expected<void, sqlite::Error> run(sqlite::Connection& connection, std::string_view sql,
                                       const Args&... args) {
    auto statement = connection.prepare(sql);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    if (auto bound = statement->bind_all(args...); !bound) {
        return std::unexpected(bound.error());
    }
    return statement->run();
}

}  // namespace

std::expected<void, StoreError> set_artist_info_hidden(const Store& store, std::int64_t artist_id,
                                                       bool hidden, std::int64_t now_ms) {
    return ops::write(store, kArtistInfoWriteFailed, [&](sqlite::Connection& connection) {
        return hidden ? run(connection, kHideSql, artist_id, now_ms)
                      : run(connection, kShowSql, artist_id);
    });
}

std::expected<bool, StoreError> write_artist_profile(const Store& store, std::int64_t artist_id,
                                                     const ArtistProfileRow& row,
                                                     const std::optional<ArtistPhotoCover>& cover,
                                                     const std::function<std::int64_t()>& now_ms) {
    return ops::write(
        store, kArtistInfoWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
            // Immediate takes SQLite's write lock at the start, so no other connection can delete
            // the artist between the check below and the writes.
            auto transaction =
                sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
            if (!transaction) {
                return std::unexpected(transaction.error());
            }
            auto exists = sqlite::optional_row(connection, kArtistStillThereSql,
                                               sqlite::column<std::int64_t>(0), artist_id);
            if (!exists) {
                return std::unexpected(exists.error());
            }
            if (!exists->has_value()) {
                // A vanished artist is reported as false, not as an error, and nothing is written.
                return false;  // the destructor rolls back
            }
            // Read once, after the lock is held and the artist found, so a new cover's created_at
            // and the profile's fetched_at are equal.
            const std::int64_t now = now_ms();
            if (cover) {
                if (auto done =
                        run(connection, kCoverRowSql, cover->hash, std::int64_t{cover->width},
                            std::int64_t{cover->height}, cover->accent, cover->accent_dark, now);
                    !done) {
                    return std::unexpected(done.error());
                }
            }
            // The last argument is `now`: row.fetched_at is ignored. photo_hash comes from `row`,
            // whether or not a cover was passed.
            if (auto done = run(connection, kProfileUpsertSql, artist_id, row.mbid, row.mb_name,
                                row.wikidata, row.bio, row.bio_lang, row.bio_title, row.photo_hash,
                                row.photo_file, row.photo_credit, row.photo_license, now);
                !done) {
                return std::unexpected(done.error());
            }
            // Only after this commit do the cover and profile become visible, both together; a
            // failure at any earlier step leaves neither.
            if (auto committed = transaction->commit(); !committed) {
                return std::unexpected(committed.error());
            }
            return true;
        });
}

}  // namespace zuno::store::artist_info
