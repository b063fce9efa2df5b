// The reads of an artist's online information, each one statement on a reader.
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/artist_info.hpp"

namespace zuno::store::artist_info {
namespace {

// Turns an artist id into answers about that artist's online information, each public function
// making its own ops::read call, so two calls in a row may see different states of the database.
// The yes/no questions share has_row, while the profile goes through profile_of. A missing row is
// an ordinary answer (false or an empty optional), and a failing statement or decode comes back
// under kArtistInfoReadFailed.
constexpr std::string_view kArtistExistsSql = "SELECT 1 FROM artists WHERE id = ?1";
// The column order is a contract with profile_of, which decodes by position: swapping two nullable
// text columns here would still compile and put their values in the wrong fields.
constexpr std::string_view kProfileSql =
    "SELECT mbid, mb_name, wikidata, bio, bio_lang, bio_title, photo_hash, photo_file,\n"
    "photo_credit, photo_license, fetched_at\n"
    "FROM artist_profile WHERE artist_id = ?1";
// The row's presence alone is the mark; its hidden_at is not read.
constexpr std::string_view kHiddenSql = "SELECT 1 FROM artist_info_hidden WHERE artist_id = ?1";

using Text = std::optional<std::string>;

// Decodes the current row of kProfileSql: two required texts, eight nullable ones, then the fetch
// time.
std::expected<ArtistProfileRow, sqlite::Error> profile_of(const sqlite::Statement& statement) {
    auto values = sqlite::columns<std::string, std::string, Text, Text, Text, Text, Text, Text,
                                  Text, Text, std::int64_t>()(statement);
    if (!values) {
        return std::unexpected(values.error());
    }
    auto& [mbid, mb_name, wikidata, bio, bio_lang, bio_title, photo_hash, photo_file, photo_credit,
           photo_license, fetched_at] = *values;
    return ArtistProfileRow{.mbid = std::move(mbid),
                            .mb_name = std::move(mb_name),
                            .wikidata = std::move(wikidata),
                            .bio = std::move(bio),
                            .bio_lang = std::move(bio_lang),
                            .bio_title = std::move(bio_title),
                            .photo_hash = std::move(photo_hash),
                            .photo_file = std::move(photo_file),
                            .photo_credit = std::move(photo_credit),
                            .photo_license = std::move(photo_license),
                            .fetched_at = fetched_at};
}

// Whether `sql` bound to the id gives a row.
std::expected<bool, StoreError> has_row(const Store& store, std::string_view sql,
                                        std::int64_t artist_id) {
    return ops::read(store, kArtistInfoReadFailed,
                     [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
                         auto row = sqlite::optional_row(
                             connection, sql, sqlite::column<std::int64_t>(0), artist_id);
                         if (!row) {
                             return std::unexpected(row.error());
                         }
                         // `row` holds a value even when the query matched nothing; the inner
                         // optional tells whether there was a row.
                         return row->has_value();
                     });
}

}  // namespace

std::expected<bool, StoreError> artist_exists(const Store& store, std::int64_t artist_id) {
    return has_row(store, kArtistExistsSql, artist_id);
}

std::expected<std::optional<std::string>, StoreError> choose_artist_mbid(const Store& store,
                                                                         std::int64_t artist_id) {
    return ops::read(store, kArtistInfoReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::optional_row(connection, kChooseArtistMbidSql,
                                    sqlite::column<std::string>(0), artist_id);
    });
}

// The hide mark is not consulted here: a hidden artist's stored profile is still returned, so
// callers that respect the mark ask artist_info_hidden as well.
std::expected<std::optional<ArtistProfileRow>, StoreError> read_artist_profile(
    const Store& store, std::int64_t artist_id) {
    return ops::read(store, kArtistInfoReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::optional_row(connection, kProfileSql, profile_of, artist_id);
    });
}

std::expected<bool, StoreError> artist_info_hidden(const Store& store, std::int64_t artist_id) {
    return has_row(store, kHiddenSql, artist_id);
}

}  // namespace zuno::store::artist_info
