// The two reads of one review page: the page's tracks, then their candidates in one statement.
// The status list is one of three fixed texts written into the statements; nothing the caller
// says reaches them but the bound numbers and ids.
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::store::matches {
namespace {

std::string_view status_list(MatchReviewStatus status) {
    switch (status) {
        case MatchReviewStatus::Auto:
            return "('auto')";
        case MatchReviewStatus::Confirmed:
            return "('confirmed')";
        case MatchReviewStatus::Pending:
            break;
    }
    return "('pending')";
}

std::string page_sql(MatchReviewStatus status) {
    return std::string(kTrackRecordSelect) +
           " WHERE t.id IN (\n"
           "SELECT local_id FROM online_matches\n"
           "WHERE entity = 'track' AND status IN " +
           std::string(status_list(status)) +
           "\n"
           "GROUP BY local_id ORDER BY MAX(confidence) DESC, local_id\n"
           "LIMIT ?1 OFFSET ?2)";
}

// The page's tracks first, each one's candidates found in the status index (the cross join keeps
// that order: without statistics the planner would walk the whole status in confidence order).
std::string candidates_sql(MatchReviewStatus status) {
    return "SELECT\n"
           "m.local_id, m.mbid, m.confidence, m.status, m.title, m.artist, m.album, m.year,\n"
           "m.track_number, m.track_count, m.length_ms, m.artist_mbid, m.release_mbid\n"
           "FROM (SELECT DISTINCT value AS id FROM json_each(?1)) ids\n"
           "CROSS JOIN online_matches m\n"
           "ON m.entity = 'track' AND m.status IN " +
           std::string(status_list(status)) +
           " AND m.local_id = ids.id\n"
           "ORDER BY m.confidence DESC, m.mbid";
}

const std::string& cached(MatchReviewStatus status, bool page) {
    static const std::string texts[2][3] = {
        {candidates_sql(MatchReviewStatus::Pending), candidates_sql(MatchReviewStatus::Auto),
         candidates_sql(MatchReviewStatus::Confirmed)},
        {page_sql(MatchReviewStatus::Pending), page_sql(MatchReviewStatus::Auto),
         page_sql(MatchReviewStatus::Confirmed)}};
    return texts[page ? 1 : 0][static_cast<std::size_t>(status)];
}

std::expected<MatchCandidateRow, sqlite::Error> candidate_row(const sqlite::Statement& statement) {
    auto row = sqlite::columns<std::int64_t, std::string, double, std::string, std::string,
                               std::string, std::optional<std::string>, std::optional<std::int64_t>,
                               std::optional<std::string>, std::optional<std::int64_t>,
                               std::optional<std::int64_t>, std::optional<std::string>,
                               std::optional<std::string>>()(statement);
    if (!row)
        return std::unexpected(row.error());
    auto& [id, mbid, confidence, status, title, artist, album, year, number, count, length,
           artist_mbid, release_mbid] = *row;
    return MatchCandidateRow{id,
                             std::move(mbid),
                             confidence,
                             std::move(status),
                             std::move(title),
                             std::move(artist),
                             std::move(album),
                             year,
                             std::move(number),
                             count,
                             length,
                             std::move(artist_mbid),
                             std::move(release_mbid)};
}

}  // namespace

std::string match_review_page_sql(MatchReviewStatus status) {
    return cached(status, true);
}

std::string match_review_candidates_sql(MatchReviewStatus status) {
    return cached(status, false);
}

std::expected<std::vector<TrackRecordRow>, StoreError> match_review_tracks(const Store& store,
                                                                           MatchReviewStatus status,
                                                                           std::int64_t offset,
                                                                           std::int64_t limit) {
    return ops::read(store, kMatchesReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(connection, cached(status, true), &tracks::track_row_from_db,
                                    limit, offset);
    });
}

std::expected<std::vector<MatchCandidateRow>, StoreError> match_review_candidates(
    const Store& store, MatchReviewStatus status, std::span<const std::int64_t> track_ids) {
    const std::string ids = ids_json_array(track_ids);
    return ops::read(store, kMatchesReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(connection, cached(status, false), &candidate_row, ids);
    });
}

}  // namespace zuno::store::matches
