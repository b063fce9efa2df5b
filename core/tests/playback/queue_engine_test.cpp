// The queue steps and the feed driving the real engine on the test script's null sink, with
// generated FLAC files: what the engine reports back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "playback/queue_playback_fixture.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/playback/steps/next_track_feed.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/testing/waiting_engine_events.hpp"

namespace zuno::core::playback {
namespace {

namespace steps = playback::queue_steps;
namespace events = zuno::audio::engine_events;
using zuno::audio::EndReason;

// Runs the queue steps against a real engine that plays sox-made tones into the null sink, and
// checks what the engine reports. SetUp starts the engine with a shared event collector; the links
// given to the steps carry this engine in place of the base fixture's test link, but keep its
// queue and context. The engine works on its own time, so a test first waits for a start or a
// state and only then compares the reports, which pile up over the whole test. TearDown stops the
// engine before the base fixture closes the library.
class QueueOnEngine : public testing::QueuePlaybackFixture {
  protected:
    void SetUp() override {
        auto started = zuno::audio::start_system_engine(
            zuno::audio::output::make_pulse_host(), reports_,
            zuno::audio::SystemEngineOptions{std::nullopt, 0, 0, false});
        ASSERT_TRUE(started.has_value())
            << "needs the null sink: " << zuno::audio::audio_error_debug(started.error());
        engine_handle_ = std::shared_ptr<zuno::audio::EngineHandle>(std::move(*started));
    }
    void TearDown() override {
        // A failed ASSERT in SetUp skips the test body but still brings gtest here, with the
        // handle null.
        if (engine_handle_) {
            zuno::audio::stop_system_engine(*engine_handle_);
        }
    }

    // A tone of `length`: by default longer than a test that never waits for an end runs.
    std::int64_t add_tone(int hz, std::chrono::milliseconds length = std::chrono::seconds(2)) {
        return add_track(true, "", "", [hz, length](const std::filesystem::path& file) {
            // The length goes to sox as a sample count: 1000 ms gives 44'100 samples, the default
            // 2000 ms gives 88'200.
            const auto command = "sox -n -r 44100 -c 2 -b 16 '" + file.string() + "' synth " +
                                 std::to_string(44'100 * length.count() / 1000) + "s sine " +
                                 std::to_string(hz) + " gain -6 2>/dev/null";
            // Leaves only this lambda, so after a failed sox run the id is still returned and the
            // test goes on, marked as failed.
            ASSERT_EQ(std::system(command.c_str()), 0);
        });
    }
    PlaybackLinks engine_links() const {
        // `this->` is needed because the new local already hides the method of the same name
        // inside its own initializer.
        auto links = this->links();
        links.engine = engine_handle_;
        return links;
    }
    // The track ids of the reports of kind T so far.
    std::vector<std::int64_t> started_ids() {
        std::vector<std::int64_t> ids;
        for (const auto& event : reports_->events()) {
            if (const auto* started = std::get_if<events::TrackStarted>(&event)) {
                ids.push_back(started->spec.track_id);
            }
        }
        return ids;
    }
    std::vector<EndReason> end_reasons() {
        std::vector<EndReason> reasons;
        for (const auto& event : reports_->events()) {
            if (const auto* ended = std::get_if<events::TrackEnded>(&event)) {
                reasons.push_back(ended->reason);
            }
        }
        return reasons;
    }
    // Waits until `count` tracks have started.
    bool wait_for_starts(std::size_t count, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        // The count is looked at before the clock, so starts already reported pass whatever the
        // limit. More starts than `count` pass too, which is why the callers compare the whole
        // list afterwards.
        while (started_ids().size() < count) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::shared_ptr<zuno::testing::WaitingEngineEvents> reports_ =
        std::make_shared<zuno::testing::WaitingEngineEvents>();
    std::shared_ptr<zuno::audio::EngineHandle> engine_handle_;
};

TEST_F(QueueOnEngine, PlayingAListThenTheNextOnRequest) {
    const std::vector<std::int64_t> ids = {add_tone(330), add_tone(440), add_tone(550)};
    ASSERT_TRUE(steps::play_queue_from(app(), engine_links(), ids, 0, {}));
    ASSERT_TRUE(wait_for_starts(1, std::chrono::seconds(5)));
    EXPECT_EQ(started_ids(), std::vector<std::int64_t>{ids[0]});

    EXPECT_FALSE(steps::play_next(app(), engine_links(), false));
    ASSERT_TRUE(wait_for_starts(2, std::chrono::seconds(5)));
    EXPECT_EQ(started_ids(), (std::vector<std::int64_t>{ids[0], ids[1]}));
    // The request cut the first 2 s tone short, hence Replaced; the second is still playing, so
    // there is no other end yet.
    EXPECT_EQ(end_reasons(), std::vector<EndReason>{EndReason::Replaced});
}

TEST_F(QueueOnEngine, TheFeedLetsTheEngineJoinTracksWithoutALoad) {
    // Played to its end: a second is time enough for the feed before it.
    const std::chrono::milliseconds second(1000);
    const std::vector<std::int64_t> ids = {add_tone(330, second), add_tone(440, second),
                                           add_tone(550, second)};
    zuno::audio::send_engine_command(*engine_handle_,
                                     zuno::audio::engine_commands::SetGapless{true});
    // Starts at index 1, so the first tone never plays and the third is the one to join.
    ASSERT_TRUE(steps::play_queue_from(app(), engine_links(), ids, 1, {}));
    ASSERT_TRUE(wait_for_starts(1, std::chrono::seconds(5)));
    // What the engine report handler does after every start: the feed runs.
    steps::preload_next_track(engine_links());
    ASSERT_TRUE(wait_for_starts(2, std::chrono::seconds(6)))
        << "the second track runs into the third";
    EXPECT_EQ(started_ids(), (std::vector<std::int64_t>{ids[1], ids[2]}));
    // Advanced as the only end shows the join; a track cut off by play_next ends as Replaced, as
    // in the test above.
    EXPECT_EQ(end_reasons(), std::vector<EndReason>{EndReason::Advanced});
}

TEST_F(QueueOnEngine, ACueRowPlaysOnlyItsSlice) {
    const auto id = add_tone(440);
    sql_->exec("UPDATE tracks SET cue_start_ms = 500, cue_end_ms = 1500 WHERE id = " +
               std::to_string(id));
    const std::vector<std::int64_t> ids = {id};
    ASSERT_TRUE(steps::play_queue_from(app(), engine_links(), ids, 0, {}));
    ASSERT_TRUE(reports_->wait_until(
        [&](const zuno::audio::EngineState& s) { return s.track_id == id && s.duration_ms > 0; }));
    // 1500 - 500 = 1000 ms; the whole file would give 2000.
    EXPECT_EQ(zuno::audio::engine_state_snapshot(*engine_handle_).duration_ms, 1000u);
}

}  // namespace
}  // namespace zuno::core::playback
