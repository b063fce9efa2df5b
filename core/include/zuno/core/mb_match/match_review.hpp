#pragma once
// The review list and the user's settling of a candidate. Local only: the database, never the
// online switches or a service.
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/mb_match.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::core::mb_match {

inline constexpr std::int64_t kReviewOffsetMax = 10'000'000;
inline constexpr std::int64_t kReviewLimitMax = 100;

// One page of tracks with candidates in the kind's status, best first (by the best candidate's
// stored confidence in the total order of doubles, then by track id), each with its candidates
// by confidence then recording id. "Invalid argument: window" for an offset outside
// 0..10,000,000 or a limit outside 1..100.
std::expected<std::vector<domain::MatchReviewDto>, domain::AppError> match_review_page(
    const store::Store& store, domain::MatchReviewKind kind, std::int64_t offset,
    std::int64_t limit);

// The page built from the two reads: grouping, the order, then the clamps and conversions.
std::vector<domain::MatchReviewDto> build_review_page(
    const std::vector<store::TrackRecordRow>& tracks,
    const std::vector<store::matches::MatchCandidateRow>& candidates);

enum class MatchDecision : std::uint8_t { Accept, Reject };

// Accepts or refuses one candidate. "track id" for an id below 1 (checked first), "mbid" for
// a recording id that is no UUID once trimmed and lower-cased; false when the track has no
// such candidate.
std::expected<bool, domain::AppError> decide_match(const store::Store& store,
                                                   MatchDecision decision, std::int64_t track_id,
                                                   std::string_view mbid);

}  // namespace zuno::core::mb_match
