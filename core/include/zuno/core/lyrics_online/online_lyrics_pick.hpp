#pragma once
// The lyrics editor's online steps after the switch step: the manual search, which lists up to
// twenty records of the lyrics service with a preview and writes nothing, and the pick, which
// fetches one record by its id, keeps its text as the track's online lyrics and lifts the
// track's opt-out. Each loads the track, then takes one lookup permit without waiting and holds
// it to its end. Blocking: run them on the blocking pool.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/lyrics_online.hpp"
#include "zuno/online/lrclib/lrclib_records.hpp"

namespace zuno::core::lyrics_online {

// One candidate per record, in order: the record's fields, whether its chosen text is timed,
// and the preview of that text (empty when the record gives no lyrics). Parses every text.
std::vector<domain::OnlineLyricsCandidate> lyrics_candidates(
    const std::vector<zuno::online::LrclibRecord>& records);

// Runs inside the search's candidate job, before the candidates are built.
using CandidateJobHook = std::function<void()>;

// The typed title and artist (trimmed) or the track's, the service's search, then the
// candidates built inside a contained section; a job that throws fails with
// ONLINE_RESPONSE_INVALID "The lyrics search task failed".
std::expected<std::vector<domain::OnlineLyricsCandidate>, domain::AppError> search_online_lyrics(
    const catalog::CatalogStore& catalog, online::OnlineContext& context,
    std::shared_ptr<zuno::online::OnlineClient> client, std::int64_t track_id,
    const std::optional<std::string>& typed_title, const std::optional<std::string>& typed_artist,
    const CandidateJobHook& in_candidate_job = {});

// True when the record's text was stored and the opt-out lifted; false when the record is gone
// (a 404, fresh or remembered for 14 days) or gives no lyrics. The opt-out is lifted by its own
// statement after the save: when that fails, the text stays stored, the opt-out stays, and the
// answer is the failure (DB_SAVE_TRACK_FAILED).
std::expected<bool, domain::AppError> apply_online_lyrics(
    const catalog::CatalogStore& catalog, online::OnlineContext& context,
    std::shared_ptr<zuno::online::OnlineClient> client, std::int64_t track_id,
    std::int64_t lrclib_id);

}  // namespace zuno::core::lyrics_online
