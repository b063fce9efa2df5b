// The report handler as the real engine's sink on the test script's null sink, with generated
// 1-second files: the queue follows the gapless joins, every play reaches the history, and a
// shutdown in the middle of a track still writes that play.
#include <gtest/gtest.h>

#include "playback/engine_reports/reports_on_engine_fixture.hpp"
#include "zuno/core/app/engine_shutdown.hpp"
#include "zuno/core/app/shutdown.hpp"

namespace zuno::core::playback {
namespace {

using on_engine::ReportsOnEngine;

TEST_F(ReportsOnEngine, GaplessJoinsAreFollowedByTheQueueAndEveryPlayIsWritten) {
    start_engine(false);
    const std::vector<std::int64_t> ids = {add_tone(330), add_tone(440), add_tone(550)};
    play_through(ids);
    ASSERT_TRUE(wait_for([&] { return history().size() >= 3; }, std::chrono::seconds(5)));
    std::vector<std::string> expected;
    for (const auto id : ids) {
        expected.push_back(std::to_string(id) + "|1|1");
    }
    EXPECT_EQ(history(), expected) << "completed and counted: no play was replaced by a Load";
    ASSERT_TRUE(wait_for([&] { return queue_indexes().size() >= 4; }, std::chrono::seconds(5)));
    EXPECT_EQ(queue_indexes(), (std::vector<int>{0, 1, 2, 2}))
        << "the play, one catch-up per join, and the advance that found the end of the queue";
}

TEST_F(ReportsOnEngine, APrivateSessionWritesNoPlay) {
    start_engine(true);
    const std::vector<std::int64_t> ids = {add_tone(330), add_tone(440), add_tone(550)};
    play_through(ids);
    // The last track's task records its play before it finds the end of the queue.
    ASSERT_TRUE(wait_for([&] { return queue_indexes().size() >= 4; }, std::chrono::seconds(5)));
    await_play_history_tasks(*handler_);
    EXPECT_TRUE(history().empty());
}

// The engine step reports the end of the playing track; the history step then awaits its record
// before the database step would close the pools.
TEST_F(ReportsOnEngine, AShutdownInTheMiddleOfATrackLeavesItsPlay) {
    start_engine(false);
    const auto id = add_tone(440, std::chrono::seconds(6));
    const std::vector<std::int64_t> ids = {id};
    ASSERT_TRUE(playback::queue_steps::play_queue_from(app(), engine_links(), ids, 0, {}));
    ASSERT_TRUE(wait_for(
        [&] {
            const auto s = zuno::audio::engine_state_snapshot(*engine_handle_);
            return s.status == domain::PlaybackStatus::Playing && s.position_ms >= 1'500;
        },
        std::chrono::seconds(10)));
    std::atomic<bool> started{false};
    app::ShutdownWorks works;
    auto engine = engine_handle_;
    works.engine = [engine] { app::shutdown_engine_handle(*engine); };
    works.history = [this] { await_play_history_tasks(*handler_); };
    app::shutdown_steps(started, std::move(works));
    engine_handle_.reset();
    const auto rows = sql_->rows("SELECT track_id, played_ms >= 1400, completed FROM play_events");
    EXPECT_EQ(rows, std::vector<std::string>{std::to_string(id) + "|1|0"});
}

}  // namespace
}  // namespace zuno::core::playback
