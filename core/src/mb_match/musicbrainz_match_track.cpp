/*
 * Matches one track against MusicBrainz: builds a query from its tags, looks up candidates,
 * decides whether the first can be accepted without a review, and records the candidates with that
 * decision. A failed lookup returns before anything is recorded, while an empty candidate list is
 * recorded like any other result.
 */
#include "zuno/core/mb_match/musicbrainz_match_track.hpp"

#include <algorithm>

#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/musicbrainz/recording_candidates.hpp"
#include "zuno/online/text/mbid.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::mb_match {
namespace {

template <class T>
std::optional<T> in_range(std::optional<std::int64_t> value, std::int64_t low, std::int64_t high) {
    // The cast is unchecked, so callers must pass bounds that fit T.
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return static_cast<T>(*value);
}

template <class T>
std::optional<std::int64_t> widened(const std::optional<T>& value) {
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

}  // namespace

zuno::online::MatchQuery match_query_of(const store::matches::MatchTrackRow& track) {
    zuno::online::MatchQuery query;
    query.title = track.title;
    query.artist = track.artist;
    // An album of nothing but white space is left out of the query; any other is passed on
    // untrimmed.
    if (track.album && !domain::text::trim_white_space(*track.album).empty()) {
        query.album = track.album;
    }
    // A 0 is dropped for the duration and the total but kept for the year. A year of 70,000 is
    // dropped too, where a bare cast to 16 bits would turn it into 4,464.
    query.duration_ms = in_range<std::uint32_t>(track.duration_ms, 1, 4'294'967'295);
    query.track_total = in_range<std::uint32_t>(track.track_total, 1, 4'294'967'295);
    query.year = in_range<std::uint16_t>(track.year, 0, 65'535);
    return query;
}

std::optional<std::size_t> auto_accept_index(
    bool safe_mode, const domain::OnlineSettings& switches,
    std::span<const zuno::online::RecordingCandidate> candidates) {
    // The answer is index 0 or nothing, so the candidates must come with the best score first.
    // Safe mode overrides the switches, and all three of those must be on.
    if (safe_mode) {
        return std::nullopt;
    }
    if (!switches.enabled || !switches.tag_matching || !switches.auto_accept_matches) {
        return std::nullopt;
    }
    // The negated >= makes a NaN score fail; written as score < limit, the test would be false for
    // NaN and let it through. The lead test below works the same way.
    if (candidates.empty() || !(candidates[0].score >= kAutoAcceptScore)) {
        return std::nullopt;
    }
    // A lone candidate needs no lead. With scores of 0.75 and 0.5 the lead is 0.25, and the first
    // is taken only if that reaches kAutoAcceptLead.
    if (candidates.size() > 1) {
        const float lead = candidates[0].score - candidates[1].score;
        if (!(lead >= kAutoAcceptLead)) {
            return std::nullopt;
        }
    }
    return 0;
}

std::vector<store::matches::NewMatchCandidate> stored_candidates(
    std::span<const zuno::online::RecordingCandidate> candidates) {
    // One row for each candidate in the same order, so the index from auto_accept_index points to
    // the same candidate in the stored rows.
    std::vector<store::matches::NewMatchCandidate> rows;
    rows.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        rows.push_back(store::matches::NewMatchCandidate{
            .mbid = candidate.recording_id,
            .confidence = static_cast<double>(candidate.score),
            .title = candidate.title,
            .artist = candidate.artist,
            .album = candidate.album,
            .year = widened(candidate.year),
            .track_number = candidate.track_number,
            .track_count = widened(candidate.track_count),
            .length_ms = widened(candidate.length_ms),
            .artist_mbid = candidate.artist_mbid,
            .release_mbid = candidate.release_mbid,
        });
    }
    return rows;
}

std::expected<store::matches::MatchOutcome, domain::AppError> musicbrainz_match_track(
    const online::OnlineContext& context, zuno::online::OnlineClient& client,
    const store::matches::MatchTrackRow& track, std::string_view base) {
    const zuno::online::MatchQuery query = match_query_of(track);
    std::vector<zuno::online::RecordingCandidate> candidates;
    const bool blank_artist = domain::text::trim_white_space(track.artist).empty();
    // With a blank artist and no stored recording id the lookup is skipped, and the track is
    // recorded with no candidates.
    if (!blank_artist || track.mb_recording_id) {
        std::optional<std::string> recording_id;
        if (track.mb_recording_id) {
            // A stored id that cannot be normalized leaves recording_id empty; the lookup still
            // goes ahead on the query, even when the artist is blank.
            recording_id = zuno::online::normalize_mbid(*track.mb_recording_id);
        }
        const std::string endpoint =
            base.empty() ? zuno::online::service_endpoints().musicbrainz : std::string(base);
        auto found = zuno::online::find_recording_candidates(client, endpoint, query, recording_id);
        if (!found) {
            return std::unexpected(online::match_error(found.error()));
        }
        candidates = std::move(*found);
    }
    // The switches and the safe-mode flag as they are now, when the decision is made; the
    // settings' read lock is held only for the copy.
    const bool safe_mode = context.safe_mode && context.safe_mode->load();
    const domain::OnlineSettings switches = online::online_handle(*context.settings)->online;
    const auto auto_index = auto_accept_index(safe_mode, switches, candidates);

    const auto rows = stored_candidates(candidates);
    const std::int64_t now_ms = std::max<std::int64_t>(client.clock().now_ms(), 0);
    auto recorded = store::matches::record_match_result(context.store(), track.id, track.path, rows,
                                                        auto_index, now_ms);
    if (!recorded) {
        return std::unexpected(store::store_error_to_app_error(std::move(recorded.error())));
    }
    return *recorded;
}

}  // namespace zuno::core::mb_match
