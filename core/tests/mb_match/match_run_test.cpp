// Match runs with a scripted matcher in place of the lookups, on a real library.db: the run's
// task is queued by the test and run on the test's thread, so no ordering needs a sleep.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "mb_match/match_rig.hpp"
#include "zuno/core/mb_match/classify_step_error.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::mb_match_testing {
namespace {

using domain::MatchStop;
using mb_match::MatchRunner;

// This code is classified as a plain failed step, so one such error adds to the failed count
// without ending the run.
domain::AppError lookup_failure() {
    return domain::AppError("ONLINE_OFFLINE", domain::Severity::Warning, "offline");
}

class MatchRun : public MatchRig {
  protected:
    // `step` answers each lookup; by default every lookup records "none" for its track.
    using Step = std::function<std::expected<store::matches::MatchOutcome, domain::AppError>(
        const store::matches::MatchTrackRow& track)>;

    // The options capture the fixture, and step_ is read at each lookup, so a test may set step_
    // before or after it calls this. Nothing is looked up until run_queued runs the task that
    // start hands to spawn.
    std::shared_ptr<MatchRunner> runner(std::function<void()> after_claim = {}) {
        MatchRunner::Options options;
        options.matcher = [this](zuno::online::OnlineClient&,
                                 const store::matches::MatchTrackRow& track) {
            // Noted before the step answers, so failed lookups appear in the list as well.
            looked_up_.push_back(track.id);
            return step_ ? step_(track) : record_none(track);
        };
        options.spawn = [this](std::function<void()> task) {
            queued_.push_back(std::move(task));
            return true;
        };
        // The clock stands still at the same time that record_none writes, so no result depends on
        // how long a test takes.
        options.now_ms = [] { return std::int64_t{1'700'000'000'000}; };
        options.after_start_claimed = std::move(after_claim);
        runner_ = std::make_shared<MatchRunner>(context_, std::move(options));
        return runner_;
    }
    std::expected<store::matches::MatchOutcome, domain::AppError> record_none(
        const store::matches::MatchTrackRow& track) {
        // The result really goes into the database because the run reads its tracks from there
        // again for each batch. A step that only returned None would leave the track waiting to be
        // looked up.
        auto recorded = store::matches::record_match_result(store_, track.id, track.path, {},
                                                            std::nullopt, 1'700'000'000'000);
        EXPECT_TRUE(recorded);
        return store::matches::MatchOutcome::None;
    }
    // Runs every queued task; gives how many there were.
    std::size_t run_queued() {
        std::size_t ran = 0;
        while (!queued_.empty()) {
            // The task leaves the queue before it is called, so one that queues another cannot
            // disturb the entry in hand, and the loop runs the new one too.
            auto task = std::move(queued_.front());
            queued_.pop_front();
            task();
            ++ran;
        }
        return ran;
    }
    void add_tracks(int count) {
        // Ids start at 1 and have no gaps, so the expected lookup lists can be written as plain
        // numbers.
        for (int id = 1; id <= count; ++id) {
            add_track(id, "Song " + std::to_string(id), "Ana");
        }
    }

    std::shared_ptr<MatchRunner> runner_;
    std::deque<std::function<void()>> queued_;
    std::vector<std::int64_t> looked_up_;
    Step step_;
};

TEST_F(MatchRun, ALibraryWithNothingToLookUpFinishesAtOnce) {
    auto run = runner();
    // Comparing the result with true checks two things at once: that start gave no error, and that
    // this call claimed the run.
    ASSERT_EQ(run->start(), true);
    EXPECT_EQ(run_queued(), 1u);
    // The whole record is compared, so the counts left out of the braces must be zero too.
    EXPECT_EQ(run->record().run, (domain::MatchRunDto{.stopped = MatchStop::Finished}));
    EXPECT_FALSE(run->running());
}

TEST_F(MatchRun, TwoStartsMakeOneRun) {
    add_tracks(3);
    auto run = runner();
    EXPECT_EQ(run->start(), true);
    EXPECT_EQ(run->start(), false) << "a run is already going";
    // The task has not begun yet, so it is the start itself that marks the run as going, and this
    // is what turns the second start away.
    EXPECT_TRUE(run->running());
    EXPECT_EQ(run_queued(), 1u);
    EXPECT_EQ(looked_up_, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(run->record().run,
              (domain::MatchRunDto{.examined = 3, .none = 3, .stopped = MatchStop::Finished}));
}

TEST_F(MatchRun, AStopDuringALookupLetsItBeRecordedThenEndsTheRun) {
    add_tracks(3);
    auto run = runner();
    step_ = [&](const store::matches::MatchTrackRow& track) {
        // The stop is called from inside the lookup of track 1, so the run can notice it only
        // after the result has come back.
        run->stop();
        return record_none(track);
    };
    ASSERT_EQ(run->start(), true);
    run_queued();
    EXPECT_EQ(looked_up_, std::vector<std::int64_t>{1});
    EXPECT_EQ(run->record().run,
              (domain::MatchRunDto{.examined = 1, .none = 1, .stopped = MatchStop::Cancelled}));
    // The row shows that the interrupted lookup was stored and not merely counted, so the next run
    // need not ask for track 1 again.
    EXPECT_EQ(rows("SELECT track_id FROM online_match_tried"), std::vector<std::string>{"1"});
}

TEST_F(MatchRun, AStopBeforeAnyRunDoesNotCancelTheNextOne) {
    add_tracks(2);
    auto run = runner();
    // No run has been claimed yet, so this stop has nothing to act on and must leave no trace that
    // the start would pick up.
    run->stop();
    ASSERT_EQ(run->start(), true);
    run_queued();
    EXPECT_EQ(run->record().run.stopped, MatchStop::Finished);
    EXPECT_EQ(run->record().run.examined, 2u);
}

TEST_F(MatchRun, AStopThatComesRightAfterTheStartIsKept) {
    // The stop arrives after the start has claimed the run and let go of the lock, before the
    // task is queued: it belongs to this run and must not be wiped by the start.
    add_tracks(2);
    // Declared before it is assigned because the hook captures it by reference; the hook first
    // runs inside start, when the pointer has been set.
    std::shared_ptr<MatchRunner> run;
    run = runner([&] { run->stop(); });
    ASSERT_EQ(run->start(), true);
    run_queued();
    // The task is still queued and run, but it sees the stop before its first lookup, so the
    // record ends as cancelled with all counts at zero.
    EXPECT_TRUE(looked_up_.empty());
    EXPECT_EQ(run->record().run, (domain::MatchRunDto{.stopped = MatchStop::Cancelled}));
}

TEST_F(MatchRun, FiveFailuresInARowEndTheRunOffline) {
    add_tracks(11);
    // 4 fail, 1 succeeds, 4 fail: the run goes on; the fifth failure in a row ends it.
    step_ = [&](const store::matches::MatchTrackRow& track)
        -> std::expected<store::matches::MatchOutcome, domain::AppError> {
        // The success at track 5 resets the count of failures in a row. Tracks 1 to 4 make four,
        // then tracks 6 to 10 make five, so track 11 is never asked.
        if (track.id == 5) {
            return record_none(track);
        }
        return std::unexpected(lookup_failure());
    };
    // The sink has to exist before the run starts, or the warnings of the first lookups would be
    // missed.
    zuno::testing::ScopedRecordingSink log;
    auto run = runner();
    ASSERT_EQ(run->start(), true);
    run_queued();
    EXPECT_EQ(looked_up_, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The nine failures are 4 + 5, and examined counts only the lookup that gave a result, so
    // examined and failed add up to the ten lookups made.
    EXPECT_EQ(run->record().run,
              (domain::MatchRunDto{
                  .examined = 1, .none = 1, .failed = 9, .stopped = MatchStop::Offline}));
    EXPECT_TRUE(log->has_message("A MusicBrainz lookup failed"));
    // The loop checks nothing if no such message was logged, which is why its presence is asserted
    // first.
    for (const auto& record : log->records()) {
        if (record.message == "A MusicBrainz lookup failed") {
            EXPECT_EQ(record.target, "zuno_lib::mb_match");
        }
    }
    EXPECT_EQ(rows("SELECT track_id FROM online_match_tried"), std::vector<std::string>{"5"})
        << "failed lookups leave their tracks untried for the next run";
}

TEST_F(MatchRun, SwitchingTagMatchingOffEndsTheRunBeforeItsNextLookup) {
    add_tracks(3);
    auto run = runner();
    std::optional<domain::MatchStatusDto> during;
    step_ = [&](const store::matches::MatchTrackRow& track) {
        // Turned off in the middle of the first lookup, with online access itself left on, so the
        // end can only come from the tag matching switch.
        set_switches(true, false, true);
        auto status = mb_match::read_match_status(*run);
        EXPECT_TRUE(status);
        // Copied out so that it can be checked after the run, when running would already be false.
        during = *status;
        return record_none(track);
    };
    ASSERT_EQ(run->start(), true);
    run_queued();
    ASSERT_TRUE(during);
    EXPECT_FALSE(during->available) << "at once";
    EXPECT_TRUE(during->running) << "until the run has written its end";
    EXPECT_EQ(looked_up_, std::vector<std::int64_t>{1});
    EXPECT_EQ(run->record().run.stopped, MatchStop::Disabled);
    EXPECT_EQ(run->start().error().code(), "ONLINE_DISABLED") << "no run starts while it is off";
}

TEST_F(MatchRun, ALookupReportingOnlineAccessOffEndsTheRunDisabledUncounted) {
    add_tracks(2);
    step_ = [](const store::matches::MatchTrackRow&)
        -> std::expected<store::matches::MatchOutcome, domain::AppError> {
        // The switches stay on throughout, so the error code alone has to end the run. It counts
        // neither as examined nor as failed, unlike the offline error of the other tests.
        return std::unexpected(
            domain::AppError("ONLINE_DISABLED", domain::Severity::Warning, "off"));
    };
    auto run = runner();
    ASSERT_EQ(run->start(), true);
    run_queued();
    EXPECT_EQ(run->record().run, (domain::MatchRunDto{.stopped = MatchStop::Disabled}));
}

TEST_F(MatchRun, AFailedReadEndsTheRunOfflineWithAWarning) {
    add_tracks(2);
    // The tracks to look up are read from the kept list, with each one's last lookup.
    zuno::testing::fail_reads(*sql_, "online_match_unsettled", "tried_at");
    zuno::testing::ScopedRecordingSink log;
    auto run = runner();
    ASSERT_EQ(run->start(), true);
    run_queued();
    EXPECT_TRUE(looked_up_.empty());
    // A read that fails must not look like an empty list, which would end the run as finished.
    EXPECT_EQ(run->record().run.stopped, MatchStop::Offline);
    // Starts as false, so a missing message fails the test just as a wrong level does.
    bool warned = false;
    for (const auto& record : log->records()) {
        if (record.message == "The match run could not read tracks") {
            warned = record.level == domain::log::Level::Warn;
        }
    }
    EXPECT_TRUE(warned);
}

TEST_F(MatchRun, ABatchThatBringsOnlyFailuresEndsTheRunEvenWithTracksLeft) {
    // A known limit: the reads have no offset, so tracks that failed earlier in the run come
    // back first in every batch and are passed over. Here every fifth track succeeds: after
    // two batches 24 failed tracks fill the next batch but one, that one fails too, and the run
    // ends "finished" with later tracks never asked. The next run picks them up.
    add_tracks(60);
    step_ = [&](const store::matches::MatchTrackRow& track)
        -> std::expected<store::matches::MatchOutcome, domain::AppError> {
        // A success at every fifth track means there are never more than four failures in a row,
        // so the offline limit does not end this run.
        if (track.id % 5 == 0) {
            return record_none(track);
        }
        return std::unexpected(lookup_failure());
    };
    auto run = runner();
    ASSERT_EQ(run->start(), true);
    run_queued();
    // Batches hold 25 tracks. The first asks 1 to 25 and leaves 20 failed; the second passes over
    // those and asks 26 to 30, leaving 24; the third has room for track 31 alone. That makes 25 +
    // 5 + 1 = 31 lookups.
    EXPECT_EQ(looked_up_.size(), 31u);
    EXPECT_EQ(looked_up_.back(), 31);
    EXPECT_EQ(run->record().run,
              (domain::MatchRunDto{
                  .examined = 6, .none = 6, .failed = 25, .stopped = MatchStop::Finished}));
    auto status = mb_match::read_match_status(*run);
    ASSERT_TRUE(status);
    // Of 60 tracks 6 were recorded, which leaves 54: the 25 that failed and the 29 that were never
    // asked.
    EXPECT_EQ(status->untried, 54u) << "tracks 32 to 60 were never looked up";
}

TEST_F(MatchRun, TheStatusCarriesTheStoresCountsAndTheLastRun) {
    add_tracks(4);
    // One row of each status. The accepted count takes in the automatic and the confirmed row, 1 +
    // 1 = 2, while the automatic count holds the first alone.
    sql_->exec(
        "INSERT INTO online_matches (entity, local_id, mbid, confidence, status) VALUES "
        "('track', 1, 'a', 0.5, 'pending'), ('track', 2, 'b', 0.9, 'auto'), "
        "('track', 3, 'c', 0.9, 'confirmed')");
    auto run = runner();
    auto before = mb_match::read_match_status(*run);
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, (domain::MatchStatusDto{.available = true,
                                               .running = false,
                                               .run = {},
                                               .pending = 1,
                                               .accepted = 2,
                                               .automatic = 1,
                                               .untried = 2}));
    // The flag is changed under the same runner, so the status has to read it afresh each time.
    safe_mode_->store(true);
    auto in_safe_mode = mb_match::read_match_status(*run);
    ASSERT_TRUE(in_safe_mode);
    EXPECT_FALSE(in_safe_mode->available);
}

TEST(MatchCounts, SaturateAtThirtyTwoBits) {
    // The cases sit on both edges. A plain narrowing cast would turn -1 into 4294967295 and
    // 4294967296 into 0, so a huge count would be shown as none.
    const std::pair<std::int64_t, std::uint32_t> cases[] = {
        {0, 0u}, {-1, 0u}, {4'294'967'295, 4'294'967'295u}, {4'294'967'296, 4'294'967'295u}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(mb_match::saturate_u32(value), expected) << value;
    }
}

TEST(ClassifyStepError, OnlyTheExactCodesAreStatesOfTheWorker) {
    using mb_match::StepFailed;
    using mb_match::StepRateLimited;
    using mb_match::StepSwitchedOff;
    // The subject 42 is an arbitrary track id that has to come back unchanged in a failed step.
    auto of = [](const char* code) {
        return mb_match::classify_step_error(
            42, domain::AppError(code, domain::Severity::Warning, "text"));
    };
    EXPECT_TRUE(std::holds_alternative<StepSwitchedOff>(of("ONLINE_DISABLED")));
    EXPECT_TRUE(std::holds_alternative<StepRateLimited>(of("ONLINE_RATE_LIMITED")));
    for (const char* code :
         {"ONLINE_OFFLINE", "ONLINE_REQUEST_FAILED", "DB_MATCHES_WRITE_FAILED"}) {
        const auto outcome = of(code);
        // Has to be fatal, since std::get throws when the variant holds another type.
        ASSERT_TRUE(std::holds_alternative<StepFailed>(outcome)) << code;
        EXPECT_EQ(std::get<StepFailed>(outcome).subject, 42) << code;
        EXPECT_EQ(std::get<StepFailed>(outcome).error.code(), code) << code;
    }
}

}  // namespace
}  // namespace zuno::core::mb_match_testing
