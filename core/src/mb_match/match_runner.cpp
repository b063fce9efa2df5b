/*
 * Matches the library's tracks in batches, one run at a time, and reports how far it got. start()
 * claims the run and hands match_run to the spawn option; match_run loads a batch, calls the
 * matcher for each track and counts the results until finish() records why it stopped. The run
 * record is shared with readers and guarded by mutex_, while the stop request is an atomic that
 * the loop polls between tracks. read_match_status combines that record with counts from the
 * store.
 */
#include "zuno/core/mb_match/match_runner.hpp"

#include <algorithm>
#include <chrono>
#include <unordered_set>
#include <utility>

#include "zuno/core/mb_match/musicbrainz_match_track.hpp"
#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::mb_match {
namespace {

std::int64_t system_now_ms() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return std::max<std::int64_t>(ms, 0);
}

std::int64_t cutoff_of(std::int64_t now_ms) {
    return std::max<std::int64_t>(now_ms, 0) - store::matches::kMatchRetryWindowMs;
}

std::shared_ptr<zuno::online::OnlineClient> tag_matching_client(
    const online::OnlineContext& context) {
    return online::online_client_if_enabled(context, online::OnlineFeature::TagMatching);
}

}  // namespace

std::uint32_t saturate_u32(std::int64_t value) noexcept {
    // -3 becomes 0 and 5,000,000,000 becomes 4,294,967,295, where a bare cast would wrap the
    // latter to 705,032,704.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 4'294'967'295));
}

MatchRunner::MatchRunner(std::shared_ptr<online::OnlineContext> context, Options options)
    : context_(std::move(context)), options_(std::move(options)) {
    // Both defaults are filled in here, so later calls need no test for an empty function. The
    // lambda copies context_ because the parameter of that name has already been moved from.
    if (!options_.matcher) {
        options_.matcher = [context = context_](zuno::online::OnlineClient& client,
                                                const store::matches::MatchTrackRow& track) {
            return musicbrainz_match_track(*context, client, track);
        };
    }
    if (!options_.now_ms) {
        options_.now_ms = &system_now_ms;
    }
}

std::int64_t MatchRunner::now_ms() const {
    return std::max<std::int64_t>(options_.now_ms(), 0);
}

std::expected<bool, domain::AppError> MatchRunner::start() {
    // Checked before the run is claimed, so a refused start leaves the previous run's record as it
    // was.
    if (!tag_matching_client(*context_)) {
        return std::unexpected(online::match_error(zuno::online::OnlineError::disabled()));
    }
    {
        std::lock_guard lock(mutex_);
        // A run already under way is not an error: the caller gets false and its record is left
        // alone.
        if (record_.running) {
            return false;
        }
        // The stop request is cleared in the same hold of the lock that claims the run: a stop
        // that comes after this is the new run's and is never wiped.
        stop_requested_.store(false);
        record_.running = true;
        record_.run = domain::MatchRunDto{};
    }
    // Called with the lock released, so the hook can use runner methods that take mutex_ without a
    // deadlock.
    if (options_.after_start_claimed) {
        options_.after_start_claimed();
    }
    // The queued task shares ownership, which keeps the runner alive while match_run uses it. The
    // runner must already be held by a shared_ptr for this call to work.
    auto self = shared_from_this();
    const bool queued = options_.spawn && options_.spawn([self] { match_run(self); });
    // The run is already claimed, so a task that was not queued must still be finished; otherwise
    // running would stay true and later starts would return false. The caller gets true even then
    // and finds the failure in the stop reason.
    if (!queued) {
        domain::log::warn(kMbMatchLogTarget, "The match run could not start",
                          {{"code", "RUNTIME_STOPPED"}});
        finish(domain::MatchStop::Offline);
    }
    return true;
}

MatchRunRecord MatchRunner::record() const {
    std::lock_guard lock(mutex_);
    return record_;
}

bool MatchRunner::running() const {
    std::lock_guard lock(mutex_);
    return record_.running;
}

void MatchRunner::finish(domain::MatchStop reason) {
    // The reason and the flag change in one hold of the lock, so record() cannot return a finished
    // run that lacks its reason.
    std::lock_guard lock(mutex_);
    record_.run.stopped = reason;
    record_.running = false;
}

void MatchRunner::count(store::matches::MatchOutcome outcome) {
    std::lock_guard lock(mutex_);
    auto& run = record_.run;
    run.examined += 1;
    switch (outcome) {
        case store::matches::MatchOutcome::Matched:
            run.accepted += 1;
            break;
        case store::matches::MatchOutcome::Review:
            run.review += 1;
            break;
        case store::matches::MatchOutcome::None:
            run.none += 1;
            break;
    }
}

void MatchRunner::count_failure() {
    std::lock_guard lock(mutex_);
    // Failures do not raise examined: three outcomes and two failures give examined 3 and failed
    // 2.
    record_.run.failed += 1;
}

void match_run(const std::shared_ptr<MatchRunner>& runner) {
    MatchRunner& self = *runner;
    std::unordered_set<std::int64_t> failed;
    std::uint32_t failures_in_a_row = 0;
    for (;;) {
        // The cutoff is worked out again for each batch, so a long run follows the clock.
        auto batch = store::matches::load_tracks_to_match(self.context_->store(), kMatchBatchSize,
                                                          cutoff_of(self.now_ms()));
        if (!batch) {
            domain::log::warn(kMbMatchLogTarget, "The match run could not read tracks",
                              {{"code", std::string(store::store_error_code(batch.error()))}});
            return self.finish(domain::MatchStop::Offline);
        }
        // There is no offset: tracks that failed earlier in this run come back in every batch
        // and are passed over, so a batch of only such tracks ends the run as finished.
        std::erase_if(*batch, [&](const store::matches::MatchTrackRow& row) {
            return failed.contains(row.id);
        });
        if (batch->empty()) {
            return self.finish(domain::MatchStop::Finished);
        }
        bool progress = false;
        for (const auto& row : *batch) {
            // Polled before each track, so a lookup under way is completed and counted before the
            // run stops.
            if (self.stop_requested_.load()) {
                return self.finish(domain::MatchStop::Cancelled);
            }
            // Fetched again for each track, so switching the feature off takes effect in the
            // middle of a batch.
            auto client = tag_matching_client(*self.context_);
            if (!client) {
                return self.finish(domain::MatchStop::Disabled);
            }
            auto outcome = self.options_.matcher(*client, row);
            if (outcome) {
                failures_in_a_row = 0;
                progress = true;
                self.count(*outcome);
                continue;
            }
            // The feature went off during the lookup: this ends the run without counting the track
            // as failed.
            if (outcome.error().code() == "ONLINE_DISABLED") {
                return self.finish(domain::MatchStop::Disabled);
            }
            domain::log::debug(kMbMatchLogTarget, "A MusicBrainz lookup failed",
                               {{"code", std::string(outcome.error().code())}});
            self.count_failure();
            failed.insert(row.id);
            // A success resets this counter but a new batch does not, so a row of failures can
            // span two batches.
            if (++failures_in_a_row >= kMatchFailuresInARow) {
                return self.finish(domain::MatchStop::Offline);
            }
        }
        // Reached when every track tried in this batch failed but the row stayed below the limit.
        // The run ends here instead of loading another batch.
        if (!progress) {
            return self.finish(domain::MatchStop::Finished);
        }
    }
}

std::expected<domain::MatchStatusDto, domain::AppError> read_match_status(
    const MatchRunner& runner) {
    const auto store = runner.context().store();
    auto counts = store::matches::match_counts(store);
    if (!counts) {
        return std::unexpected(store::store_error_to_app_error(std::move(counts.error())));
    }
    // The same cutoff rule as in match_run, so this count and the loop's batches use the same
    // retry window.
    auto untried = store::matches::count_tracks_to_match(store, cutoff_of(runner.now_ms()));
    if (!untried) {
        return std::unexpected(store::store_error_to_app_error(std::move(untried.error())));
    }
    domain::MatchStatusDto status;
    status.pending = saturate_u32(counts->pending);
    status.accepted = saturate_u32(counts->accepted);
    status.automatic = saturate_u32(counts->automatic);
    status.untried = saturate_u32(*untried);
    {
        // The run and its flag are copied in one hold, so they agree with each other. The store
        // counts were read earlier and may lag behind them.
        std::lock_guard lock(runner.mutex_);
        status.available = tag_matching_client(runner.context()) != nullptr;
        status.run = runner.record_.run;
        status.running = runner.record_.running;
    }
    return status;
}

}  // namespace zuno::core::mb_match
