// The report handler as the real engine's sink on the test script's null sink, with generated
// 2-second files: the queue follows the gapless joins, every play reaches the history, and a
// shutdown in the middle of a track still writes that play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "playback/queue_playback_fixture.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/app/engine_shutdown.hpp"
#include "zuno/core/app/shutdown.hpp"
#include "zuno/core/audio/engine_report_handler.hpp"
#include "zuno/core/ipc/queue/queue_steps.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::audio {
namespace {

using std::chrono::milliseconds;

// Each test calls start_engine before anything that plays: engine_handle_ is null until then, and
// the playback links, the state snapshots and the shutdown step are all built on it. Tones are
// added after that, since their rows only have to exist once the queue is played.
class ReportsOnEngine : public playback::testing::QueuePlaybackFixture {
  protected:
    // The engine needs its sink when it starts, and the handler needs the engine's handle, so the
    // handler is built first without a link and gets the handle once the start has succeeded.
    // Nothing is queued yet, so no play can end in between.
    void start_engine(bool private_session) {
        domain::Settings s;
        s.playback.private_session = private_session;
        settings_ = std::make_shared<SettingsService>(store_, s);
        handler_ = std::make_shared<EngineReportHandler>(
            app(), EngineReportHandler::Links{std::make_shared<const store::Store>(store_), queue_,
                                              context_, settings_});
        auto started = zuno::audio::start_system_engine(
            zuno::audio::output::make_pulse_host(), handler_,
            zuno::audio::SystemEngineOptions{std::nullopt, 0, 0, false});
        ASSERT_TRUE(started.has_value())
            << "needs the null sink: " << zuno::audio::audio_error_debug(started.error());
        // Held by shared ownership because the handler, the playback links and the shutdown step
        // are each given this handle.
        engine_handle_ = std::shared_ptr<zuno::audio::EngineHandle>(std::move(*started));
        handler_->set_engine_link(engine_handle_);
    }
    void TearDown() override {
        // The handle is null when the start failed, and also after the shutdown test, which has
        // already shut its engine down; both leave nothing to stop.
        if (engine_handle_) {
            zuno::audio::stop_system_engine(*engine_handle_);
        }
    }

    // All tones share one format, 44.1 kHz stereo at 16 bit, and differ only in pitch and length,
    // so a join never meets a change of sample rate or channel count.
    std::int64_t add_tone(int hz, int seconds = 2) {
        const auto id = add_track(true, "", "", [&](const std::filesystem::path& file) {
            const auto command = "sox -n -r 44100 -c 2 -b 16 '" + file.string() + "' synth " +
                                 std::to_string(seconds) + " sine " + std::to_string(hz) +
                                 " gain -6 2>/dev/null";
            // A missing sox also ends up here, since the shell then returns a non-zero status; its
            // own message goes to /dev/null.
            ASSERT_EQ(std::system(command.c_str()), 0);
        });
        // The row's length has to agree with the generated file: 2 seconds become 2000 ms, 6
        // seconds 6000 ms.
        sql_->exec("UPDATE tracks SET duration_ms = " + std::to_string(seconds * 1000) +
                   " WHERE id = " + std::to_string(id));
        return id;
    }
    playback::PlaybackLinks engine_links() const {
        // The `this->` is needed: inside its own initializer the plain name `links` would already
        // mean the local variable, not the fixture's method.
        auto links = this->links();
        links.engine = engine_handle_;
        return links;
    }
    // Rows come as text with the columns joined by "|", in the order they were written: track 7,
    // completed and counted, reads "7|1|1".
    std::vector<std::string> history() {
        return sql_->rows("SELECT track_id, completed, counted FROM play_events ORDER BY id");
    }
    // The condition is tested before the deadline, so one that already holds returns at once, even
    // with a limit of zero. The steady clock keeps the limit unaffected by changes of the system
    // time.
    static bool wait_for(const std::function<bool()>& done, milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
        return true;
    }
    // Plays the three tones gaplessly from the first and waits until the engine has stopped
    // after the last.
    void play_through(const std::vector<std::int64_t>& ids) {
        // Sent ahead of the play, so the first join is already a gapless one.
        zuno::audio::send_engine_command(*engine_handle_,
                                         zuno::audio::engine_commands::SetGapless{true});
        ASSERT_TRUE(ipc::queue_steps::play_queue_from(app(), engine_links(), ids, 0, {}));
        ASSERT_TRUE(wait_for(
            [&] {
                // Both halves are needed: the last track's id shows up as soon as that track
                // begins, and an engine that has not started yet may be stopped too. The three
                // tones last about 6 s, well inside the 20 s limit.
                const auto s = zuno::audio::engine_state_snapshot(*engine_handle_);
                return s.track_id == ids.back() && s.status == domain::PlaybackStatus::Stopped;
            },
            std::chrono::seconds(20)));
    }

    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<EngineReportHandler> handler_;
    std::shared_ptr<zuno::audio::EngineHandle> engine_handle_;
};

TEST_F(ReportsOnEngine, GaplessJoinsAreFollowedByTheQueueAndEveryPlayIsWritten) {
    start_engine(false);
    const std::vector<std::int64_t> ids = {add_tone(330), add_tone(440), add_tone(550)};
    play_through(ids);
    // The engine may stop before the last play's row is written, hence the second wait. With `>=`
    // a surplus row still ends the wait and then fails the exact comparison below.
    ASSERT_TRUE(wait_for([&] { return history().size() >= 3; }, std::chrono::seconds(5)));
    std::vector<std::string> expected;
    for (const auto id : ids) {
        expected.push_back(std::to_string(id) + "|1|1");
    }
    EXPECT_EQ(history(), expected) << "completed and counted: no play was replaced by a Load";
    std::vector<int> indexes;
    for (const auto& state : queue_events()) {
        indexes.push_back(state["currentIndex"].get<int>());
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2})) << "the play, then one catch-up per join";
}

TEST_F(ReportsOnEngine, APrivateSessionWritesNoPlay) {
    start_engine(true);
    const std::vector<std::int64_t> ids = {add_tone(330), add_tone(440), add_tone(550)};
    play_through(ids);
    // When no row is expected there is no condition to poll for, so a fixed pause gives an
    // unwanted write the time to appear.
    std::this_thread::sleep_for(milliseconds(300));  // the last record's task
    EXPECT_TRUE(history().empty());
}

// The engine step reports the end of the playing track; the history step then awaits its record
// before the database step would close the pools.
TEST_F(ReportsOnEngine, AShutdownInTheMiddleOfATrackLeavesItsPlay) {
    start_engine(false);
    // Six seconds, so that the track is still far from its end when the shutdown begins at about
    // 1.5 s.
    const auto id = add_tone(440, 6);
    const std::vector<std::int64_t> ids = {id};
    ASSERT_TRUE(ipc::queue_steps::play_queue_from(app(), engine_links(), ids, 0, {}));
    ASSERT_TRUE(wait_for(
        [&] {
            const auto s = zuno::audio::engine_state_snapshot(*engine_handle_);
            return s.status == domain::PlaybackStatus::Playing && s.position_ms >= 1'500;
        },
        std::chrono::seconds(10)));
    std::atomic<bool> started{false};
    app::ShutdownWorks works;
    // The step captures its own copy of the shared handle, so it does not depend on the fixture's
    // member.
    auto engine = engine_handle_;
    works.engine = [engine] { app::shutdown_engine_handle(*engine); };
    works.history = [this] { await_play_history_tasks(*handler_); };
    app::shutdown_steps(started, std::move(works));
    // Emptied so that TearDown does not stop the same engine a second time.
    engine_handle_.reset();
    // Read without polling: the row must be there as soon as the steps return. The engine was seen
    // at 1500 ms or later, which leaves 100 ms of slack above the 1400 asked for here, and a
    // quarter of a 6 s track is not a completed play.
    const auto rows = sql_->rows("SELECT track_id, played_ms >= 1400, completed FROM play_events");
    EXPECT_EQ(rows, std::vector<std::string>{std::to_string(id) + "|1|0"});
}

}  // namespace
}  // namespace zuno::core::audio
