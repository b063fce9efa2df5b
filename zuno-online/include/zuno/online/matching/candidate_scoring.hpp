#pragma once
// How well one recording of the music database fits one local track, as a scored candidate.
// Single-precision throughout; a recording scoring below 0.6 is no candidate.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/online/musicbrainz/mb_records.hpp"

namespace zuno::online {

// The local track as matching sees it.
struct MatchQuery {
    std::string title = {};
    std::string artist = {};
    std::optional<std::string> album = std::nullopt;          // absent when empty after trimming
    std::optional<std::uint32_t> duration_ms = std::nullopt;  // present only when above 0
    std::optional<std::uint32_t> track_total = std::nullopt;  // present only when above 0
    std::optional<std::uint16_t> year = std::nullopt;
};

struct RecordingCandidate {
    std::string recording_id = {};
    std::string title = {};
    std::string artist = {};
    std::optional<std::string> artist_mbid = std::nullopt;
    std::optional<std::string> release_mbid = std::nullopt;
    std::optional<std::string> album = std::nullopt;
    std::optional<std::string> track_number = std::nullopt;
    std::optional<std::uint32_t> track_count = std::nullopt;
    std::optional<std::uint32_t> length_ms = std::nullopt;
    std::optional<float> album_score = std::nullopt;
    std::optional<float> duration_score = std::nullopt;
    std::optional<float> track_count_score = std::nullopt;
    float title_score = 0;
    float artist_score = 0;
    std::optional<std::uint16_t> year = std::nullopt;
    float score = 0;
    bool operator==(const RecordingCandidate&) const = default;
};

// The components of one recording's fit: title, artist, album, duration and track count, the
// last three only when both sides know them; `length_diff_ms` when both lengths are known.
struct ScoreComponents {
    float title = 0;
    float artist = 0;
    std::optional<float> album = std::nullopt;
    std::optional<float> duration = std::nullopt;
    std::optional<float> track_count = std::nullopt;
    std::optional<std::uint32_t> length_diff_ms = std::nullopt;
};

// The lowest score a candidate has.
inline constexpr float kCandidateFloor = 0.6f;

// The weighted mean of the present components, lowered by the caps and clamped to 0..1.
float combined_score(const ScoreComponents& components);

// The recording scored against the query, with its best release chosen; nothing below 0.6.
std::optional<RecordingCandidate> score_recording(const MatchQuery& query,
                                                  const MbRecording& recording);

// Best first by the IEEE total order of the scores; equal scores keep their order.
void sort_candidates_by_score(std::vector<RecordingCandidate>& candidates);

}  // namespace zuno::online
