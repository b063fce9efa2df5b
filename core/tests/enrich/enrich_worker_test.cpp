// The background worker's loop against the scripted host on a clock the test moves: its start,
// its turns, its waits, its rest after repeated failures, its skip sets, and a lookup abandoned
// when the gate closes.
#include <gtest/gtest.h>

#include "enrich/enrich_loop_rig.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::enrich::testing {
namespace {

using F = EnrichFeature;
using W = EnrichWait;
using zuno::testing::eventually;

// The loop runs on its own threads while the test holds the clock, so each test works in lockstep
// with it: script the answers, start, wait until the loop has entered a given wait, and only then
// move the clock or send a wake. wait_for gives the time at which that wait ends, so lengths are
// checked as exact clock readings and not measured. The host keeps the calls and gate checks with
// their times, and the shared record holds the tallies, the rest and the current lookup. Moving
// the clock before the loop has set its wait would shift that wait's end.
class EnrichWorker : public EnrichLoopRig {};

// The clock stands at 0, so the wait must end at 30'000 ms. The gate checks are read before the
// clock moves, which shows that the delay comes before the first check.
TEST_F(EnrichWorker, WithoutAStoredWakeTheFirstCheckComesAfterThirtySeconds) {
    start(false);
    EXPECT_EQ(wait_for(W::StartDelay), 30'000ms);
    EXPECT_TRUE(host->gate_checks().empty()) << "nothing is checked during the delay";
    clock->advance(30'000ms);
    ASSERT_TRUE(eventually([&] { return !host->gate_checks().empty(); }));
    EXPECT_EQ(host->gate_checks().front(), 30'000ms) << "without a stored wake: after 30 s";
}

TEST_F(EnrichWorker, TheWakeStoredByTheServicesStageEndsTheStartDelayAtOnce) {
    start(true);
    ASSERT_TRUE(eventually([&] { return !host->gate_checks().empty(); }));
    // The clock was never moved, so a first check at 0 ms means that the delay took no time at
    // all.
    EXPECT_EQ(host->gate_checks().front(), 0ms);
}

TEST_F(EnrichWorker, AWakeDuringTheStartDelayEndsIt) {
    start(false);
    wait_for(W::StartDelay);
    // Five seconds lie between an immediate start and the full 30 s, so a first check at 5'000 ms
    // can be due only to the wake.
    clock->advance(5'000ms);
    host->wake_signal().notify_one();
    ASSERT_TRUE(eventually([&] { return !host->gate_checks().empty(); }));
    EXPECT_EQ(host->gate_checks().front(), 5'000ms);
}

TEST_F(EnrichWorker, AWakeDuringALookupEndsThePauseAfterIt) {
    only(F::Lyrics);
    // The blocked step stays inside the host until release(), which gives the test a moment when a
    // lookup is surely running.
    host->script(F::Lyrics, looked(), /*block=*/true);
    host->script(F::Lyrics, looked());
    start();
    ASSERT_TRUE(host->wait_blocked());
    host->wake_signal().notify_one();  // kept: the loop is not waiting on the notice now
    host->release();
    // The pause is still entered with its full 300 ms, then ended by the kept wake. The second
    // call at 0 ms shows this, as the clock has not moved.
    EXPECT_EQ(wait_for(W::Pause, 1), 300ms);
    ASSERT_TRUE(host->wait_calls(2)) << "the second lookup follows without the clock moving";
    EXPECT_EQ(host->calls()[1].at, 0ms);
    // Without a wake the pause runs its 300 ms.
    EXPECT_EQ(wait_for(W::Pause, 2), 300ms);
    clock->advance(300ms);
    // The second pause has used up the wake and runs in full, so idling begins at 300 ms: 300 +
    // 120'000 = 120'300.
    EXPECT_EQ(wait_for(W::Idle, 1), 120'300ms) << "nothing more to do: idle for 120 s";
}

TEST_F(EnrichWorker, FeaturesWithWorkTakeTurnsInOrder) {
    for (const auto feature : domain::kEnrichFeatures) {
        host->script(feature, looked(true));
        host->script(feature, looked(false));
    }
    start();
    // Four features with two answers each make eight lookups, and each is followed by one pause.
    // The clock moves only after the nth pause is set, so no pause can be skipped.
    for (std::size_t n = 1; n <= 8; ++n) {
        wait_for(W::Pause, n);
        clock->advance(300ms);
    }
    wait_for(W::Idle);
    // The last four calls are the turn in which each feature has nothing to do. They follow one
    // another without a pause, and only then does the loop go idle.
    EXPECT_EQ(host->called_features(),
              (std::vector<F>{F::Matching, F::ArtistInfo, F::Covers, F::Lyrics, F::Matching,
                              F::ArtistInfo, F::Covers, F::Lyrics, F::Matching, F::ArtistInfo,
                              F::Covers, F::Lyrics}))
        << "two rounds, then one turn of nothing to do";
    for (const auto feature : domain::kEnrichFeatures) {
        EXPECT_EQ(tally(feature).found, 1u);
        EXPECT_EQ(tally(feature).nothing, 1u);
    }
}

TEST_F(EnrichWorker, ASwitchedOffOrFinishedFeatureDropsOutWithoutSlowingTheOthers) {
    host->set([](domain::OnlineSettings& s) { s.covers = false; });
    for (int i = 0; i < 2; ++i) {
        host->script(F::Matching, looked());
        host->script(F::ArtistInfo, looked());
        host->script(F::Covers, looked());
    }
    // Lyrics has nothing to do: it passes the turn on at once.
    start();
    // Only matching and artist information complete lookups, two each, so there are four pauses
    // and not six.
    for (std::size_t n = 1; n <= 4; ++n) {
        wait_for(W::Pause, n);
        clock->advance(300ms);
    }
    wait_for(W::Idle);
    // The loop goes idle once each allowed feature has had nothing to do in a row: lyrics,
    // matching, artist information. Lyrics is not asked a fourth time because its last answer
    // already counts towards that.
    EXPECT_EQ(host->called_features(),
              (std::vector<F>{F::Matching, F::ArtistInfo, F::Lyrics, F::Matching, F::ArtistInfo,
                              F::Lyrics, F::Matching, F::ArtistInfo}))
        << "covers never asked";
    EXPECT_EQ(waits(),
              (std::vector<W>{W::StartDelay, W::Pause, W::Pause, W::Pause, W::Pause, W::Idle}))
        << "only the pauses between lookups";
}

TEST_F(EnrichWorker, SwitchedOffAndRateLimitedWaitAndKeepTheFeatureFirst) {
    struct Case {
        const char* reason;
        StepOutcome answer;
        W wait;
        milliseconds span;
    };
    const std::vector<Case> cases = {
        {"switched off during the step: the closed wait", mb_match::StepSwitchedOff{},
         W::SwitchedOff, 30'000ms},
        {"the lookup limit refused: the short pause", mb_match::StepRateLimited{}, W::RateLimited,
         2'000ms},
    };
    // Artist information gets a real lookup first so that covers is in the middle of the order. A
    // turn that restarted at matching, or moved on to lyrics, would then show in the calls.
    host->script(F::ArtistInfo, looked());
    for (const auto& c : cases) {
        host->script(F::Covers, c.answer);
    }
    host->script(F::Covers, looked());
    start();
    wait_for(W::Pause, 1);  // artist information looked, covers is next
    clock->advance(300ms);
    milliseconds now = 300ms;
    // Each wait starts where the last one ended: 300 + 30'000 = 30'300, then 30'300 + 2'000 =
    // 32'300.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(wait_for(cases[i].wait), now + cases[i].span) << cases[i].reason;
        clock->advance(cases[i].span);
        now += cases[i].span;
    }
    wait_for(W::Pause, 2);
    EXPECT_EQ(host->called_features(),
              (std::vector<F>{F::Matching, F::ArtistInfo, F::Covers, F::Covers, F::Covers}))
        << "covers stays first until it answers";
    EXPECT_EQ(tally(F::Covers).failed, 0u) << "neither is a failure";
    EXPECT_EQ(tally(F::Covers).found, 1u);
}

TEST_F(EnrichWorker, FiveFailuresInARowStartOneRestLoggedOnce) {
    zuno::testing::ScopedRecordingSink sink;
    only(F::Matching);
    // Four failures are one short of a rest. The answer that follows sets the count back, so the
    // next five are needed in full.
    for (int i = 0; i < 4; ++i) {
        host->script(F::Matching, failed());
    }
    host->script(F::Matching, looked());  // 4 failures and an answer: no rest
    for (int i = 0; i < 5; ++i) {
        host->script(F::Matching, failed());
    }
    start();
    for (std::size_t n = 1; n <= 10; ++n) {
        wait_for(W::Pause, n);
        // After step 10 the rest is already set although the loop is still in its pause, so that
        // step is left out of the check.
        if (n < 10) {
            EXPECT_EQ(resting_until(), std::nullopt) << "after step " << n;
        }
        clock->advance(300ms);
    }
    // Step 10 runs after nine pauses, at 9 × 300 = 2'700 ms. The loop enters the rest only at
    // 3'000 ms, but the 600'000 ms count from the failure.
    EXPECT_EQ(wait_for(W::Rest), 2'700ms + 600'000ms) << "the rest begins at the fifth failure";
    EXPECT_EQ(resting_until(), 2'700ms + 600'000ms);
    EXPECT_EQ(tally(F::Matching).failed, 9u);
    EXPECT_EQ(tally(F::Matching).found, 1u);
    std::size_t rests = 0;
    std::size_t failures = 0;
    for (const auto& record : sink->records()) {
        // Other parts may log to the same sink, so only records with the worker's target are
        // counted.
        if (record.target != kEnrichLogTarget) {
            continue;
        }
        if (record.message == "Background lookups are resting after repeated failures") {
            ++rests;
            EXPECT_EQ(record.level, domain::log::Level::Info);
        }
        if (record.message == "A background lookup failed") {
            ++failures;
            EXPECT_EQ(record.level, domain::log::Level::Debug);
            ASSERT_EQ(record.fields.size(), 1u) << "the code alone";
            EXPECT_EQ(record.fields[0].name, "code");
        }
    }
    EXPECT_EQ(rests, 1u);
    EXPECT_EQ(failures, 9u);

    // A wake during the rest only checks the gate and the rest again.
    const auto calls = host->calls().size();
    host->wake_signal().notify_one();
    // The second wait has the same end as the first: a wake neither shortens the rest nor starts
    // it anew.
    EXPECT_EQ(wait_for(W::Rest, 2), 2'700ms + 600'000ms);
    EXPECT_EQ(host->calls().size(), calls);

    // Once it has passed: cleared with the failure count and the skip sets, and work goes on.
    host->script(F::Matching, looked());
    // The clock is put exactly on the end, and that already counts as over.
    clock->set(2'700ms + 600'000ms);
    ASSERT_TRUE(host->wait_calls(calls + 1));
    EXPECT_EQ(resting_until(), std::nullopt);
    EXPECT_TRUE(host->calls().back().skipped.empty());
}

TEST_F(EnrichWorker, ARestThatEndedWhileTheGateWasClosedIsClearedAtTheNextOpenGate) {
    only(F::Lyrics);
    for (int i = 0; i < 5; ++i) {
        // Five different subjects, 100 to 104, fill the skip set, so that emptying it can be seen
        // later.
        host->script(F::Lyrics, failed(100 + i));
    }
    start();
    for (std::size_t n = 1; n <= 5; ++n) {
        wait_for(W::Pause, n);
        clock->advance(300ms);
    }
    const auto rest_end = wait_for(W::Rest);
    // The gate is closed before the wake is sent. In the other order the loop could check while it
    // is still open and go back to resting.
    host->set([](domain::OnlineSettings& s) { s.background = false; });
    host->wake_signal().notify_one();
    wait_for(W::ClosedGate);
    // Both steps pass the end of the rest while the gate is closed. The second closed wait shows
    // that the loop has checked again since then and still left the rest and the skip set alone.
    clock->set(rest_end + 1ms);
    clock->set(rest_end + 30'001ms);
    wait_for(W::ClosedGate, 2);
    EXPECT_EQ(resting_until(), rest_end) << "a closed gate keeps the rest's end";
    EXPECT_EQ(tally(F::Lyrics).skipped.size(), 5u);

    host->set([](domain::OnlineSettings& s) { s.background = true; });
    host->script(F::Lyrics, looked());
    host->wake_signal().notify_one();
    // The sixth call is the first after the five failures. By then the ended rest must be cleared,
    // or the loop would have gone back to resting instead of calling.
    ASSERT_TRUE(host->wait_calls(6));
    EXPECT_EQ(resting_until(), std::nullopt);
    EXPECT_TRUE(host->calls()[5].skipped.empty()) << "the skip sets start empty again";
}

TEST_F(EnrichWorker, FailedSubjectsArePassedOverUntilTheGateReopens) {
    only(F::Covers);
    host->script(F::Covers, failed(7));
    host->script(F::Covers, failed());  // no subject: nothing to pass over
    host->script(F::Covers, looked());
    start();
    wait_for(W::Pause, 1);
    clock->advance(300ms);
    wait_for(W::Pause, 2);
    clock->advance(300ms);
    wait_for(W::Pause, 3);
    const auto calls = host->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].skipped.empty());
    // The subject 7 is passed over from the next call on. The failure without a subject adds
    // nothing, so the third call gets the same set, though both failures are tallied.
    EXPECT_EQ(calls[1].skipped, (SkipSet{7}));
    EXPECT_EQ(calls[2].skipped, (SkipSet{7}));
    EXPECT_EQ(tally(F::Covers).failed, 2u);

    // Closed and opened again: the sets are emptied.
    host->set([](domain::OnlineSettings& s) { s.enabled = false; });
    clock->advance(300ms);
    // The test must see the closed wait before it opens the gate again. Otherwise the loop might
    // miss the change, and the set would not be emptied.
    wait_for(W::ClosedGate);
    host->set([](domain::OnlineSettings& s) { s.enabled = true; });
    host->script(F::Covers, looked());
    host->wake_signal().notify_one();
    ASSERT_TRUE(host->wait_calls(4));
    EXPECT_TRUE(host->calls()[3].skipped.empty());
}

TEST_F(EnrichWorker, PlaybackStartingAbandonsTheLookupAtTheNextTick) {
    only(F::Lyrics);
    host->script(F::Lyrics, looked(), /*block=*/true);
    start();
    ASSERT_TRUE(host->wait_blocked());
    {
        const std::lock_guard lock(shared->lock);
        EXPECT_EQ(shared->current, std::optional(F::Lyrics));
    }
    EXPECT_EQ(wait_for(W::GatePoll, 1), 200ms);
    // Changing the flag sends no wake, so the loop can notice it only at its next 200 ms tick.
    host->set_playing(true);  // backgroundIdleOnly is on
    clock->advance(200ms);
    // The token is taken from the call record because the step itself is still blocked; the same
    // token shows the stop as soon as the loop requests it.
    const auto stop = host->calls()[0].stop;
    ASSERT_TRUE(eventually([&] { return stop.stop_requested(); })) << "the step's token is set";
    wait_for(W::ClosedGate);
    {
        // The lookup is no longer reported as current, even though its thread has not returned
        // from the host yet.
        const std::lock_guard lock(shared->lock);
        EXPECT_EQ(shared->current, std::nullopt);
    }

    // The gate opens again while the abandoned step still runs: the next waits for it.
    host->set_playing(false);
    host->script(F::Lyrics, looked());
    // The closed gate is checked again after 30 s without a wake. The loop then wants to start a
    // step, but has to wait for the abandoned one.
    clock->advance(30'000ms);
    wait_for(W::AbandonedStep);
    EXPECT_EQ(host->calls().size(), 1u);
    host->release();  // it answers Looked, which is dropped
    ASSERT_TRUE(host->wait_calls(2));
    EXPECT_FALSE(host->calls()[1].stop.stop_requested()) << "a fresh token";
    wait_for(W::Pause, 1);
    EXPECT_EQ(tally(F::Lyrics).found, 1u) << "only the second lookup counts";
    EXPECT_EQ(tally(F::Lyrics).nothing, 0u);
}

TEST_F(EnrichWorker, SwitchingAnotherFeatureOffDoesNotStopTheRunningLookup) {
    // With matching off, artist information is the first feature asked, so the blocked lookup is
    // call 0.
    host->set([](domain::OnlineSettings& s) { s.tag_matching = false; });
    host->script(F::ArtistInfo, looked(), /*block=*/true);
    start();
    ASSERT_TRUE(host->wait_blocked());
    // This switches off the feature whose lookup is running. Covers and lyrics are still allowed,
    // so the gate as a whole stays open, and the gate is what the tick looks at.
    host->set([](domain::OnlineSettings& s) { s.artist_info = false; });
    // The loop sets its first tick from the clock once the step has started, which can be after
    // the lookup blocks: the clock moves on only once that tick is set.
    EXPECT_EQ(wait_for(W::GatePoll, 1), 200ms);
    clock->advance(200ms);
    // The second tick is set only after the first has been judged, so the token is read once the
    // loop has decided.
    wait_for(W::GatePoll, 2);
    EXPECT_FALSE(host->calls()[0].stop.stop_requested()) << "the gate is still open";
    host->release();
    wait_for(W::Pause, 1);
    // The answer still counts, although its feature was switched off meanwhile.
    EXPECT_EQ(tally(F::ArtistInfo).found, 1u);
}

TEST_F(EnrichWorker, TheExitStopsTheRunningStepAndBothThreads) {
    only(F::Lyrics);
    host->script(F::Lyrics, looked(), /*block=*/true);
    start();
    ASSERT_TRUE(host->wait_blocked());
    stop_enrich_worker(*shared);
    // The token is checked without waiting: stop_enrich_worker has already set it when it returns.
    EXPECT_TRUE(host->calls()[0].stop.stop_requested());
    // The scripted step does not end by itself on a stop, so it must be released before the wait,
    // or its thread could not finish.
    host->release();
    EXPECT_TRUE(wait_enrich_worker_ended(*shared, 20s));
    // The step answered after the stop, so its result is dropped and not tallied.
    EXPECT_EQ(tally(F::Lyrics).found, 0u);
}

}  // namespace
}  // namespace zuno::core::enrich::testing
