// Two starts of the services stage on one library.db with the real engine on the test script's
// null sink: what the first run played, seeked and saved at its shutdown, the second brings back
// paused at the same place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "app/bootstrap/services_stage.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/core/app/engine_shutdown.hpp"
#include "zuno/core/app/shutdown.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/core/timers/timers.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::session {
namespace {

using std::chrono::milliseconds;

// Runs the services stage twice over one temporary folder with the system engine. The constructor
// fills library.db with two tracks backed by audio files, `start` opens a store of its own and
// builds the application state on it, and `shut_down` runs the shutdown steps, which also close
// that store's pools. The only things the test carries from one run to the next are the folder and
// the entry ids it noted, so a queue and position found after the second start must have come
// through the database.
class SessionRestart : public ::testing::Test {
  protected:
    SessionRestart() {
        std::filesystem::create_directories(music());
        auto opened = store::open_store(db_path());
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        // The folder is new, so the tables this raw SQL writes to exist only because `open_store`
        // ran first.
        zuno::testing::SqlFile sql(db_path());
        sql.exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, " +
                 zuno::testing::sql_quote(music().string()) + ", 1)");
        zuno::testing::LibraryBuilder builder(sql);
        // Both files last 40 s, which leaves 10 s of sound after the test's seek to 30 s. A much
        // shorter tone could end before the shutdown saves.
        for (int i = 0; i < 2; ++i) {
            const auto id = builder.add(zuno::testing::TrackSpec("tone"));
            const auto file = music() / ("tone" + std::to_string(id) + ".flac");
            const auto command = "sox -n -r 22050 -c 1 -b 16 '" + file.string() +
                                 "' synth 40 sine 440 gain -12 2>/dev/null";
            // The shell returns 0 only if sox ran and wrote the file, so a machine without sox
            // fails here rather than later in a playback wait.
            EXPECT_EQ(std::system(command.c_str()), 0);
            // The builder's row is pointed at the generated file, and 40000 ms matches the 40 s
            // given to `synth`.
            sql.exec("UPDATE tracks SET path = " + zuno::testing::sql_quote(file.string()) +
                     ", duration_ms = 40000 WHERE id = " + std::to_string(id));
            tracks_.push_back(id);
        }
        store::close_store_pools(opened->store);
    }

    std::filesystem::path music() const { return folder_.path() / "music"; }
    std::filesystem::path db_path() const { return folder_.path() / "library.db"; }

    // One start of the services stage on a fresh store over the same file.
    std::shared_ptr<ipc::AppState> start(ipc::HeadlessHost& host) {
        auto opened = store::open_store(db_path());
        EXPECT_TRUE(opened.has_value());
        app::ServicesInput in;
        in.app = host.app();
        // A plain pointer into the host, so the host has to outlive the state. The test declares
        // `host` before `state` in both runs for that reason.
        in.runtime = &host.runtime();
        // The stage gets its engine through this callback. A failed start is handed back as the
        // error, not thrown, so it reaches the stage's own handling.
        in.engine_starters.start_engine = [](app::EngineStartRequest request)
            -> std::expected<std::shared_ptr<zuno::audio::EngineHandle>, zuno::audio::AudioError> {
            auto started = zuno::audio::start_system_engine(
                zuno::audio::output::make_pulse_host(), std::move(request.sink),
                zuno::audio::SystemEngineOptions{std::nullopt, 0, 0, false});
            if (!started) {
                return std::unexpected(std::move(started.error()));
            }
            return std::shared_ptr<zuno::audio::EngineHandle>(std::move(*started));
        };
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = folder_.path();
        in.folders = folders;
        in.store = std::make_shared<const store::Store>(opened->store);
        in.settings = std::make_shared<SettingsService>(opened->store, domain::Settings{});
        in.safe_mode = std::make_shared<std::atomic<bool>>(false);
        in.crash_notice = std::make_shared<ipc::CrashNotice>();
        in.themes = std::make_shared<theme::ThemeStore>(in.folders);
        in.user_css = std::make_shared<usercss::UserCssState>(in.folders, in.safe_mode);
        // Reports success without creating anything, so the stage runs with no window.
        in.create_window =
            [](const app::MainWindowOptions&) -> std::expected<void, app::StartupError> {
            return {};
        };
        auto state = app::bootstrap_services_stage(std::move(in));
        EXPECT_TRUE(state.has_value());
        // The expectation above records a failure but does not stop the function, so a failed
        // stage yields null and callers must check before using the state.
        return state ? *state : nullptr;
    }

    // The shutdown sequence with the works the program gives it.
    static void shut_down(ipc::AppState& state) {
        // Each work captures `state` by reference, so the state must stay alive until the sequence
        // has finished with them.
        app::ShutdownWorks works;
        works.stop_timers = [&] { timers::stop_timers(*state.timers); };
        works.session = [&] { flush_session_on_exit(*state.session_saver); };
        works.volume = [&] {
            update::stop_update_service(*state.updates);
            volume::flush_volume_on_exit(*state.volume_saver);
        };
        // Without a library sync there is nothing to cancel, and the step stays unset instead of
        // dereferencing null.
        if (state.library_sync) {
            works.syncer = [&] { librarysync::cancel_library_sync(*state.library_sync); };
        }
        works.engine = [&] { app::shutdown_engine_handle(*state.engine); };
        works.database = [&] { store::close_store_pools(*state.store); };
        app::shutdown_steps(*state.shutdown_started, std::move(works));
    }

    // Polls every 10 ms. The condition is tested before the deadline, so one that already holds
    // succeeds at once, and one that comes true during the last sleep still counts.
    static bool wait_for(const std::function<bool()>& done, milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(10));
        }
        return true;
    }

    zuno::testing::TempFolder folder_;
    std::vector<std::int64_t> tracks_;
};

TEST_F(SessionRestart, TheSecondStartResumesPausedWhereTheFirstStopped) {
    // Declared outside the block because it has to survive the first run's host and state.
    std::vector<domain::EntryId> entries;
    {
        ipc::HeadlessHost host;
        auto state = start(host);
        ASSERT_NE(state, nullptr);
        const auto links = playback::playback_links(*state);
        ASSERT_TRUE(playback::queue_steps::play_queue_from(host.app(), links, tracks_, 0, {}));
        const auto& engine = *state->engine;
        // The seek is sent only once the first track is really playing, so it applies to that
        // track.
        ASSERT_TRUE(wait_for(
            [&] {
                const auto s = zuno::audio::engine_state_snapshot(engine);
                return s.status == domain::PlaybackStatus::Playing && s.track_id == tracks_[0];
            },
            std::chrono::seconds(10)));
        zuno::audio::send_engine_command(engine, zuno::audio::engine_commands::Seek{30'000});
        // Commands are sent without waiting for their effect. Shutting down before the engine
        // reports 30,000 could save a position from before the seek.
        ASSERT_TRUE(wait_for(
            [&] { return zuno::audio::engine_state_snapshot(engine).position_ms >= 30'000; },
            std::chrono::seconds(10)));
        {
            const std::lock_guard lock(state->queue->mutex);
            for (const auto& entry : state->queue->model.entries) {
                entries.push_back(entry.entry_id);
            }
        }
        // Installed after playback and just before the shutdown, so the records searched below are
        // those of the shutdown.
        zuno::testing::ScopedRecordingSink sink;
        shut_down(*state);
        bool session_done = false;
        for (const auto& record : sink->records()) {
            session_done =
                session_done || (record.message == "shutdown step done" &&
                                 std::get<std::string>(record.fields.at(0).value) == "session");
        }
        EXPECT_TRUE(session_done);
        host.runtime().shutdown(std::chrono::seconds(5));
    }
    ipc::HeadlessHost host;
    auto state = start(host);
    ASSERT_NE(state, nullptr);
    {
        // The queue is checked without polling: it must be in place when `start` returns. The
        // engine's track and position are polled for further down.
        const std::lock_guard lock(state->queue->mutex);
        std::vector<domain::EntryId> restored;
        for (const auto& entry : state->queue->model.entries) {
            restored.push_back(entry.entry_id);
        }
        EXPECT_EQ(restored, entries) << "the same entries";
        EXPECT_EQ(state->queue->model.current, 0u);
    }
    const auto& engine = *state->engine;
    EXPECT_TRUE(wait_for(
        [&] {
            const auto s = zuno::audio::engine_state_snapshot(engine);
            return s.track_id == tracks_[0] && s.position_ms >= 30'000;
        },
        std::chrono::seconds(10)));
    // One snapshot serves the three checks, so status and position belong to the same moment.
    const auto s = zuno::audio::engine_state_snapshot(engine);
    EXPECT_EQ(s.status, domain::PlaybackStatus::Paused);
    EXPECT_GE(s.position_ms, 30'000u);
    // The first run kept playing between the seek and its save, so the restored position may lie a
    // little past 30,000. A value such as 30,400 passes, while a start from 0 never gets beyond
    // the wait above.
    EXPECT_LT(s.position_ms, 33'000u);
    shut_down(*state);
}

}  // namespace
}  // namespace zuno::core::session
