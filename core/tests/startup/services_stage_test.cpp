// The services stage with a stand-in engine thread: its stage lines, what reaches the engine at
// start, the finished application state, and the stop of the audio threads when the window
// cannot be made.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "app/bootstrap/services_stage.hpp"
#include "helpers/temp_folder.hpp"
#include "librarysync/sync_waiting.hpp"
#include "zuno/core/app/engine_shutdown.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/enrich/enrich_host.hpp"
#include "zuno/core/enrich/enrich_worker.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/core/timers/timers.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/settings_rows.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_failures.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::app {
namespace {

using zuno::audio::AudioError;
using zuno::audio::EngineCommand;
using zuno::audio::EngineHandle;

// An engine thread that keeps every command until Shutdown.
struct StandInEngine {
    // Taken by the engine thread for each write to the two fields below.
    std::mutex mutex;
    // An index tells which kind of command arrived, not what it carried, so comparisons against
    // this list prove kind and order but say nothing about values.
    std::vector<std::size_t> received;  // variant indexes, in order
    bool shut_down = false;

    std::shared_ptr<EngineHandle> start() {
        auto [tx, rx] = zuno::audio::make_channel<EngineCommand>();
        auto engine = std::make_shared<EngineHandle>();
        engine->commands = std::move(tx);
        engine->shared = std::make_shared<zuno::audio::EngineShared>();
        // The thread captures this object by plain pointer, so the object must outlive it. The
        // loop ends on Shutdown or when recv yields nothing. Tests whose start succeeds therefore
        // shut the engine handle down before the fixture goes away.
        auto worker = zuno::audio::spawn_audio_thread("zuno-engine", [rx, this] {
            while (auto command = rx.recv()) {
                std::lock_guard lock(mutex);
                received.push_back(command->index());
                if (std::holds_alternative<zuno::audio::engine_commands::Shutdown>(*command)) {
                    shut_down = true;
                    return;
                }
            }
        });
        // The thread moves into the handle, so code that is given just the handle can also end the
        // thread.
        engine->engine_thread.emplace(std::move(*worker));
        return engine;
    }
};

class ServicesStage : public ::testing::Test {
  protected:
    ServicesStage() {
        auto opened = store::open_store(folder / "library.db");
        EXPECT_TRUE(opened.has_value());
        db = std::make_shared<const store::Store>(opened->store);
        // The volume is in the store before a test calls the stage, which is why the engine
        // receives a SetVolume command at start. It is stored as text with four decimals, the same
        // form the volume saver test later waits for.
        const store::SettingsUpsert volume{"volume", "0.3000"};
        EXPECT_TRUE(store::write_settings_row(*db, std::span(&volume, 1), {}).has_value());
    }
    // The body of a destructor runs before the members are destroyed, so the pools are closed
    // while the folder holding library.db still exists.
    ~ServicesStage() override { store::close_store_pools(*db); }

    // Builds a complete input for a normal start, with no runtime set. Tests that need background
    // tasks set the runtime themselves, and others replace single fields, before moving the input
    // into the stage.
    ServicesInput input(CreateMainWindow window) {
        ServicesInput in;
        in.app = host.app();
        in.engine_starters.start_engine =
            [this](EngineStartRequest) -> std::expected<std::shared_ptr<EngineHandle>, AudioError> {
            return engine.start();
        };
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = folder.path();
        in.folders = folders;
        in.store = db;
        domain::Settings settings;
        settings.general.native_title_bar = true;
        in.settings = std::make_shared<SettingsService>(*db, settings);
        // One flag object is shared by the input and the stylesheet state below, so a change
        // through either is seen by both. Tests that change it must store into this object, since
        // putting a new pointer in the input would leave the stylesheet state with the old one.
        in.safe_mode = std::make_shared<std::atomic<bool>>(false);
        in.crash_notice = std::make_shared<ipc::CrashNotice>();
        in.themes = std::make_shared<theme::ThemeStore>(in.folders);
        in.user_css = std::make_shared<usercss::UserCssState>(in.folders, in.safe_mode);
        in.create_window = std::move(window);
        return in;
    }
    // The shutdown's work on the tasks the stage started on its runtime: the timers stopped and
    // the volume and the session written, each task then ending by itself.
    static void stop_playback_tasks(const ipc::AppState& app) {
        timers::stop_timers(*app.timers);
        volume::flush_volume_on_exit(*app.volume_saver);
        session::flush_session_on_exit(*app.session_saver);
        update::stop_update_service(*app.updates);
        // The enrichment worker has its own threads, told to end by the exit.
        if (app.enrich) {
            enrich::stop_enrich_worker(*app.enrich);
            // Being told to stop does not mean the threads have ended, so this waits up to 10
            // seconds and reports a failure if they are still running.
            EXPECT_TRUE(enrich::wait_enrich_worker_ended(*app.enrich, std::chrono::seconds(10)));
        }
        // The lyrics index task has no stop in the program; the tests end it.
        if (app.lyrics_index) {
            // The flag is set before the wake-up so that the woken task finds it true. In the
            // other order the task could wake, still read false and go back to waiting.
            app.lyrics_index->stop().store(true);
            app.lyrics_index->wake().notify_one();
        }
    }
    static std::vector<std::string> stage_lines(const testing::ScopedRecordingSink& sink) {
        std::vector<std::string> out;
        for (const auto& record : sink->records()) {
            if (record.message == "bootstrap stage done" ||
                record.message == "bootstrap stage failed") {
                // The shared prefix "bootstrap stage " is 16 characters long, so cutting it leaves
                // "done" or "failed". With the stage name from the first field, a record becomes
                // for example "done audio_engine".
                out.push_back(record.message.substr(16) + " " +
                              std::get<std::string>(record.fields[0].value));
            }
        }
        return out;
    }

    // Declared first and so destroyed last: the host, the store pointer and the engine that follow
    // are gone before the folder object is.
    testing::TempFolder folder;
    ipc::HeadlessHost host;
    std::shared_ptr<const store::Store> db;
    StandInEngine engine;
};

TEST_F(ServicesStage, StartsTheEngineHandsItTheSettingsAndVolumeThenMakesTheWindow) {
    testing::ScopedRecordingSink sink;
    // Stays empty if the stage does not ask for a window, which separates a missing request from
    // one with default options.
    std::optional<MainWindowOptions> window_options;
    auto state = bootstrap_services_stage(
        input([&](const MainWindowOptions& options) -> std::expected<void, StartupError> {
            window_options = options;
            return {};
        }));
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(stage_lines(sink),
              (std::vector<std::string>{"done audio_engine", "done services", "done window"}));
    ASSERT_TRUE(window_options.has_value());
    EXPECT_TRUE(window_options->native_title_bar) << "the window follows the loaded setting";

    const auto& app = **state;
    ASSERT_NE(app.engine, nullptr);
    EXPECT_NE(app.engine_events, nullptr);
    ASSERT_NE(app.volume_saver, nullptr);
    EXPECT_NE(app.settings, nullptr);
    ASSERT_NE(app.catalog, nullptr);
    EXPECT_NE(app.catalog->sync, nullptr);
    EXPECT_NE(app.catalog->smart_shuffle, nullptr);
    ASSERT_NE(app.external_files, nullptr);
    EXPECT_FALSE(external::find_opened_file(*app.external_files, -1)) << "made empty";
    // The checks inside the loop run just for a matching record. Without this flag, a log with no
    // "bootstrap complete" record would pass unnoticed.
    bool reported = false;
    for (const auto& record : sink->records()) {
        if (record.message == "bootstrap complete") {
            reported = true;
            EXPECT_EQ(record.fields[1].name, "has_audio_output");
            EXPECT_EQ(std::get<bool>(record.fields[1].value), true);
        }
    }
    EXPECT_TRUE(reported);

    // The shutdown comes before the comparison because its own command is the last entry expected
    // in the list.
    shutdown_engine_handle(*app.engine);
    using zuno::audio::EngineCommand;
    // Turns a default-made command into the variant and takes its index. The expected list thus
    // follows the variant if its alternatives are reordered, and the values inside the commands
    // play no part.
    auto index = [](auto command) { return EngineCommand(command).index(); };
    namespace c = zuno::audio::engine_commands;
    EXPECT_EQ(
        engine.received,
        (std::vector<std::size_t>{
            // playback group, with the repeat mode as gapless is on by default
            index(c::SetCrossfade{}), index(c::SetGapless{}), index(c::SetPauseFade{}),
            index(c::SetRepeat{}),
            // audio group
            index(c::SetOutputDevice{}), index(c::SetOutputOptions{}),
            index(c::SetResamplerQuality{}), index(c::SetReplayGain{}), index(c::SetEqualizer{}),
            // the saved volume, then the shutdown
            index(c::SetVolume{}), index(c::Shutdown{})}));
}

// After the restore the stage starts the volume saver task and the timers task on the runtime,
// and keeps the timers and the enrichment host in the state.
TEST_F(ServicesStage, TheBackgroundTasksOfPlaybackRunAfterTheRestore) {
    auto in =
        input([](const MainWindowOptions&) -> std::expected<void, StartupError> { return {}; });
    // The stage gets the host's own runtime, so the tasks it starts really run during this test.
    in.runtime = &host.runtime();
    auto state = bootstrap_services_stage(std::move(in));
    ASSERT_TRUE(state.has_value());
    const auto& app = **state;
    ASSERT_NE(app.timers, nullptr);
    ASSERT_NE(app.enrich_host, nullptr);
    EXPECT_FALSE(app.enrich_host->is_playing()) << "the stand-in engine publishes no playback";

    app.volume_saver->record_change(0.8);  // written by the task after its quiet sleep
    std::optional<std::string> stored;
    // Polls for up to 300 times 10 ms, about 3 seconds. The first reads may still give "0.3000"
    // from the fixture, so the loop looks for the new text and not merely for a row.
    for (int i = 0; i < 300 && stored != "0.8000"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stored = *store::read_settings_row(*db, "volume");
    }
    EXPECT_EQ(stored, "0.8000");

    // The exit flushes come after the poll on purpose. Flushing the volume earlier could write the
    // row itself and hide a saver task that did not run.
    timers::stop_timers(*app.timers);
    ASSERT_NE(app.session_saver, nullptr);
    session::flush_session_on_exit(*app.session_saver);
    volume::flush_volume_on_exit(*app.volume_saver);
    shutdown_engine_handle(*app.engine);
    ASSERT_NE(app.updates, nullptr) << "the updater is built, without a key in this build";
    EXPECT_FALSE(app.updates->client().has_value());
    update::stop_update_service(*app.updates);
}

TEST_F(ServicesStage, TheSavedLayoutIsRegisteredBeforeTheWindowIsMade) {
    ipc::AppFolders folders;
    folders.config = folder.path();
    // The file has to exist before the stage runs, because the test expects its contents to be
    // registered by the time the window is requested.
    testing::write_file(folder / "window-layout.json",
                        R"({"full":{"placement":{"x":-5,"y":7,"width":1280,"height":800},)"
                        R"("maximized":true},"last_mini":"miniSquare"})");
    std::optional<layout::FullGeometry> seen;
    auto in = input([&](const MainWindowOptions&) -> std::expected<void, StartupError> {
        // What the window request is given: the registered state's full-window geometry.
        if (auto state = host.app().states().find<layout::LayoutState>()) {
            seen = state->full();
        }
        return {};
    });
    in.folders = std::make_shared<const ipc::AppFolders>(folders);
    auto state = bootstrap_services_stage(std::move(in));
    ASSERT_TRUE(state.has_value());
    // An empty value compares unequal to any geometry, so this also fails when no layout state was
    // registered at the time of the callback.
    EXPECT_EQ(seen, (layout::FullGeometry{{-5, 7, 1280, 800}, true}));
    auto registered = host.app().states().find<layout::LayoutState>();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->dto().last_mini, layout::LayoutMode::MiniSquare);
    EXPECT_EQ(registered->dto().mode, layout::LayoutMode::Full) << "every start is in full";
    shutdown_engine_handle(*(*state)->engine);
}

TEST_F(ServicesStage, AWindowThatCannotBeMadeStopsTheEngineAndClosesTheStore) {
    testing::ScopedRecordingSink sink;
    auto state = bootstrap_services_stage(
        input([](const MainWindowOptions&) -> std::expected<void, StartupError> {
            return std::unexpected(StartupError::window());
        }));
    ASSERT_FALSE(state.has_value());
    EXPECT_EQ(state.error().kind(), StartupErrorKind::Window);
    EXPECT_EQ(stage_lines(sink),
              (std::vector<std::string>{"done audio_engine", "done services", "failed window"}));
    EXPECT_FALSE(sink->has_message("bootstrap complete"));
    // The test sends no shutdown of its own, as a failed start hands back no state to reach the
    // engine through. A true flag therefore means the stage stopped the engine itself. The lock
    // pairs with the one the engine thread takes when it sets the flag.
    std::lock_guard lock(engine.mutex);
    EXPECT_TRUE(engine.shut_down) << "the engine thread is stopped before the dialog";
}

// The window gets the start-up theme and the first snapshot; the state holds the theme store and
// the stylesheet state with the run's one safe-mode flag.
TEST_F(ServicesStage, TheWindowOpensInTheResolvedThemeAndTheStateHoldsBothRecords) {
    std::optional<MainWindowOptions> window_options;
    auto in = input([&](const MainWindowOptions& options) -> std::expected<void, StartupError> {
        window_options = options;
        return {};
    });
    // Copied before the input is moved away. The later comparisons are between pointers, so they
    // prove that the state holds this very flag and not another one with an equal value.
    const auto safe_mode = in.safe_mode;
    auto state = bootstrap_services_stage(std::move(in));
    ASSERT_TRUE(state.has_value());
    ASSERT_TRUE(window_options && window_options->theme);
    EXPECT_EQ(window_options->theme->id, "rirev") << "no themes folder: the embedded default";
    EXPECT_EQ(window_options->user_css,
              (usercss::UserCssSnapshot{true, false, std::nullopt, std::nullopt}));
    ASSERT_NE((*state)->themes, nullptr);
    ASSERT_NE((*state)->user_css, nullptr);
    EXPECT_EQ((*state)->user_css->safe_mode, safe_mode);
    EXPECT_EQ((*state)->safe_mode, safe_mode);
    shutdown_engine_handle(*(*state)->engine);
}

// The stylesheet folder watcher starts after the window, in safe mode too; one that cannot
// watch is a warning and the start goes on without it.
TEST_F(ServicesStage, TheStylesheetWatcherStartsAfterTheWindowOrIsOnlyWarnedAbout) {
    struct Case {
        const char* reason;
        bool safe_mode;
        // The rows show that 0 does not prevent watching, while 1 is too low for the folders made
        // below.
        std::size_t watch_limit;
        bool watching;
    };
    const Case cases[] = {
        {"a normal start", false, 0, true},
        {"safe mode watches too", true, 0, true},
        {"the per-user watch limit", false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::create_directories(folder / "css/themes");
        testing::ScopedRecordingSink sink;
        bool watcher_before_window = false;
        // The callback captures this pointer by reference while it is still null. It is filled
        // from the finished input before the stage runs, so the callback can use it without a
        // check.
        std::shared_ptr<usercss::UserCssState> user_css;
        auto in = input([&](const MainWindowOptions&) -> std::expected<void, StartupError> {
            std::lock_guard lock(user_css->watcher_lock);
            watcher_before_window = user_css->watcher != nullptr;
            return {};
        });
        user_css = in.user_css;
        in.safe_mode->store(c.safe_mode);
        in.user_css_watch.watch_limit = c.watch_limit;
        auto state = bootstrap_services_stage(std::move(in));
        ASSERT_TRUE(state.has_value());
        EXPECT_FALSE(watcher_before_window);
        {
            std::lock_guard lock(user_css->watcher_lock);
            EXPECT_EQ(user_css->watcher != nullptr, c.watching);
            // Each pass uses the same folder, so the watcher is ended here before the next pass
            // begins. The watcher belongs to the stylesheet state, and its lock is held for the
            // read as well as the reset.
            user_css->watcher.reset();
        }
        std::vector<std::string> warnings;
        for (const auto& record : sink->records()) {
            if (record.message ==
                "The user CSS folder is not watched; edits outside Zuno need a reload") {
                ASSERT_EQ(record.fields.size(), 1u);
                EXPECT_EQ(record.fields[0].name, "error");
                warnings.push_back(std::get<std::string>(record.fields[0].value));
            }
        }
        // Checks both directions: a start that cannot watch gives exactly one warning, and a start
        // that can watch gives none.
        EXPECT_EQ(warnings.size(), c.watching ? 0u : 1u);
        shutdown_engine_handle(*(*state)->engine);
    }
}

TEST_F(ServicesStage, AnEmbeddedThemeThatDoesNotReadEndsStartUpBeforeTheWindow) {
    bool window_made = false;
    auto in = input([&](const MainWindowOptions&) -> std::expected<void, StartupError> {
        window_made = true;
        return {};
    });
    // The bracket is left open, so the text cannot be read as a theme. The fixture has no themes
    // folder, which leaves this embedded text as the one the start-up falls back on.
    in.embedded_theme_text = "not = [a theme";
    auto state = bootstrap_services_stage(std::move(in));
    ASSERT_FALSE(state.has_value());
    EXPECT_EQ(state.error().kind(), StartupErrorKind::EmbeddedTheme);
    EXPECT_FALSE(window_made);
    std::lock_guard lock(engine.mutex);
    // The flag can turn true just in a running engine thread, so this shows that the engine had
    // already been started when the theme failed and that the stage stopped it on the way out.
    EXPECT_TRUE(engine.shut_down);
}

}  // namespace
}  // namespace zuno::core::app

namespace zuno::core::app {
namespace {

// The library sync context the stage keeps: the stored library group applied, and one cover
// cache trim started, which takes a loose 60 MiB file out of a cache limited to 50 MiB.
TEST_F(ServicesStage, KeepsTheLibrarySyncContextWithTheLibrarySettingsApplied) {
    testing::ScopedRecordingSink sink;
    // Local objects are destroyed in reverse order. Declared after the sink, the runtime goes
    // first, so the sink is still there for tasks that log late.
    runtime::AsyncRuntime runtime(runtime::RuntimeOptions{2, {}});
    auto in =
        input([](const MainWindowOptions&) -> std::expected<void, StartupError> { return {}; });
    // The folders are changed in a copy. The theme store and the stylesheet state were already
    // built by input() from the first object and are not affected by the new cover paths.
    auto folders = std::make_shared<ipc::AppFolders>(*in.folders);
    folders->local = folder.path() / "local";
    folders->covers = folders->local / "covers";
    std::filesystem::create_directories(folders->covers);
    const auto loose = folders->covers / "loose.bin";
    // resize_file needs an existing file, so an empty one is created and closed first. Its new
    // size is 60 times 1,048,576, or 62,914,560 bytes, which is above the limit of 52,428,800.
    std::ofstream(loose).close();
    std::filesystem::resize_file(loose, 60u * 1'048'576u);  // sparse: costs no disk
    in.folders = folders;
    in.runtime = &runtime;
    domain::Settings settings;
    settings.library.cover_cache_mb = 50;
    settings.library.artist_separators = {" & ", ","};
    settings.library.ledger_snapshots_keep = 7;
    // Replaces the service that input() made, so the stage reads the library values above instead
    // of the fixture's settings.
    in.settings = std::make_shared<SettingsService>(*db, settings);

    auto state = bootstrap_services_stage(std::move(in));
    ASSERT_TRUE(state.has_value());
    const auto& sync = (*state)->library_sync;
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->cover_cache_limit_bytes->load(), 52'428'800u);
    EXPECT_EQ(sync->artist_separators->snapshot(), (std::vector<std::string>{" & ", ","}));
    EXPECT_EQ(sync->ledger_snapshots_keep->load(), 7u);
    EXPECT_EQ(sync->store, (*state)->catalog->sync) << "the catalogue's one SyncStore";
    EXPECT_EQ(sync->runtime, &runtime);
    EXPECT_NE(sync->events, nullptr);
    EXPECT_NE(sync->reader_parts, nullptr);

    // One deadline serves both waits. Time spent waiting for the trim is taken from the wait for
    // the index task, and the two together last about 10 seconds at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::exists(loose) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(std::filesystem::exists(loose)) << "the start-up trim ran";
    // The lyrics index handle is kept, and its task waits out its start delay.
    ASSERT_NE((*state)->lyrics_index, nullptr);
    EXPECT_TRUE((*state)->lyrics_index->may_hold_rows().load());
    // The task counts as started once it is seen waiting on its wake-up signal. A non-null handle
    // alone would not show that.
    while ((*state)->lyrics_index->wake().waiting() == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ((*state)->lyrics_index->wake().waiting(), 1u) << "the index task started";
    // The enrichment worker runs on its two threads, outside the runtime's pools: the runtime's
    // stop does not wait for it, before or after its own stop.
    ASSERT_NE((*state)->enrich, nullptr);
    EXPECT_EQ((*state)->enrich->host, (*state)->enrich_host);
    {
        // The count is read under the mutex that belongs to the worker's threads, in a scope of
        // its own so that the lock is released before the worker is told to stop below.
        std::lock_guard lock((*state)->enrich->threads_mutex);
        EXPECT_EQ((*state)->enrich->threads_running, 2);
    }
    // The tasks must be told to end before the runtime shuts down. The lyrics index task, for one,
    // would go on waiting, and the shutdown below could not finish within its 5 seconds.
    stop_playback_tasks(**state);
    EXPECT_TRUE(runtime.shutdown(std::chrono::seconds(5))) << "every task the stage started ends";
    // Counting after the runtime has ended means no task on it can add another record. The exact
    // number matters, as a second trim at start-up would also be wrong.
    std::size_t trims = 0;
    for (const auto& record : sink->records()) {
        trims += record.message == "Trimmed the cover cache" ? 1 : 0;
    }
    EXPECT_EQ(trims, 1u);
    shutdown_engine_handle(*(*state)->engine);
}

}  // namespace
}  // namespace zuno::core::app

namespace zuno::core::app {
namespace {

// Right after the restore the saved library folder is registered as a root and its sync service
// started, in the background: the stage does not wait for it.
TEST_F(ServicesStage, TheSavedLibraryFolderBecomesARunningRootInTheBackground) {
    runtime::AsyncRuntime runtime(runtime::RuntimeOptions{2, {}});
    auto in =
        input([](const MainWindowOptions&) -> std::expected<void, StartupError> { return {}; });
    in.runtime = &runtime;
    const auto music = folder / "Music";
    std::filesystem::create_directories(music);
    domain::Settings settings;
    settings.library.path = music.string();
    in.settings = std::make_shared<SettingsService>(*db, settings);

    auto state = bootstrap_services_stage(std::move(in));
    ASSERT_TRUE(state.has_value());
    const auto& sync = *(*state)->library_sync;
    std::vector<store::RootRow> roots;
    bool running = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!running && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A failed read counts as no roots yet, so the loop tries again until the deadline.
        roots = store::select_library_roots(*db).value_or(std::vector<store::RootRow>{});
        // The lock lasts to the end of one pass and is not held during the sleep, which leaves the
        // background work free to add its entry.
        std::lock_guard lock(sync.root_tasks->mutex);
        // The size is tested first, so roots[0] is not touched while the list is empty. The stored
        // row and the running service are both required, since the row by itself does not show
        // that syncing began.
        running = roots.size() == 1 && sync.root_tasks->by_root.contains(roots[0].id);
    }
    ASSERT_TRUE(running) << "the saved folder is a root with a running service";
    EXPECT_EQ(roots[0].path, music.string());

    // Cancelling empties the task map at once, but the service's thread may take a moment longer.
    // The test therefore waits for the thread by name, for example "zuno-sync-1" for root id 1,
    // before it stops the runtime.
    librarysync::cancel_library_sync(sync);
    EXPECT_TRUE(sync.root_tasks->by_root.empty());
    const auto thread = "zuno-sync-" + std::to_string(roots[0].id);
    EXPECT_TRUE(librarysync::testing::holds_within([&] {
        return librarysync::testing::threads_named(thread) == 0;
    })) << "the cancelled service ends before the runtime it uses";
    stop_playback_tasks(**state);
    shutdown_engine_handle(*(*state)->engine);
    EXPECT_TRUE(runtime.shutdown(std::chrono::seconds(5))) << "every task the stage started ends";
}

}  // namespace
}  // namespace zuno::core::app

namespace zuno::core::app {
namespace {

// The start purges playlists deleted more than a week before it, in the background; a purge
// that fails is logged and start-up goes on.
class ServicesStagePurge : public ServicesStage {
  protected:
    // Adds a playlist already marked as deleted and returns its id, so that entries can be
    // attached to it.
    std::int64_t deleted_playlist(testing::SqlFile& sql, const std::string& name,
                                  std::int64_t deleted_at) {
        sql.exec(
            "INSERT INTO playlists (name, position, created_at, updated_at, deleted_at) "
            "VALUES ('" +
            name + "', 1, 1, 1, " + std::to_string(deleted_at) + ")");
        return sql.last_insert_rowid();
    }
    // The purge runs in the background, so its message may come after the stage has returned. This
    // waits for it instead of looking once.
    static bool logged(const testing::ScopedRecordingSink& sink, std::string_view message) {
        return testing::eventually([&] { return sink->has_message(message); });
    }
    static std::int64_t days_ago(int days) {
        // A day has 86,400,000 ms. The day count is widened to 64 bits before multiplying, because
        // 30 days are 2,592,000,000 ms, more than a 32-bit int can hold.
        return playlists::system_now_ms() - std::int64_t{days} * 86'400'000;
    }
};

TEST_F(ServicesStagePurge, PlaylistsDeletedEightDaysBeforeTheStartGoWithTheirEntries) {
    testing::SqlFile sql(folder / "library.db");
    sql.exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    testing::LibraryBuilder library(sql);
    const auto track = library.add(testing::TrackSpec("kept"));
    // Eight and six days lie on either side of the seven-day limit, so one start must remove the
    // first playlist and keep the second.
    const auto old = deleted_playlist(sql, "old", days_ago(8));
    sql.exec("INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES (" +
             std::to_string(old) + ", " + std::to_string(track) + ", 1, 1)");
    deleted_playlist(sql, "recent", days_ago(6));

    testing::ScopedRecordingSink sink;
    runtime::AsyncRuntime runtime(runtime::RuntimeOptions{2, {}});
    auto in =
        input([](const MainWindowOptions&) -> std::expected<void, StartupError> { return {}; });
    in.runtime = &runtime;
    auto state = bootstrap_services_stage(std::move(in));
    ASSERT_TRUE(state.has_value());
    // The message also serves as the signal that the purge is done. Querying the tables before it
    // arrives could still find the old rows.
    ASSERT_TRUE(logged(sink, "Removed long-deleted playlists"));
    EXPECT_EQ(sql.rows("SELECT name FROM playlists"), (std::vector<std::string>{"recent"}));
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM playlist_items"), "0");
    // The entry goes with its playlist, but the track it pointed to must stay in the library.
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM tracks"), "1");
    stop_playback_tasks(**state);
    shutdown_engine_handle(*(*state)->engine);
    EXPECT_TRUE(runtime.shutdown(std::chrono::seconds(5)));
}

TEST_F(ServicesStagePurge, AFailingPurgeIsLoggedAndTheProgramStillStarts) {
    testing::SqlFile sql(folder / "library.db");
    deleted_playlist(sql, "old", days_ago(30));
    // Just deletes on the playlists table are made to fail. At 30 days the playlist is well past
    // the limit, so the purge is certain to try one.
    testing::fail_writes(sql, "playlists", "DELETE");

    testing::ScopedRecordingSink sink;
    runtime::AsyncRuntime runtime(runtime::RuntimeOptions{2, {}});
    auto in =
        input([](const MainWindowOptions&) -> std::expected<void, StartupError> { return {}; });
    in.runtime = &runtime;
    auto state = bootstrap_services_stage(std::move(in));
    ASSERT_TRUE(state.has_value()) << "start-up goes on";
    EXPECT_NE((*state)->playlists, nullptr);
    // Waiting here guarantees that the loop below has a matching record to examine. Without it,
    // the loop could find none and check nothing.
    ASSERT_TRUE(logged(sink, "Could not purge deleted playlists"));
    EXPECT_TRUE(sink->has_message("bootstrap complete"));
    for (const auto& record : sink->records()) {
        if (record.message == "Could not purge deleted playlists") {
            EXPECT_EQ(record.level, domain::log::Level::Warn);
            EXPECT_EQ(record.target, "zuno_lib::app::bootstrap");
            ASSERT_EQ(record.fields.size(), 1u);
            EXPECT_EQ(record.fields[0].name, "error");
            EXPECT_EQ(std::get<std::string>(record.fields[0].value),
                      "database operation failed (DB_PLAYLISTS_WRITE_FAILED)");
        }
    }
    // The row is still there after the failed delete, so the playlist is not lost.
    EXPECT_EQ(sql.one("SELECT COUNT(*) FROM playlists"), "1");
    stop_playback_tasks(**state);
    shutdown_engine_handle(*(*state)->engine);
    EXPECT_TRUE(runtime.shutdown(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace zuno::core::app
