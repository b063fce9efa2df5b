/*
 * Lets lyrics be picked from LRCLIB: a search returns candidates with short previews, and applying
 * one gets its record by id and stores the text. Both calls look the track up first, then hold a
 * lookup permit while they use the service. The candidate's id links the two steps, since apply
 * gets the record by that id and takes no text from the caller. The feature switch is not tested
 * here: the caller hands in the client, which must not be null because apply dereferences it.
 */
#include "zuno/core/lyrics_online/online_lyrics_pick.hpp"

#include <utility>

#include "zuno/core/catalog/lyrics_writes.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/lyrics_online/lrclib_lyrics.hpp"
#include "zuno/core/lyrics_online/lyrics_candidate_texts.hpp"
#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/lrclib/lrclib_requests.hpp"

namespace zuno::core::lyrics_online {
namespace {

domain::AppError search_task_failed() {
    return domain::AppError("ONLINE_RESPONSE_INVALID", domain::Severity::Warning,
                            "The lyrics search task failed");
}

// A record without usable lyrics still becomes a candidate, with synced false and an empty
// preview.
domain::OnlineLyricsCandidate candidate_of(const zuno::online::LrclibRecord& record) {
    domain::OnlineLyricsCandidate candidate{.id = record.id,
                                            .title = record.title,
                                            .artist = record.artist,
                                            .album = record.album,
                                            .duration_secs = record.duration_secs,
                                            .synced = false,
                                            .instrumental = record.instrumental,
                                            .preview = {}};
    if (const auto found = parse_lrclib_lyrics(record)) {
        // Word timing counts as synced too. The kind comes from the parsed text, so a synced field
        // that holds only plain text does not set the flag.
        candidate.synced = found->kind == zuno::lyrics::LyricsKind::Synced ||
                           found->kind == zuno::lyrics::LyricsKind::Word;
        candidate.preview = lyrics_candidate_preview(found->lyrics);
    }
    return candidate;
}

}  // namespace

std::vector<domain::OnlineLyricsCandidate> lyrics_candidates(
    const std::vector<zuno::online::LrclibRecord>& records) {
    std::vector<domain::OnlineLyricsCandidate> candidates;
    candidates.reserve(records.size());
    for (const auto& record : records) {
        candidates.push_back(candidate_of(record));
    }
    return candidates;
}

std::expected<std::vector<domain::OnlineLyricsCandidate>, domain::AppError> search_online_lyrics(
    const catalog::CatalogStore& catalog, online::OnlineContext& context,
    std::shared_ptr<zuno::online::OnlineClient> client, std::int64_t track_id,
    const std::optional<std::string>& typed_title, const std::optional<std::string>& typed_artist,
    const CandidateJobHook& in_candidate_job) {
    auto track = catalog::find_track_by_id(catalog, track_id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    // Held until the candidates are built.
    auto permit = online::acquire_lookup_permit(context);
    if (!permit) {
        return std::unexpected(std::move(permit.error()));
    }
    // A blank typed field falls back to the track's tags, which is why the track is read before
    // the search.
    const auto texts = lyrics_search_texts(typed_title, typed_artist, *track);
    // The client is not used again here, so it is handed over. apply_online_lyrics passes a copy
    // instead, because it still needs the client for the fetch.
    auto records = zuno::online::lrclib_search(zuno::online::lrclib_base(std::move(client)),
                                               texts.artist, texts.title);
    if (!records) {
        return std::unexpected(online::lyrics_online_error(records.error()));
    }
    // The hook runs inside the contained job, ahead of the building, so a failure in either is
    // reported as the same search_task_failed error.
    auto candidates = domain::run_contained([&] {
        if (in_candidate_job) {
            in_candidate_job();
        }
        return lyrics_candidates(*records);
    });
    if (!candidates) {
        return std::unexpected(search_task_failed());
    }
    return std::move(*candidates);
}

std::expected<bool, domain::AppError> apply_online_lyrics(
    const catalog::CatalogStore& catalog, online::OnlineContext& context,
    std::shared_ptr<zuno::online::OnlineClient> client, std::int64_t track_id,
    std::int64_t lrclib_id) {
    // Unlike fetch_online_lyrics, this does not ask is_lyrics_online_skipped: a picked text goes
    // ahead even when lyrics are stored or the track is opted out.
    auto track = catalog::find_track_by_id(catalog, track_id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    auto permit = online::acquire_lookup_permit(context);
    if (!permit) {
        return std::unexpected(std::move(permit.error()));
    }
    auto request = zuno::online::lrclib_id_request(zuno::online::lrclib_base(client), lrclib_id);
    if (!request) {
        return std::unexpected(online::lyrics_online_error(request.error()));
    }
    auto answer = zuno::online::fetch_json_cached(
        *client, *request, zuno::online::lrclib_id_cache_key(lrclib_id),
        zuno::online::kLrclibAnswerLifetime, zuno::online::kLrclibNotFoundLifetime,
        [](std::string_view body) { return zuno::online::is_usable_lrclib_answer(body); });
    if (!answer) {
        return std::unexpected(online::lyrics_online_error(answer.error()));
    }
    // False means there are no usable lyrics under this id, either no answer here or no parsed
    // text below. In both cases nothing has been written.
    if (!*answer) {
        return false;
    }
    auto record = zuno::online::lrclib_get(**answer);
    if (!record) {
        return std::unexpected(online::lyrics_online_error(record.error()));
    }
    auto found = parse_lrclib_lyrics(*record);
    if (!found) {
        return false;
    }
    // Saved before the skip mark is cleared, so a failed save leaves the opt-out as it was.
    if (auto saved = catalog::save_online_lyrics(catalog, online_lyrics_record(*found), track->id);
        !saved) {
        return std::unexpected(std::move(saved.error()));
    }
    // A pick overrides an earlier opt-out. Left set, the mark alone would keep
    // is_lyrics_online_skipped answering true, even once these lyrics were gone.
    if (auto lifted = catalog::set_lyrics_online_skip(catalog, track->id, false); !lifted) {
        return std::unexpected(std::move(lifted.error()));
    }
    return true;
}

}  // namespace zuno::core::lyrics_online
