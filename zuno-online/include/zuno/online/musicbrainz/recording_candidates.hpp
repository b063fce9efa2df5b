#pragma once
// The request side of matching one local track: the recording lookup by id, the recording
// search by title, artist and album, and the scored candidates made of either. Every request
// goes through the cached fetch, so each call blocks: run it on a blocking pool's thread.
//
// Keys: "mb:recording:" and the normalised id; "mb:search:" and the cleaned artist, title and
// album (empty when absent), each in full Unicode lower case, joined with U+001F. Answers and
// not-found answers are kept 30 days; a search answer may hold 3 MiB, a lookup answer 2 MiB.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/online/client/online_client.hpp"
#include "zuno/online/client/online_error.hpp"
#include "zuno/online/matching/candidate_scoring.hpp"
#include "zuno/online/musicbrainz/mb_records.hpp"
#include "zuno/online/text/query_texts.hpp"

namespace zuno::online {

// The candidates a match keeps at most.
inline constexpr std::size_t kMatchCandidateLimit = 3;

// A found recording's score when it scores but misses the title or artist threshold is at
// most this; one that meets both is at least 0.9.
inline constexpr float kFoundRecordingRaise = 0.9f;
inline constexpr float kFoundRecordingLower = 0.89f;
// A found recording that does not score at all is still offered with this score: exactly the
// single-precision result of 0.9 - 0.05.
inline constexpr float kFoundRecordingUnscored = 0.9f - 0.05f;
inline constexpr float kFoundTitleThreshold = 0.8f;
inline constexpr float kFoundArtistThreshold = 0.6f;

// The search text: "recording:" and the quoted title, then " AND artist:" and the quoted artist
// unless the artist is empty, then " AND release:" and the quoted album when there is one.
std::string recording_search_text(const TrackQuery& cleaned);

// The cache key of a search of the cleaned query.
std::string recording_search_key(const TrackQuery& cleaned);

// The recording of `recording_id`, or nothing when the id is not well formed (no request) or
// the service has no such recording (a 404, now or remembered).
std::expected<std::optional<MbRecording>, OnlineError> lookup_recording(
    OnlineClient& client, std::string_view base, std::string_view recording_id);

// The usable recordings of a search in answer order; none for a 404. `cleaned` is the query
// as `clean_track_query` gives it.
std::expected<std::vector<MbRecording>, OnlineError> search_recordings(OnlineClient& client,
                                                                       std::string_view base,
                                                                       const TrackQuery& cleaned);

// The one candidate of a recording found by its id: scored against the query, then raised to
// at least 0.9 (title score 0.8 or more and artist score 0.6 or more) or lowered to at most
// 0.89; a recording that does not score is offered at 0.85 with its first release.
RecordingCandidate found_recording_candidate(const MatchQuery& query, const MbRecording& recording);

// The scored candidates of one track, best first, at most `limit`: the recording of
// `recording_id` when it is found (no search then), otherwise a search, which is skipped (no
// candidates) when the cleaned title or artist is empty.
std::expected<std::vector<RecordingCandidate>, OnlineError> find_recording_candidates(
    OnlineClient& client, std::string_view base, const MatchQuery& query,
    const std::optional<std::string>& recording_id, std::size_t limit = kMatchCandidateLimit);

}  // namespace zuno::online
