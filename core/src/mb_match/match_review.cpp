/*
 * Serves the match review: a page of tracks with their candidates, and the decision to accept or
 * reject one candidate. match_review_page checks the window, reads the tracks of one status, then
 * the candidates for the ids of those tracks, and build_review_page joins the two in memory.
 * Arguments are checked before the store is asked, and store errors become application errors on
 * the way out.
 */
#include "zuno/core/mb_match/match_review.hpp"

#include <algorithm>
#include <compare>
#include <unordered_map>

#include "zuno/core/ipc/validate.hpp"
#include "zuno/online/text/mbid.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::mb_match {
namespace {

// 0 to 4,294,967,295, else nothing.
std::optional<std::uint32_t> u32_or_none(std::optional<std::int64_t> value) {
    if (!value || *value < 0 || *value > 4'294'967'295) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint32_t> u32_or_none(std::optional<std::int32_t> value) {
    // An int32 cannot exceed the upper bound, so the sign is the only range test needed.
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

store::matches::MatchReviewStatus review_status(domain::MatchReviewKind kind) {
    switch (kind) {
        case domain::MatchReviewKind::Auto:
            return store::matches::MatchReviewStatus::Auto;
        case domain::MatchReviewKind::Confirmed:
            return store::matches::MatchReviewStatus::Confirmed;
        case domain::MatchReviewKind::Pending:
            // Pending shares the final return, so a value outside the three named kinds also maps
            // to Pending.
            break;
    }
    return store::matches::MatchReviewStatus::Pending;
}

domain::MatchCandidateDto candidate_dto(const store::matches::MatchCandidateRow& row) {
    domain::MatchCandidateDto dto;
    dto.mbid = row.mbid;
    dto.confidence = std::clamp(row.confidence, 0.0, 1.0);
    dto.accepted = row.status == "auto" || row.status == "confirmed";
    dto.title = row.title;
    dto.artist = row.artist;
    dto.album = row.album;
    dto.year = u32_or_none(row.year);
    dto.track_number = row.track_number;
    dto.track_count = u32_or_none(row.track_count);
    dto.length_ms = u32_or_none(row.length_ms);
    return dto;
}

}  // namespace

std::vector<domain::MatchReviewDto> build_review_page(
    const std::vector<store::TrackRecordRow>& tracks,
    const std::vector<store::matches::MatchCandidateRow>& candidates) {
    // Holds pointers into candidates, which must outlive the map, and keeps each track's rows in
    // the order they came in.
    std::unordered_map<std::int64_t, std::vector<const store::matches::MatchCandidateRow*>>
        by_track;
    for (const auto& row : candidates) {
        by_track[row.track_id].push_back(&row);
    }
    // Sorting moves these small records, not the rows. Their pointers stay valid because neither
    // the tracks nor the map changes once the entries are made.
    struct Entry {
        const store::TrackRecordRow* track;
        const std::vector<const store::matches::MatchCandidateRow*>* rows;
        double best;
    };
    // Used for a track without candidates, so rows is never null and the track stays on the page
    // with an empty list and a best of 0.0.
    static const std::vector<const store::matches::MatchCandidateRow*> none;
    std::vector<Entry> entries;
    entries.reserve(tracks.size());
    for (const auto& track : tracks) {
        auto found = by_track.find(track.id);
        const auto* rows = found == by_track.end() ? &none : &found->second;
        // The front row is taken as the best, so each track's candidates must arrive with the
        // highest confidence first. Rows of 0.9 and 0.4 give 0.9; in the opposite order the track
        // would rank by 0.4.
        entries.push_back({&track, rows, rows->empty() ? 0.0 : rows->front()->confidence});
    }
    // The order that chose the page: the stored best confidence first (IEEE total order), then
    // the track id. The clamps below come after it, so 1.25 still ranks above 1.0.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // A total order also places NaN, for which a plain < would break the consistent ordering
        // std::sort requires.
        const auto order = std::strong_order(a.best, b.best);
        if (order != 0) {
            return order > 0;
        }
        return a.track->id < b.track->id;
    });
    std::vector<domain::MatchReviewDto> page;
    page.reserve(entries.size());
    for (const auto& entry : entries) {
        const store::TrackRecordRow& track = *entry.track;
        domain::MatchReviewDto dto;
        dto.track_id = track.id;
        dto.title = track.title;
        dto.artist = track.artist;
        dto.album = track.album;
        dto.year = u32_or_none(track.year);
        dto.track_no = u32_or_none(track.track_no);
        dto.track_total = u32_or_none(track.track_total);
        // Unlike the optional fields, a duration out of range becomes 0 rather than nothing: -5
        // and 4,294,967,296 both give 0.
        dto.duration_ms = track.duration_ms < 0 || track.duration_ms > 4'294'967'295
                              ? 0
                              : static_cast<std::uint32_t>(track.duration_ms);
        for (const auto* row : *entry.rows) {
            dto.candidates.push_back(candidate_dto(*row));
        }
        page.push_back(std::move(dto));
    }
    return page;
}

std::expected<std::vector<domain::MatchReviewDto>, domain::AppError> match_review_page(
    const store::Store& store, domain::MatchReviewKind kind, std::int64_t offset,
    std::int64_t limit) {
    // A limit of 0 is an error here, not a request for an empty page.
    if (offset < 0 || offset > kReviewOffsetMax || limit < 1 || limit > kReviewLimitMax) {
        return std::unexpected(ipc::invalid_argument("window"));
    }
    const auto status = review_status(kind);
    auto tracks = store::matches::match_review_tracks(store, status, offset, limit);
    if (!tracks) {
        return std::unexpected(store::store_error_to_app_error(std::move(tracks.error())));
    }
    // No tracks in the window is a success with an empty page, and the candidate query is skipped.
    if (tracks->empty()) {
        return std::vector<domain::MatchReviewDto>{};
    }
    std::vector<std::int64_t> ids;
    ids.reserve(tracks->size());
    for (const auto& track : *tracks) {
        ids.push_back(track.id);
    }
    auto candidates = store::matches::match_review_candidates(store, status, ids);
    if (!candidates) {
        return std::unexpected(store::store_error_to_app_error(std::move(candidates.error())));
    }
    return build_review_page(*tracks, *candidates);
}

std::expected<bool, domain::AppError> decide_match(const store::Store& store,
                                                   MatchDecision decision, std::int64_t track_id,
                                                   std::string_view mbid) {
    if (track_id < 1) {
        return std::unexpected(ipc::invalid_argument("track id"));
    }
    // The store is given the normalized id, not the caller's text; an id that cannot be normalized
    // stops here.
    const auto normalized = zuno::online::normalize_mbid(mbid);
    if (!normalized) {
        return std::unexpected(ipc::invalid_argument("mbid"));
    }
    auto decided = decision == MatchDecision::Accept
                       ? store::matches::accept_match(store, track_id, *normalized)
                       : store::matches::reject_match(store, track_id, *normalized);
    if (!decided) {
        return std::unexpected(store::store_error_to_app_error(std::move(decided.error())));
    }
    // A false from the store is passed on as an answer, separate from the error path.
    return *decided;
}

}  // namespace zuno::core::mb_match
