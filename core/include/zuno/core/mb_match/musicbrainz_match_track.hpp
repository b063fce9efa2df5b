#pragma once
// Matching one track against the online music database: the candidates found by its recording
// id or by a search, the choice of a clear winner to accept on its own, and the result recorded
// as suggestions. Nothing here changes a tag, a file or the track row. Blocks on the cache, the
// requests and the store: call it on a blocking pool's thread.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zuno/core/online/online_context.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/settings/online.hpp"
#include "zuno/online/matching/candidate_scoring.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::core::mb_match {

inline constexpr std::string_view kMbMatchLogTarget = "zuno_lib::mb_match";

// The best score a candidate accepted on its own has at least, and its lead over the second.
inline constexpr float kAutoAcceptScore = 0.9f;
inline constexpr float kAutoAcceptLead = 0.05f;

// The query of a track as scoring sees it: a blank album and out-of-range numbers left out.
zuno::online::MatchQuery match_query_of(const store::matches::MatchTrackRow& track);

// Index 0 when the best candidate may be accepted on its own, tested in this order: safe mode
// off; the master, tag-matching and auto-accept switches on; a candidate; a best score of at
// least 0.9; a single candidate, or a lead of at least 0.05 in single precision.
std::optional<std::size_t> auto_accept_index(
    bool safe_mode, const domain::OnlineSettings& switches,
    std::span<const zuno::online::RecordingCandidate> candidates);

// The candidates in the form the store writes; each score widened to double as it is.
std::vector<store::matches::NewMatchCandidate> stored_candidates(
    std::span<const zuno::online::RecordingCandidate> candidates);

// Looks the track up and records what was found. An online failure is returned through
// `match_error` and nothing is recorded; a failed write through `store_error_to_app_error`.
// `base` is the music database's address (the compiled one when empty).
std::expected<store::matches::MatchOutcome, domain::AppError> musicbrainz_match_track(
    const online::OnlineContext& context, zuno::online::OnlineClient& client,
    const store::matches::MatchTrackRow& track, std::string_view base = {});

}  // namespace zuno::core::mb_match
