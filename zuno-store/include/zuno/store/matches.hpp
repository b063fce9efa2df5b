#pragma once
// The track match store: the candidate recordings a lookup found for each track
// (`online_matches`, entity 'track'), which tracks were looked up and with what outcome
// (`online_match_tried`), the tracks that still need a lookup, and the user's accept and
// reject. A stored match is a suggestion only: nothing here changes `tracks` or a file.
//
// Reads fail with `Failed` "DB_MATCHES_READ_FAILED", writes with "DB_MATCHES_WRITE_FAILED".
// Times are milliseconds since 1970.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/store/store.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::matches {

inline constexpr std::string_view kMatchesReadFailed = "DB_MATCHES_READ_FAILED";
inline constexpr std::string_view kMatchesWriteFailed = "DB_MATCHES_WRITE_FAILED";

// A track is looked up again this long after its last lookup, unless it has an accepted match.
inline constexpr std::int64_t kMatchRetryWindowMs = 2'592'000'000;
// The most rows one read of the tracks to match gives, and the most candidates one lookup keeps.
inline constexpr std::int64_t kMatchLoadLimitMax = 500;
inline constexpr std::size_t kStoredCandidatesMax = 3;

enum class MatchOutcome : std::uint8_t { Matched, Review, None };

// "matched", "review", "none".
std::string_view match_outcome_text(MatchOutcome outcome) noexcept;

// A candidate recording as a lookup hands it over, best first.
struct NewMatchCandidate {
    std::string mbid;
    double confidence = 0;
    std::string title;
    std::string artist;
    std::optional<std::string> album;
    std::optional<std::int64_t> year;
    std::optional<std::string> track_number;
    std::optional<std::int64_t> track_count;
    std::optional<std::int64_t> length_ms;
    std::optional<std::string> artist_mbid;
    std::optional<std::string> release_mbid;
    bool operator==(const NewMatchCandidate&) const = default;
};

// A track that needs a lookup: all a lookup is told about it.
struct MatchTrackRow {
    std::int64_t id = 0;
    std::string path;
    std::string title;
    std::string artist;                // main artists by position then id, joined with ", "
    std::optional<std::string> album;  // absent without an album or with an empty title
    std::int64_t duration_ms = 0;
    std::optional<std::int64_t> track_total;
    std::optional<std::int64_t> year;
    std::optional<std::string> mb_recording_id;
    bool operator==(const MatchTrackRow&) const = default;
};

// Stores one lookup in one transaction: nothing when the track no longer has `path`
// (answers `None`); otherwise the track's pending rows replaced by up to three candidates not
// rejected before (the one at `auto_index` stored as 'auto' when the track has no accepted
// match yet), and the track's `online_match_tried` row written with `now_ms` and the outcome.
std::expected<MatchOutcome, StoreError> record_match_result(
    const Store& store, std::int64_t track_id, std::string_view path,
    std::span<const NewMatchCandidate> candidates, std::optional<std::size_t> auto_index,
    std::int64_t now_ms);

// Up to `limit` (clamped to 1..500) tracks that need a lookup for `cutoff_ms`, by ascending id:
// present, a title that is not blank, no accepted match, and no lookup later than the cutoff.
std::expected<std::vector<MatchTrackRow>, StoreError> load_tracks_to_match(const Store& store,
                                                                           std::int64_t limit,
                                                                           std::int64_t cutoff_ms);

// The load's statement text (?1 the cutoff, ?2 the clamped limit).
const std::string& load_tracks_to_match_sql();

// The number of tracks that need a lookup for `cutoff_ms`.
std::expected<std::int64_t, StoreError> count_tracks_to_match(const Store& store,
                                                              std::int64_t cutoff_ms);

// The count's statement text (?1 the cutoff), for its query plan.
const std::string& count_tracks_to_match_sql();

// Tracks with a pending row, with an accepted ('auto' or 'confirmed') row, with an 'auto' row.
struct MatchCounts {
    std::int64_t pending = 0;
    std::int64_t accepted = 0;
    std::int64_t automatic = 0;
    bool operator==(const MatchCounts&) const = default;
};
std::expected<MatchCounts, StoreError> match_counts(const Store& store);

// The counts' statement text: one row of the three counts in that order.
const std::string& match_counts_sql();

// Which candidates the review lists: one fixed status each.
enum class MatchReviewStatus : std::uint8_t { Pending, Auto, Confirmed };

// One stored candidate as the review reads it.
struct MatchCandidateRow {
    std::int64_t track_id = 0;
    std::string mbid;
    double confidence = 0;
    std::string status;
    std::string title;
    std::string artist;
    std::optional<std::string> album;
    std::optional<std::int64_t> year;
    std::optional<std::string> track_number;
    std::optional<std::int64_t> track_count;
    std::optional<std::int64_t> length_ms;
    std::optional<std::string> artist_mbid;
    std::optional<std::string> release_mbid;
    bool operator==(const MatchCandidateRow&) const = default;
};

// The full rows of the tracks on one page of the list (tracks with a candidate in the status,
// by best confidence descending then id, `limit` from `offset`), in no particular order.
std::expected<std::vector<TrackRecordRow>, StoreError> match_review_tracks(const Store& store,
                                                                           MatchReviewStatus status,
                                                                           std::int64_t offset,
                                                                           std::int64_t limit);

// The status's rows in the order the read above walks them (a track id each, best confidence
// first, then id): the page is their distinct tracks from the offset, read until it is full.
std::string match_review_ranked_rows_sql(MatchReviewStatus status);

// The candidates in the status of the given tracks, by confidence descending then mbid.
std::expected<std::vector<MatchCandidateRow>, StoreError> match_review_candidates(
    const Store& store, MatchReviewStatus status, std::span<const std::int64_t> track_ids);

// The candidates statement's text (?1 the track ids as one JSON array), for its query plan.
std::string match_review_candidates_sql(MatchReviewStatus status);

// The user's choice, in one transaction each; false (nothing written) when the track has no
// row of `mbid`. Accept confirms it, deletes the track's other pending rows, rejects its other
// accepted rows and sets the outcome 'matched'; reject refuses it and sets the outcome 'none'
// when nothing pending or accepted is left. An existing `online_match_tried` row only.
std::expected<bool, StoreError> accept_match(const Store& store, std::int64_t track_id,
                                             std::string_view mbid);
std::expected<bool, StoreError> reject_match(const Store& store, std::int64_t track_id,
                                             std::string_view mbid);

}  // namespace zuno::store::matches
