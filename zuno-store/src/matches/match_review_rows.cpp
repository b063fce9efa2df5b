// The two reads of one review page: the page's tracks, then their candidates in one statement.
// The status list is one of three fixed texts written into the statements; nothing the caller
// says reaches them but the bound numbers and ids.
#include <unordered_set>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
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

// The status's rows in the order of the status index: best confidence first, then track id. A
// track first comes at its best confidence, so the tracks in the order they first come are the
// list's order (best confidence descending, then id), and a page stops reading once it has its
// tracks instead of grouping and sorting the whole status.
std::string ranked_rows_sql(MatchReviewStatus status) {
    return "SELECT local_id FROM online_matches INDEXED BY idx_online_matches_status\n"
           "WHERE entity = 'track' AND status IN " +
           std::string(status_list(status)) +
           "\n"
           "ORDER BY confidence DESC, local_id";
}

std::string page_tracks_sql() {
    return std::string(kTrackRecordSelect) + " WHERE t.id IN (SELECT value FROM json_each(?1))";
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

enum class Text : std::uint8_t { Candidates, Ranked };

const std::string& cached(MatchReviewStatus status, Text text) {
    static const std::string texts[2][3] = {
        {candidates_sql(MatchReviewStatus::Pending), candidates_sql(MatchReviewStatus::Auto),
         candidates_sql(MatchReviewStatus::Confirmed)},
        {ranked_rows_sql(MatchReviewStatus::Pending), ranked_rows_sql(MatchReviewStatus::Auto),
         ranked_rows_sql(MatchReviewStatus::Confirmed)}};
    return texts[static_cast<std::size_t>(text)][static_cast<std::size_t>(status)];
}

// The ids of the page's tracks, in the list's order: the distinct tracks of the ranked rows,
// `limit` of them from `offset`.
std::expected<std::vector<std::int64_t>, sqlite::Error> page_track_ids(
    sqlite::Connection& connection, MatchReviewStatus status, std::int64_t offset,
    std::int64_t limit) {
    std::vector<std::int64_t> page;
    if (limit <= 0 || offset < 0)
        return page;
    auto statement = connection.prepare(cached(status, Text::Ranked));
    if (!statement)
        return std::unexpected(statement.error());
    std::unordered_set<std::int64_t> seen;
    while (static_cast<std::int64_t>(page.size()) < limit) {
        auto more = statement->step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            break;
        auto id = statement->int64_at(0);
        if (!id)
            return std::unexpected(id.error());
        if (!seen.insert(*id).second)
            continue;
        if (static_cast<std::int64_t>(seen.size()) > offset)
            page.push_back(*id);
    }
    return page;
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

std::string match_review_ranked_rows_sql(MatchReviewStatus status) {
    return cached(status, Text::Ranked);
}

std::string match_review_candidates_sql(MatchReviewStatus status) {
    return cached(status, Text::Candidates);
}

std::expected<std::vector<TrackRecordRow>, StoreError> match_review_tracks(const Store& store,
                                                                           MatchReviewStatus status,
                                                                           std::int64_t offset,
                                                                           std::int64_t limit) {
    static const std::string tracks_sql = page_tracks_sql();
    return ops::read(store, kMatchesReadFailed,
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<TrackRecordRow>, sqlite::Error> {
                         // One snapshot for the page's ids and their tracks.
                         auto transaction = sqlite::Transaction::begin(connection);
                         if (!transaction)
                             return std::unexpected(transaction.error());
                         auto ids = page_track_ids(connection, status, offset, limit);
                         if (!ids)
                             return std::unexpected(ids.error());
                         if (ids->empty())
                             return std::vector<TrackRecordRow>{};
                         return sqlite::collect_rows(connection, tracks_sql,
                                                     &tracks::track_row_from_db,
                                                     ids_json_array(*ids));
                     });
}

std::expected<std::vector<MatchCandidateRow>, StoreError> match_review_candidates(
    const Store& store, MatchReviewStatus status, std::span<const std::int64_t> track_ids) {
    const std::string ids = ids_json_array(track_ids);
    return ops::read(store, kMatchesReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(connection, cached(status, Text::Candidates), &candidate_row,
                                    ids);
    });
}

}  // namespace zuno::store::matches
