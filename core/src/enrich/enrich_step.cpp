/*
 * Performs one background lookup at a time and counts what is left and what was tried per feature.
 * A step asks the store for due candidates, picks the first one the caller has not skipped, looks
 * it up online and reports the outcome. Matching takes its own path through the track matcher; the
 * other features share one path that also records the attempt. Errors from the store and the
 * lookups pass through one classifier, with the item's id where one is known. No state is kept
 * here: the skip set and the stop token come from the caller.
 */
#include "zuno/core/enrich/enrich_step.hpp"

#include <algorithm>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/lyrics_online/fetch_online_lyrics.hpp"
#include "zuno/core/mb_match/classify_step_error.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/core/mb_match/musicbrainz_match_track.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/store/enrich.hpp"
#include "zuno/store/matches.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::enrich {
namespace {

using mb_match::classify_step_error;
using store::enrich::EnrichStoreFeature;

constexpr std::int64_t kMatchingLeastLimit = 25;
constexpr std::int64_t kCandidateMostLimit = 200;

// Matching has no counterpart and would land on Lyrics, so callers must branch off Matching first,
// as enrich_step and count_feature do.
EnrichStoreFeature store_feature(EnrichFeature feature) {
    switch (feature) {
        case EnrichFeature::ArtistInfo:
            return EnrichStoreFeature::ArtistInfo;
        case EnrichFeature::Covers:
            return EnrichStoreFeature::Covers;
        default:
            return EnrichStoreFeature::Lyrics;
    }
}

// The moment one retry window ago: at 5000 with a window of 1000 the cutoff is 4000.
std::int64_t cutoff_of(const EnrichStepParts& parts, std::int64_t window_ms) {
    return enrich_now_ms(parts) - window_ms;
}

// Keeps the store's order, so the candidate it ranks first among those not skipped is taken.
std::optional<std::int64_t> first_not_skipped(const std::vector<std::int64_t>& ids,
                                              const SkipSet& skipped) {
    for (const auto id : ids) {
        if (!skipped.contains(id)) {
            return id;
        }
    }
    return std::nullopt;
}

StepOutcome matching_step(const EnrichStepParts& parts, const SkipSet& skipped) {
    // A match run already works through the tracks, so the step stands aside while one is going.
    if (parts.match_runner && parts.match_runner->running()) {
        return mb_match::StepNothingToDo{};
    }
    auto client =
        online::online_client_if_enabled(*parts.online, online::OnlineFeature::TagMatching);
    if (!client) {
        return mb_match::StepSwitchedOff{};
    }
    auto tracks = store::matches::load_tracks_to_match(
        parts.online->store(), enrich_candidate_limit(EnrichFeature::Matching, skipped.size()),
        cutoff_of(parts, store::matches::kMatchRetryWindowMs));
    if (!tracks) {
        // No track has been chosen yet, so the error names none; a failure of the match below
        // carries the track's id.
        return classify_step_error(std::nullopt,
                                   store::store_error_to_app_error(std::move(tracks.error())));
    }
    const auto it = std::find_if(tracks->begin(), tracks->end(),
                                 [&](const auto& row) { return !skipped.contains(row.id); });
    if (it == tracks->end()) {
        return mb_match::StepNothingToDo{};
    }
    auto outcome = mb_match::musicbrainz_match_track(*parts.online, *client, *it);
    if (!outcome) {
        return classify_step_error(it->id, std::move(outcome.error()));
    }
    // Any outcome other than None counts as found. Unlike item_step, this function records no
    // attempt itself.
    return mb_match::StepLooked{.found = *outcome != store::matches::MatchOutcome::None};
}

std::expected<LookupAnswer, domain::AppError> look_up(const EnrichStepParts& parts,
                                                      EnrichFeature feature, std::int64_t subject,
                                                      const std::stop_token& stop) {
    switch (feature) {
        case EnrichFeature::ArtistInfo: {
            // Borrows raw pointers from parts, which stays alive for the whole call.
            const artist_info::ArtistInfoServices services{parts.online.get(),
                                                           parts.cover_task.covers.get(),
                                                           parts.blocking, parts.wall_clock};
            auto refreshed = artist_info::refresh_artist_info(services, subject, false);
            if (!refreshed) {
                return std::unexpected(std::move(refreshed.error()));
            }
            return refreshed->stored ? LookupAnswer::Found : LookupAnswer::Nothing;
        }
        case EnrichFeature::Covers:
            // Only the cover lookup receives the stop token; the other two run to their end, and
            // item_step checks the token afterwards.
            return look_up_album_cover(parts, subject, stop);
        default: {
            auto fetched =
                lyrics_online::fetch_online_lyrics(*parts.catalog, *parts.online, subject);
            if (!fetched) {
                return std::unexpected(std::move(fetched.error()));
            }
            switch (*fetched) {
                case domain::OnlineLyricsOutcome::Saved:
                    return LookupAnswer::Found;
                case domain::OnlineLyricsOutcome::Off:
                    // Lyrics were off when the fetch asked. NotNow keeps this apart from a lookup
                    // that found nothing, which would be recorded as an attempt.
                    return LookupAnswer::NotNow;
                default:
                    return LookupAnswer::Nothing;
            }
        }
    }
}

// The order matters: the attempt is recorded only after the lookup has answered, so an item whose
// lookup fails or is abandoned is not marked as tried.
StepOutcome item_step(const EnrichStepParts& parts, EnrichFeature feature, const SkipSet& skipped,
                      const std::stop_token& stop) {
    const auto stored = store_feature(feature);
    const auto store = parts.online->store();
    auto ids = store::enrich::find_enrich_candidates(
        store, stored, cutoff_of(parts, store::enrich::enrich_window_ms(stored)),
        enrich_candidate_limit(feature, skipped.size()));
    if (!ids) {
        return classify_step_error(std::nullopt,
                                   store::store_error_to_app_error(std::move(ids.error())));
    }
    const auto subject = first_not_skipped(*ids, skipped);
    if (!subject) {
        return mb_match::StepNothingToDo{};
    }
    auto answer = look_up(parts, feature, *subject, stop);
    if (!answer) {
        return classify_step_error(*subject, std::move(answer.error()));
    }
    // Returns before the record, so the item remains a candidate for when the feature is on again.
    if (*answer == LookupAnswer::NotNow) {
        return mb_match::StepSwitchedOff{};
    }
    // An abandoned step records nothing, so the item is asked again later; the worker drops
    // this answer.
    if (stop.stop_requested()) {
        return mb_match::StepNothingToDo{};
    }
    // Found and Nothing are recorded alike. The clock is read again, so the stored time is that of
    // the answer and not of the candidate search.
    auto recorded =
        store::enrich::record_enrich_attempt(store, stored, *subject, enrich_now_ms(parts));
    if (!recorded) {
        return classify_step_error(*subject,
                                   store::store_error_to_app_error(std::move(recorded.error())));
    }
    return mb_match::StepLooked{.found = *answer == LookupAnswer::Found};
}

}  // namespace

// Asks for one row more than are skipped, so that even if the skipped items fill the front of the
// list, one other can follow. Matching has a floor of 25 and the rest a ceiling of 200: with 0
// skipped the limits are 25 and 1, with 30 skipped both are 31, and with 500 skipped they are 501
// and 200.
std::int64_t enrich_candidate_limit(EnrichFeature feature, std::size_t skipped) noexcept {
    // Applied before the cast, so the value fits the signed type and adding 1 cannot overflow.
    constexpr std::size_t kMostSkipped = 1'000'000;  // far above any limit the store takes
    const auto wanted = static_cast<std::int64_t>(std::min(skipped, kMostSkipped)) + 1;
    if (feature == EnrichFeature::Matching) {
        return std::max(kMatchingLeastLimit, wanted);
    }
    return std::clamp<std::int64_t>(wanted, 1, kCandidateMostLimit);
}

std::int64_t enrich_now_ms(const EnrichStepParts& parts) {
    // Without a clock in parts the system clock is used.
    const auto ms =
        parts.wall_clock ? parts.wall_clock->now_ms() : zuno::online::SystemClock().now_ms();
    // A negative reading counts as 0, so no negative time is recorded. The cutoff may still be
    // negative, as the window is subtracted afterwards.
    return std::max<std::int64_t>(ms, 0);
}

// Does at most one item per call. The stop token is not handed to matching, so a match once begun
// runs to its end.
StepOutcome enrich_step(const EnrichStepParts& parts, EnrichFeature feature, const SkipSet& skipped,
                        std::stop_token stop) {
    if (feature == EnrichFeature::Matching) {
        return matching_step(parts, skipped);
    }
    return item_step(parts, feature, skipped, stop);
}

std::expected<FeatureCounts, domain::AppError> count_feature(const EnrichStepParts& parts,
                                                             EnrichFeature feature) {
    if (feature == EnrichFeature::Matching) {
        if (!parts.match_runner) {
            // Without a match runner there is nothing to count, which gives default counts and no
            // error.
            return FeatureCounts{};
        }
        auto status = mb_match::read_match_status(*parts.match_runner);
        if (!status) {
            return std::unexpected(std::move(status.error()));
        }
        // Pending and accepted matches both count as tried. They are widened to 64 bits before the
        // addition, so a large sum is clipped and does not wrap.
        return FeatureCounts{
            .left = status->untried,
            .tried = mb_match::saturate_u32(static_cast<std::int64_t>(status->pending) +
                                            static_cast<std::int64_t>(status->accepted))};
    }
    const auto stored = store_feature(feature);
    const auto store = parts.online->store();
    // One cutoff serves both counts; reading the clock twice could let an item cross the line
    // between them and be counted on both sides or on neither.
    const auto cutoff = cutoff_of(parts, store::enrich::enrich_window_ms(stored));
    auto left = store::enrich::count_enrich_left(store, stored, cutoff);
    if (!left) {
        return std::unexpected(store::store_error_to_app_error(std::move(left.error())));
    }
    auto tried = store::enrich::count_enrich_tried(store, stored, cutoff);
    if (!tried) {
        return std::unexpected(store::store_error_to_app_error(std::move(tried.error())));
    }
    return FeatureCounts{.left = mb_match::saturate_u32(*left),
                         .tried = mb_match::saturate_u32(*tried)};
}

}  // namespace zuno::core::enrich
