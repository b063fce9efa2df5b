// The candidates of one track: a found recording, or the scored results of a search.
#include <algorithm>

#include "zuno/online/matching/match_texts.hpp"
#include "zuno/online/musicbrainz/recording_candidates.hpp"

namespace zuno::online {
namespace {

// A recording that did not score, offered with its first release (not the best-fitting one).
RecordingCandidate unscored_candidate(const MatchQuery& query, const MbRecording& recording) {
    RecordingCandidate candidate;
    candidate.recording_id = recording.id;
    candidate.title = recording.title;
    candidate.artist = recording.artist;
    candidate.length_ms = recording.length_ms;
    if (!recording.credits.empty()) {
        // Only the first credit's identifier is carried, although `artist` is the joined text of
        // all the credits.
        candidate.artist_mbid = recording.credits.front().artist_id;
    }
    if (!recording.releases.empty()) {
        const MbRelease& first = recording.releases.front();
        candidate.release_mbid = first.id;
        // A release without a title still gives its identifier, year and counts; `album` is then
        // left as constructed.
        if (!first.title.empty()) {
            candidate.album = first.title;
        }
        candidate.track_number = first.track_number;
        candidate.year = first.year;
        // The first medium's count alone; the release's own count is no stand-in here.
        candidate.track_count = first.medium_track_count;
    }
    // The similarities are computed even though the recording did not score, so the candidate
    // shows how close it came; the total is a fixed value and not derived from them.
    candidate.title_score = title_similarity(query.title, recording.title);
    candidate.artist_score = artist_similarity(query.artist, recording.artist, recording.credits);
    candidate.score = kFoundRecordingUnscored;
    return candidate;
}

}  // namespace

RecordingCandidate found_recording_candidate(const MatchQuery& query,
                                             const MbRecording& recording) {
    auto scored = score_recording(query, recording);
    // A recording found by its identifier is offered even when it does not score, whereas the
    // search loop below drops such a recording.
    if (!scored) {
        return unscored_candidate(query, recording);
    }
    // Both similarities must reach their thresholds; a strong title with a weak artist is still
    // lowered. The raise is a floor and the lowering a ceiling, so a score already above the one
    // or below the other stays as it is.
    if (scored->title_score >= kFoundTitleThreshold &&
        scored->artist_score >= kFoundArtistThreshold) {
        scored->score = std::max(scored->score, kFoundRecordingRaise);
    } else {
        scored->score = std::min(scored->score, kFoundRecordingLower);
    }
    return *scored;
}

std::expected<std::vector<RecordingCandidate>, OnlineError> find_recording_candidates(
    OnlineClient& client, std::string_view base, const MatchQuery& query,
    const std::optional<std::string>& recording_id, std::size_t limit) {
    // A failed lookup ends here with its error, and a found recording is returned alone, without a
    // search and without regard to `limit`. A lookup that succeeds but finds nothing falls through
    // to the search.
    if (recording_id) {
        auto found = lookup_recording(client, base, *recording_id);
        if (!found) {
            return std::unexpected(found.error());
        }
        if (*found) {
            return std::vector<RecordingCandidate>{found_recording_candidate(query, **found)};
        }
    }
    const TrackQuery cleaned =
        clean_track_query(TrackQuery{query.artist, query.title, query.album});
    // Tested after cleaning, which may leave a text empty. Without both a title and an artist no
    // search is sent, and the result is an empty success.
    if (cleaned.title.empty() || cleaned.artist.empty()) {
        return std::vector<RecordingCandidate>{};
    }
    auto recordings = search_recordings(client, base, cleaned);
    if (!recordings) {
        return std::unexpected(recordings.error());
    }
    std::vector<RecordingCandidate> candidates;
    for (const auto& recording : *recordings) {
        // Scored against the query as given, not the cleaned texts that were searched for.
        if (auto candidate = score_recording(query, recording)) {
            candidates.push_back(std::move(*candidate));
        }
    }
    if (candidates.size() >= 2) {
        sort_candidates_by_score(candidates);
    }
    // Cut after sorting, so with 12 candidates and a limit of 5 the last 7 in sorted order go.
    if (candidates.size() > limit) {
        candidates.resize(limit);
    }
    return candidates;
}

}  // namespace zuno::online
