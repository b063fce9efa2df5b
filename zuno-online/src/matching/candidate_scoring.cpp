// Scoring in single precision, each operation rounded as written: the component is built with
// floating-point contraction off, so no multiply and add are fused into one rounding.
#include "zuno/online/matching/candidate_scoring.hpp"

#include <algorithm>
#include <compare>

#include "matching/match_forms.hpp"

namespace zuno::online {
namespace {

constexpr float kTitleWeight = 0.4f;
constexpr float kArtistWeight = 0.3f;
constexpr float kAlbumWeight = 0.1f;
constexpr float kDurationWeight = 0.15f;
constexpr float kTrackCountWeight = 0.05f;

constexpr std::uint32_t kFullDurationMatchMs = 3000;
constexpr std::uint32_t kNoDurationMatchMs = 10000;
constexpr std::uint32_t kDurationCapFromMs = 10001;

using match_forms::TitleForm;

// The release that fits the query best, with its album similarity when the query has an album;
// on equal release scores the later release.
struct ChosenRelease {
    const MbRelease* release = nullptr;
    float album = 0.0f;
};

ChosenRelease choose_release(const MatchQuery& query, const std::optional<TitleForm>& album,
                             const std::vector<MbRelease>& releases) {
    ChosenRelease chosen;
    float best = 0.0f;
    for (const auto& release : releases) {
        const auto with_bonus = [&](float fit) {
            if (query.track_total && release.track_count &&
                *query.track_total == *release.track_count)
                fit += 0.3f;
            if (query.year && release.year && *query.year == *release.year)
                fit += 0.2f;
            if (release.status == "Official")
                fit += 0.1f;
            return fit;
        };
        float album_fit = 0.0f;
        if (album) {
            const TitleForm title(release.title);
            // A release whose fit cannot reach the best one's even at its length bound is never
            // chosen: its similarity is not computed (the bound and the fit round alike).
            if (chosen.release != nullptr &&
                with_bonus(match_forms::title_similarity_bound(*album, title)) < best)
                continue;
            album_fit = match_forms::title_similarity(*album, title);
        }
        const float fit = with_bonus(album_fit);
        if (chosen.release == nullptr || fit >= best) {
            chosen = {&release, album_fit};
            best = fit;
        }
    }
    return chosen;
}

float duration_component(std::uint32_t diff_ms) {
    if (diff_ms <= kFullDurationMatchMs)
        return 1.0f;
    if (diff_ms >= kNoDurationMatchMs)
        return 0.0f;
    return 1.0f - static_cast<float>(diff_ms - kFullDurationMatchMs) / 7000.0f;
}

}  // namespace

float combined_score(const ScoreComponents& c) {
    // The numerator starts with artist and title and adds album, duration and track count in
    // that order; the denominator is the float sum of the weights of the present components.
    float numerator = kArtistWeight * c.artist + kTitleWeight * c.title;
    float denominator = kTitleWeight + kArtistWeight;
    if (c.album) {
        numerator += kAlbumWeight * *c.album;
        denominator += kAlbumWeight;
    }
    if (c.duration) {
        numerator += kDurationWeight * *c.duration;
        denominator += kDurationWeight;
    }
    if (c.track_count) {
        numerator += kTrackCountWeight * *c.track_count;
        denominator += kTrackCountWeight;
    }
    float score = numerator / denominator;
    if (c.title < 0.4f || c.artist < 0.4f)
        score = std::min(score, 0.5f);
    if (c.title < 0.8f || c.artist < 0.6f)
        score = std::min(score, 0.85f);
    if (c.length_diff_ms && *c.length_diff_ms >= kDurationCapFromMs)
        score = std::min(score, 0.8f);
    if (c.album && *c.album < 0.5f)
        score = std::min(score, 0.89f);
    return std::clamp(score, 0.0f, 1.0f);
}

std::optional<RecordingCandidate> score_recording(const MatchQuery& query,
                                                  const MbRecording& recording) {
    std::optional<TitleForm> album;
    if (query.album)
        album.emplace(*query.album);
    const auto [release, album_fit] = choose_release(query, album, recording.releases);
    std::optional<std::uint32_t> chosen_count;
    if (release != nullptr)
        chosen_count =
            release->medium_track_count ? release->medium_track_count : release->track_count;

    ScoreComponents components;
    components.title =
        match_forms::title_similarity(TitleForm(query.title), TitleForm(recording.title));
    components.artist = match_forms::artist_similarity(match_forms::ArtistForm(query.artist),
                                                       recording.artist, recording.credits);
    // The album component is the chosen release's album similarity, computed once.
    if (query.album && release != nullptr && !release->title.empty())
        components.album = album_fit;
    if (query.duration_ms && recording.length_ms) {
        const std::uint32_t diff = *query.duration_ms > *recording.length_ms
                                       ? *query.duration_ms - *recording.length_ms
                                       : *recording.length_ms - *query.duration_ms;
        components.length_diff_ms = diff;
        components.duration = duration_component(diff);
    }
    if (query.track_total && chosen_count)
        components.track_count = *query.track_total == *chosen_count ? 1.0f : 0.0f;

    const float score = combined_score(components);
    if (score < kCandidateFloor)
        return std::nullopt;

    RecordingCandidate candidate;
    candidate.recording_id = recording.id;
    candidate.title = recording.title;
    candidate.artist = recording.artist;
    if (!recording.credits.empty())
        candidate.artist_mbid = recording.credits.front().artist_id;
    if (release != nullptr) {
        candidate.release_mbid = release->id;
        if (!release->title.empty())
            candidate.album = release->title;
        candidate.track_number = release->track_number;
        candidate.track_count = chosen_count;
        candidate.year = release->year;
    }
    candidate.length_ms = recording.length_ms;
    candidate.album_score = components.album;
    candidate.duration_score = components.duration;
    candidate.track_count_score = components.track_count;
    candidate.title_score = components.title;
    candidate.artist_score = components.artist;
    candidate.score = score;
    return candidate;
}

void sort_candidates_by_score(std::vector<RecordingCandidate>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const RecordingCandidate& a, const RecordingCandidate& b) {
                         return std::strong_order(a.score, b.score) > 0;
                     });
}

}  // namespace zuno::online
