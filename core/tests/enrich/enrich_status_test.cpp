// enrich_status against the worker's record and the scripted host: the phase by the worker's
// own gate rule, the rest by its end time, `done` only over the allowed features, the counts
// asked of every feature, and the first failing count as the answer.
#include <gtest/gtest.h>

#include <functional>

#include "enrich/scripted_enrich_host.hpp"
#include "helpers/manual_clock.hpp"
#include "zuno/core/enrich/enrich_status.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::enrich::testing {
namespace {

using namespace std::chrono_literals;
using domain::EnrichPhase;
using F = EnrichFeature;

// Each test prepares three things and then reads one answer: the scripted host's switches and
// counts, the clock, and the shared record, which the tests write directly under its lock. No test
// starts a worker, so the record holds just what the test put there and every phase follows from
// those inputs. SetUp leaves nothing to do for any feature, so a test states only what differs
// from that. Reads go through status(), except where a failure is the expected answer.
class EnrichStatus : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto feature : domain::kEnrichFeatures) {
            host->set_counts(feature, FeatureCounts{.left = 0, .tried = 3});
        }
    }
    // A failed read is reported but does not end the test: the caller gets a default answer.
    // Callers that index `features` must therefore assert its size first.
    domain::EnrichStatusDto status() {
        auto answered = read_enrich_status(*shared, &pool);
        EXPECT_TRUE(answered) << answered.error().message();
        return answered.value_or(domain::EnrichStatusDto{});
    }

    // The declaration order matters: members are initialised from top to bottom, the host is built
    // from *clock, and the shared record from both. The pool is declared last and so is destroyed
    // first.
    std::shared_ptr<zuno::testing::ManualClock> clock =
        std::make_shared<zuno::testing::ManualClock>();
    std::shared_ptr<ScriptedEnrichHost> host = std::make_shared<ScriptedEnrichHost>(*clock);
    std::shared_ptr<EnrichShared> shared = std::make_shared<EnrichShared>(host, clock);
    runtime::BlockingPool pool;
};

// Each row changes a baseline in which everything is allowed, and the rows fix the order of the
// decisions: the gate comes before the rest, and the rest before the lookup and the queues. A rest
// until 20 s behind a closed gate is thus Paused and not Backoff.
TEST_F(EnrichStatus, ThePhaseFollowsTheGateTheRestAndTheAllowedQueues) {
    using Settings = domain::OnlineSettings;
    struct Case {
        const char* reason;
        std::function<void(Settings&)> settings;
        bool playing;
        // This is a reading of the clock, not a length of time. With the clock at 10'000 ms,
        // 10'001 is still a rest, while 10'000 and 9'000 have ended.
        std::optional<std::chrono::milliseconds> rest_ends;  // clock reads 10 s
        std::optional<F> current;
        // The other three features keep the zero from SetUp, so lyrics alone decides whether an
        // allowed queue has items.
        std::uint32_t lyrics_left;
        EnrichPhase phase;
    };
    const auto none = [](Settings&) {};
    const std::vector<Case> cases = {
        {"the master switch off, whatever the others say", [](Settings& s) { s.enabled = false; },
         false, std::nullopt, std::nullopt, 5, EnrichPhase::Off},
        {"the master on but every feature off",
         [](Settings& s) { s.lyrics = s.covers = s.artist_info = s.tag_matching = false; }, false,
         std::nullopt, std::nullopt, 5, EnrichPhase::Off},
        {"background lookups off", [](Settings& s) { s.background = false; }, false, std::nullopt,
         std::nullopt, 5, EnrichPhase::Paused},
        {"idle only and music playing", none, true, std::nullopt, std::nullopt, 5,
         EnrichPhase::WaitingForPlayback},
        {"playing without idle only", [](Settings& s) { s.background_idle_only = false; }, true,
         std::nullopt, std::nullopt, 5, EnrichPhase::Working},
        {"items left and nothing running", none, false, std::nullopt, std::nullopt, 5,
         EnrichPhase::Working},
        {"a lookup running with nothing left", none, false, std::nullopt, F::Covers, 0,
         EnrichPhase::Working},
        {"every allowed queue empty", none, false, std::nullopt, std::nullopt, 0,
         EnrichPhase::Done},
        {"only a feature that is not allowed has items left", [](Settings& s) { s.lyrics = false; },
         false, std::nullopt, std::nullopt, 5, EnrichPhase::Done},
        {"resting until a later time", none, false, 10'001ms, std::nullopt, 5,
         EnrichPhase::Backoff},
        {"resting, even with a lookup marked", none, false, 20'000ms, F::Lyrics, 5,
         EnrichPhase::Backoff},
        {"a rest that ended now, not yet cleared: working", none, false, 10'000ms, std::nullopt, 5,
         EnrichPhase::Working},
        {"a rest that ended, not yet cleared: done", none, false, 9'000ms, std::nullopt, 0,
         EnrichPhase::Done},
        {"a rest behind a closed gate", [](Settings& s) { s.background = false; }, false, 20'000ms,
         std::nullopt, 5, EnrichPhase::Paused},
    };
    clock->set(10'000ms);
    for (const auto& c : cases) {
        // The settings are rebuilt in full before the row's own change is applied last, so a
        // switch turned off by one row cannot leak into the next.
        host->set([&](Settings& s) {
            s = Settings{};
            s.enabled = s.lyrics = s.covers = s.artist_info = s.tag_matching = true;
            s.background = true;
            s.background_idle_only = true;
            c.settings(s);
        });
        host->set_playing(c.playing);
        host->set_counts(F::Lyrics, FeatureCounts{.left = c.lyrics_left, .tried = 3});
        {
            // The rest is reset first because most rows have none and would otherwise inherit the
            // one before. The block ends before status() is called, so the test does not hold the
            // lock during the read.
            const std::lock_guard lock(shared->lock);
            shared->resting_until.reset();
            if (c.rest_ends) {
                shared->resting_until = zuno::testing::ManualClock::at(*c.rest_ends);
            }
            shared->current = c.current;
        }
        const auto answered = status();
        EXPECT_EQ(answered.phase, c.phase) << c.reason;
        // The marked lookup is reported whatever the phase: the row resting until 20 s expects
        // Backoff together with Lyrics.
        EXPECT_EQ(answered.current, c.current) << c.reason;
        // The loop and the index 3 below need four entries, so a wrong size ends the test here.
        ASSERT_EQ(answered.features.size(), 4u) << c.reason;
        const auto settings = host->online_settings();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(answered.features[i].feature, domain::kEnrichFeatures[i]) << c.reason;
            EXPECT_EQ(answered.features[i].tried, 3u) << c.reason << ": counted even when off";
        }
        // Index 3 is lyrics. The master and the feature's own switch decide `allowed`, while the
        // background switch does not: in the row with background lookups off, lyrics is still
        // allowed.
        EXPECT_EQ(answered.features[3].allowed, settings.enabled && settings.lyrics) << c.reason;
        // `enabled` mirrors the background switch, not the master. In the first row the phase is
        // Off and `enabled` is still true.
        EXPECT_EQ(answered.enabled, settings.background) << c.reason;
        EXPECT_EQ(answered.idle_only, settings.background_idle_only) << c.reason;
    }
}

TEST_F(EnrichStatus, SafeModeIsOffWithBackgroundFalseAndIdleOnlyTrue) {
    // What the program's host answers in safe mode, whatever is stored.
    host->set([](domain::OnlineSettings& s) {
        s = domain::OnlineSettings{};
        s.enabled = s.lyrics = s.covers = s.artist_info = s.tag_matching = false;
        s.background = false;
        s.background_idle_only = true;
    });
    const auto answered = status();
    // Background is off too, which alone would give Paused; the master switch is judged first, so
    // the answer is Off.
    EXPECT_EQ(answered.phase, EnrichPhase::Off);
    EXPECT_FALSE(answered.enabled);
    EXPECT_TRUE(answered.idle_only);
    for (const auto& feature : answered.features) {
        EXPECT_FALSE(feature.allowed);
    }
}

TEST_F(EnrichStatus, TheTalliesSinceStartAndTheStoredCountsGoOutAsTheyAre) {
    // Right after a start: zeros beside what earlier runs recorded.
    host->set_counts(F::Matching, FeatureCounts{.left = 4'294'967'295u, .tried = 12});
    auto answered = status();
    EXPECT_EQ(domain::wire::write_json(answered),
              R"({"phase":"working","enabled":true,"idleOnly":true,"current":null,"features":[)"
              R"({"feature":"matching","allowed":true,"left":4294967295,"tried":12,"found":0,)"
              R"("nothing":0,"failed":0},)"
              R"({"feature":"artistInfo","allowed":true,"left":0,"tried":3,"found":0,)"
              R"("nothing":0,"failed":0},)"
              R"({"feature":"covers","allowed":true,"left":0,"tried":3,"found":0,"nothing":0,)"
              R"("failed":0},)"
              R"({"feature":"lyrics","allowed":true,"left":0,"tried":3,"found":0,"nothing":0,)"
              R"("failed":0}]})");
    {
        const std::lock_guard lock(shared->lock);
        // The tallies are indexed in the order of kEnrichFeatures, so 2 is covers. The 7, 2 and 1
        // appear beside the stored 0 left and 3 tried, and neither set of numbers is adjusted to
        // fit the other.
        shared->tallies[2] = FeatureTally{.skipped = {}, .found = 7, .nothing = 2, .failed = 1};
        shared->current = F::Covers;
    }
    answered = status();
    EXPECT_EQ(answered.features[2], (domain::EnrichFeatureDto{F::Covers, true, 0, 3, 7, 2, 1}));
    // The first 72 characters end just inside the "features" key, so they cover `current` as a
    // name without repeating the whole list.
    EXPECT_EQ(domain::wire::write_json(answered).substr(0, 72),
              R"({"phase":"working","enabled":true,"idleOnly":true,"current":"covers","fe)");
}

TEST_F(EnrichStatus, TheCountsRunSideBySideAndAnswerInTheFeaturesOrder) {
    // Matching's count holds until lyrics' is asked: counted one after the other, it would wait
    // out its 20 s and see nothing.
    host->hold_count_until(F::Matching, F::Lyrics);
    host->set_counts(F::Matching, FeatureCounts{.left = 1, .tried = 2});
    host->set_counts(F::ArtistInfo, FeatureCounts{.left = 3, .tried = 4});
    host->set_counts(F::Covers, FeatureCounts{.left = 5, .tried = 6});
    host->set_counts(F::Lyrics, FeatureCounts{.left = 7, .tried = 8});
    const auto answered = status();
    // This shows the overlap without measuring time: lyrics was asked while matching's count was
    // still held.
    EXPECT_TRUE(host->awaited_count_seen());
    EXPECT_EQ(host->counts_asked(), (std::array<int, 4>{1, 1, 1, 1}));
    ASSERT_EQ(answered.features.size(), 4u);
    for (std::size_t i = 0; i < answered.features.size(); ++i) {
        EXPECT_EQ(answered.features[i].feature, domain::kEnrichFeatures[i]);
        // The counts were chosen so that each position has its own pair: index 0 gives 1 and 2,
        // index 3 gives 7 and 8. Answers stored in the order they finished would show up as
        // swapped pairs.
        EXPECT_EQ(answered.features[i].left, 2 * i + 1);
        EXPECT_EQ(answered.features[i].tried, 2 * i + 2);
    }
}

// First means first in the order of the features: covers stands at index 2 and lyrics at 3. Both
// errors have the same severity, so the code is what tells them apart.
TEST_F(EnrichStatus, TheFirstFailingCountIsTheAnswer) {
    host->set_counts(F::Covers, std::unexpected(domain::AppError(
                                    "DB_ENRICH_READ_FAILED", domain::Severity::High,
                                    "database operation failed (DB_ENRICH_READ_FAILED)")));
    host->set_counts(F::Lyrics, std::unexpected(domain::AppError("DB_MATCHES_READ_FAILED",
                                                                 domain::Severity::High, "other")));
    // The read is called directly because status() would report the expected failure as a test
    // failure.
    auto answered = read_enrich_status(*shared, &pool);
    ASSERT_FALSE(answered);
    EXPECT_EQ(answered.error().code(), "DB_ENRICH_READ_FAILED");
    EXPECT_EQ(answered.error().severity(), domain::Severity::High);
}

}  // namespace
}  // namespace zuno::core::enrich::testing
