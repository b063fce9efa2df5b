// Recording one lookup of a track: its candidates and the mark that it was tried, in one
// transaction.
#include <algorithm>
#include <vector>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::store::matches {
namespace {

// Matching on the path as well as the id means an id whose row now has another path finds nothing,
// just like a deleted track.
constexpr std::string_view kSameTrackSql =
    "SELECT 1 FROM tracks WHERE id = :track_id AND path = :path";
// Accepted and rejected rows stay in place, so a new lookup can meet them again through the
// conflict clause of the insert.
constexpr std::string_view kDeletePendingSql =
    "DELETE FROM online_matches WHERE entity = 'track' AND local_id = :track_id"
    " AND status = 'pending'";
constexpr std::string_view kRejectedSql =
    "SELECT mbid FROM online_matches WHERE entity = 'track' AND local_id = :track_id"
    " AND status = 'rejected'";
// EXISTS gives one row holding 0 or 1 in either case, so the caller has to test the value and not
// whether a row came back.
constexpr std::string_view kHasAcceptedSql =
    "SELECT EXISTS (SELECT 1 FROM online_matches WHERE entity = 'track'"
    " AND local_id = :track_id AND status IN ('auto', 'confirmed'))";
// A row of the same recording keeps its values unless it is still pending.
constexpr std::string_view kInsertCandidateSql =
    "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, title, artist,"
    " album, year, track_number, track_count, length_ms, artist_mbid, release_mbid, updated_at)"
    " VALUES ('track', :track_id, :mbid, :confidence, :status, :title, :artist, :album, :year,"
    " :track_number, :track_count, :length_ms, :artist_mbid, :release_mbid, :now)"
    " ON CONFLICT (entity, local_id, mbid) DO UPDATE SET confidence = excluded.confidence,"
    " title = excluded.title, artist = excluded.artist, album = excluded.album,"
    " year = excluded.year, track_number = excluded.track_number,"
    " track_count = excluded.track_count, length_ms = excluded.length_ms,"
    " artist_mbid = excluded.artist_mbid, release_mbid = excluded.release_mbid,"
    " updated_at = excluded.updated_at WHERE online_matches.status = 'pending'";
// A track has one row here, and a later lookup overwrites its time and outcome.
constexpr std::string_view kTriedSql =
    "INSERT INTO online_match_tried (track_id, tried_at, outcome)"
    " VALUES (:track_id, :now, :outcome)"
    " ON CONFLICT (track_id) DO UPDATE SET tried_at = excluded.tried_at,"
    " outcome = excluded.outcome";

// The reader decides the element type of the returned vector. Preparing, binding and reading can
// each fail, and the first error is what the caller gets.
template <class Read, class... Ts>
auto named_rows(sqlite::Connection& connection, std::string_view sql, Read&& read,
                const sqlite::Named<Ts>&... params)
    -> std::expected<std::vector<sqlite::RowOf<Read>>, sqlite::Error> {
    auto statement = connection.prepare(sql);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_named(params...); !bound)
        return std::unexpected(bound.error());
    return sqlite::collect_rows(*statement, read);
}

std::expected<void, sqlite::Error> insert_candidate(sqlite::Connection& connection,
                                                    std::int64_t track_id,
                                                    const NewMatchCandidate& candidate,
                                                    std::string_view status, std::int64_t now_ms) {
    // Success means that the statement ran, not that a row changed. If the recording already has
    // an auto or confirmed row, the WHERE of the upsert leaves it untouched without an error. If
    // the same mbid came earlier in this list and is pending, its values are replaced but its
    // status stays.
    return connection.run_named(
        kInsertCandidateSql, sqlite::named("track_id", track_id),
        sqlite::named("mbid", candidate.mbid), sqlite::named("confidence", candidate.confidence),
        sqlite::named("status", status), sqlite::named("title", candidate.title),
        sqlite::named("artist", candidate.artist), sqlite::named("album", candidate.album),
        sqlite::named("year", candidate.year),
        sqlite::named("track_number", candidate.track_number),
        sqlite::named("track_count", candidate.track_count),
        sqlite::named("length_ms", candidate.length_ms),
        sqlite::named("artist_mbid", candidate.artist_mbid),
        sqlite::named("release_mbid", candidate.release_mbid), sqlite::named("now", now_ms));
}

}  // namespace

// This text is what the outcome column of online_match_tried stores, so changing a word here
// splits old rows from new ones.
std::string_view match_outcome_text(MatchOutcome outcome) noexcept {
    switch (outcome) {
        case MatchOutcome::Matched:
            return "matched";
        case MatchOutcome::Review:
            return "review";
        case MatchOutcome::None:
            break;
    }
    return "none";
}

// The order matters: check the track, drop the old pending rows, read the past decisions, insert,
// then mark the track as tried. `auto_index` is a position in `candidates` as passed in, and an
// empty one means that no candidate is picked automatically.
std::expected<MatchOutcome, StoreError> record_match_result(
    const Store& store, std::int64_t track_id, std::string_view path,
    std::span<const NewMatchCandidate> candidates, std::optional<std::size_t> auto_index,
    std::int64_t now_ms) {
    return ops::write_transaction(
        store, kMatchesWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<MatchOutcome, sqlite::Error> {
            auto same =
                named_rows(connection, kSameTrackSql, sqlite::column<std::int64_t>(0),
                           sqlite::named("track_id", track_id), sqlite::named("path", path));
            if (!same)
                return std::unexpected(same.error());
            if (same->empty())
                return MatchOutcome::None;  // deleted or moved since it was read: nothing written
            // This has to come before the inserts. Done later it would delete the new pending
            // rows, and left out it would keep old candidates that this lookup no longer found.
            if (auto done =
                    connection.run_named(kDeletePendingSql, sqlite::named("track_id", track_id));
                !done)
                return std::unexpected(done.error());
            // The upsert would leave a rejected row alone anyway, but the candidate would still
            // count as an insert and could turn the outcome into Review. The loop therefore needs
            // the refused mbids beforehand.
            auto rejected = named_rows(connection, kRejectedSql, sqlite::column<std::string>(0),
                                       sqlite::named("track_id", track_id));
            if (!rejected)
                return std::unexpected(rejected.error());
            auto accepted = named_rows(connection, kHasAcceptedSql, sqlite::column<std::int64_t>(0),
                                       sqlite::named("track_id", track_id));
            if (!accepted)
                return std::unexpected(accepted.error());
            // Taken before the loop, so an auto row written by this call does not count as an
            // earlier acceptance.
            const bool had_accepted = !accepted->empty() && accepted->front() != 0;

            MatchOutcome outcome = MatchOutcome::None;
            std::size_t inserts = 0;
            for (std::size_t position = 0; position < candidates.size(); ++position) {
                // The cap counts inserts and not positions, so a skipped rejected candidate leaves
                // its place to a later one. A candidate whose accepted row stays unchanged still
                // uses up a place.
                if (inserts == kStoredCandidatesMax)
                    break;
                const NewMatchCandidate& candidate = candidates[position];
                // A refused recording is skipped where it stands, so the automatic pick never
                // moves to the next candidate.
                if (std::find(rejected->begin(), rejected->end(), candidate.mbid) !=
                    rejected->end())
                    continue;
                // An empty optional equals no position. With `auto_index` 0 and candidates A and
                // B, where A was rejected, A is skipped and B at position 1 is stored as pending,
                // which makes the outcome Review. A track that already has an accepted match gets
                // no second automatic one.
                const bool automatic = auto_index == position && !had_accepted;
                if (auto done = insert_candidate(connection, track_id, candidate,
                                                 automatic ? "auto" : "pending", now_ms);
                    !done)
                    return std::unexpected(done.error());
                ++inserts;
                // Matched is not lowered again: an automatic pick at position 0 followed by a
                // pending row at position 1 stays Matched.
                if (automatic)
                    outcome = MatchOutcome::Matched;
                else if (outcome == MatchOutcome::None)
                    outcome = MatchOutcome::Review;
            }
            // An earlier acceptance decides the outcome even when this lookup brought no
            // candidates or only pending ones.
            if (had_accepted)
                outcome = MatchOutcome::Matched;
            // Written also when nothing was inserted, so that a lookup without results still
            // leaves its time and the outcome "none".
            if (auto done = connection.run_named(
                    kTriedSql, sqlite::named("track_id", track_id), sqlite::named("now", now_ms),
                    sqlite::named("outcome", match_outcome_text(outcome)));
                !done)
                return std::unexpected(done.error());
            return outcome;
        });
}

}  // namespace zuno::store::matches
