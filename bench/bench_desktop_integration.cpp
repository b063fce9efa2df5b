// The desktop's outward settings on an X display of the benchmark's own: registering five
// system-wide shortcuts through keybinder, a shortcut pressed with xdotool until its engine
// command arrives, the track notification from the end of its wait until a notification server
// on the session bus has the Notify call (on the 100,000-track library), and the
// launch-at-login step with nothing to change. Each over 300 rounds as p50, p95 and p99 beside
// the load average.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <atomic>
#include <mutex>

#include "covers/picture_fixtures.hpp"
#include "desktop/recording_notification_server.hpp"
#include "helpers/manual_clock.hpp"
#include "integration/notifications/libnotify/libnotify_notifications.hpp"
#include "integration/shortcuts/keybinder/keybinder_shortcuts.hpp"
#include "library_copy.hpp"
#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/integration/autostart/autostart_entry.hpp"
#include "zuno/core/integration/autostart/launch_at_login.hpp"
#include "zuno/core/integration/notifications/track_notifications.hpp"
#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/own_x_display.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace {

namespace core = zuno::core;
namespace shortcuts = zuno::core::integration::shortcuts;
namespace notifications = zuno::core::integration::notifications;
using namespace std::chrono_literals;
constexpr int kRounds = 300;

zuno::testing::OwnXDisplay& display() {
    static zuno::testing::OwnXDisplay x;
    static const std::string failed = x.start("1280x800x24");
    (void)failed;
    return x;
}

struct ShortcutRig {
    core::ipc::HeadlessHost host;
    zuno::testing::TestEngineLink engine;
    std::shared_ptr<shortcuts::ShortcutFacility> facility = shortcuts::make_keybinder_shortcuts();
    std::atomic<int> presses{0};

    ShortcutRig() {
        auto state = std::make_shared<core::ipc::AppState>();
        state->engine = engine.handle;
        host.app().states().manage(state);
        auto services = std::make_shared<shortcuts::ShortcutServices>();
        services->facility = facility;
        services->env = [](std::string_view) { return std::optional<std::string>(); };
        services->spawn_detached = [this](std::function<void()> task) {
            task();
            ++presses;
        };
        host.app().states().manage(services);
    }
};

// The rig on the benchmark's display, or null with the row skipped when keybinder has none.
std::unique_ptr<ShortcutRig> shortcut_rig(benchmark::State& state) {
    display();
    auto rig = std::make_unique<ShortcutRig>();
    if (!rig->facility) {
        state.SkipWithError("no X display");
        return nullptr;
    }
    return rig;
}

const std::map<std::string, std::string> kFive = {
    {"library.like_current", "Ctrl+Alt+L"}, {"playback.next", "Ctrl+Alt+N"},
    {"playback.previous", "Ctrl+Alt+B"},    {"playback.toggle", "Ctrl+Alt+P"},
    {"window.toggle", "Ctrl+Alt+W"},
};

void BM_RegisterFiveShortcuts(benchmark::State& state) {
    const auto rig = shortcut_rig(state);
    if (!rig) {
        return;
    }
    zuno::domain::GeneralSettings general;
    general.global_shortcuts = kFive;
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            times.time([&] { shortcuts::register_global_shortcuts(rig->host.app(), general); });
        }
    }
    times.report(state);
}
BENCHMARK(BM_RegisterFiveShortcuts)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the start of `xdotool key` to the engine command of the press: the tool's own start is
// part of it, so the figure is an upper bound of what the program adds.
void BM_ShortcutPressToEngine(benchmark::State& state) {
    const auto rig = shortcut_rig(state);
    if (!rig) {
        return;
    }
    zuno::domain::GeneralSettings general;
    general.global_shortcuts = {{"playback.toggle", "Ctrl+Alt+P"}};
    shortcuts::register_global_shortcuts(rig->host.app(), general);
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const int before = rig->presses.load();
            const auto start = std::chrono::steady_clock::now();
            pid_t tool = zuno::testing::spawn_tool({"xdotool", "key", "ctrl+alt+p"});
            zuno::testing::wait_while_gtk_runs([&] { return rig->presses.load() > before; },
                                               std::chrono::seconds(10));
            times.add_ms(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            waitpid(tool, nullptr, 0);
            rig->engine.take();
        }
    }
    times.report(state);
}
BENCHMARK(BM_ShortcutPressToEngine)->Iterations(1)->Unit(benchmark::kMillisecond);

// The notification's path on a copy of the 100,000-track library: the catalogue and the covers
// over it, the test engine link playing the round's track, libnotify, and a recording
// notification server on the session bus. `after` keeps the task instead of waiting; a round
// ends the wait by posting that task to the async pool, as the runtime's timer does, and moves
// the manual clock past the rate limit first.
struct NotificationRig {
    zuno::testing::TempFolder folder{"zuno-bench-notify"};
    zuno::testing::RecordingNotificationServer server;
    zuno::testing::TestEngineLink engine;
    zuno::testing::ManualClock clock;
    zuno::store::Store store;
    core::ipc::HeadlessHost host;
    std::shared_ptr<zuno::core::playback::TrackNotificationSurface> surface;
    std::vector<std::int64_t> tracks;  // 300, spread over the library
    std::mutex mutex;
    std::function<void()> waiting;             // the task whose wait has not ended
    zuno::testing::ReceivedNotification last;  // what the server had in the last round

    // With `with_cover`, every picked track has one stored cover whose thumbnail exists (as
    // after the first play); without, the picked tracks have none.
    explicit NotificationRig(bool with_cover) {
        const auto path = folder.path() / "library.db";
        std::filesystem::copy_file(zuno::testing::track_library_path(), path);
        store = zuno::bench::open_bench_store(path);
        auto state = std::make_shared<core::ipc::AppState>();
        auto folders = std::make_shared<core::ipc::AppFolders>();
        folders->local = folder.path() / "local";
        folders->covers = folders->local / "covers";
        state->folders = folders;
        state->store = std::make_shared<const zuno::store::Store>(store);
        state->catalog = core::catalog::make_catalog_store(store);
        state->covers = std::make_shared<core::covers::Covers>(folders);
        state->engine = engine.handle;
        zuno::domain::Settings settings;
        settings.general.notify_on_track_change = true;
        state->settings = std::make_shared<core::SettingsService>(zuno::store::Store{}, settings);
        host.app().states().manage(state);

        std::string cover = "NULL";
        if (with_cover) {
            const core::covers::testing::PictureMaker pictures;
            auto stored =
                state->covers->store_cover_art(pictures.make("cover.jpg", "testsrc2=s=1200x1200"),
                                               zuno::domain::CoverSource::Embedded);
            if (!stored) {
                throw std::runtime_error(stored.error().message());
            }
            cover = zuno::testing::sql_quote(stored->hash);
        }
        zuno::testing::SqlFile sql(path);
        sql.exec("UPDATE tracks SET cover_hash = " + cover + " WHERE id % 333 = 0");
        for (const auto& row : sql.rows("SELECT id FROM tracks WHERE id % 333 = 0 ORDER BY id")) {
            tracks.push_back(std::stoll(row));
        }

        notifications::NotificationServices services;
        services.facility = notifications::make_libnotify_notifications();
        services.clock = &clock;
        services.after = [this](std::chrono::milliseconds, std::function<void()> task) {
            const std::lock_guard lock(mutex);
            waiting = std::move(task);
        };
        core::runtime::AsyncRuntime* runtime = &host.runtime();
        services.spawn_blocking = [runtime](std::function<void()> work) {
            return runtime->blocking().post(std::move(work));
        };
        surface = notifications::make_track_notifications(host.app(), std::move(services));
        clock.set(100'000ms);
    }
    ~NotificationRig() {
        host.runtime().shutdown(std::chrono::seconds(5));
        zuno::store::close_store_pools(store);
    }

    // One track start; the time from the end of its wait to the server's Notify, or nothing
    // when no notification arrived within 10 s.
    std::optional<double> round(std::int64_t track) {
        zuno::audio::EngineState playing;
        playing.track_id = track;
        playing.status = zuno::domain::PlaybackStatus::Playing;
        engine.publish(playing);
        clock.advance(5000ms);  // clear of the last one's rate limit
        surface->notify_track(track);
        std::function<void()> task;
        {
            const std::lock_guard lock(mutex);
            task = std::exchange(waiting, nullptr);
        }
        const auto end_of_wait = std::chrono::steady_clock::now();
        if (!task || !host.runtime().post(std::move(task)) || !server.wait_for_received(1, 10s)) {
            return std::nullopt;
        }
        last = server.take().front();
        return std::chrono::duration<double, std::milli>(last.at - end_of_wait).count();
    }
};

void BM_NotificationAfterWait(benchmark::State& state) {
    std::optional<NotificationRig> rig;
    try {
        rig.emplace(state.range(0) != 0);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    if (!rig->server.ready()) {
        state.SkipWithError("no session bus, or another notification server holds the name");
        return;
    }
    if (rig->tracks.empty()) {
        state.SkipWithError("the library has no tracks to pick");
        return;
    }
    // Untimed: the first call sets up libnotify's proxy and the cover's thumbnail.
    if (!rig->round(rig->tracks.back())) {
        state.SkipWithError("no notification reached the server");
        return;
    }
    if (rig->last.hints.contains("image-path") != (state.range(0) != 0)) {
        state.SkipWithError("the notification's icon is not what the row measures");
        return;
    }
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const auto ms =
                rig->round(rig->tracks[static_cast<std::size_t>(i) % rig->tracks.size()]);
            if (!ms) {
                state.SkipWithError("a notification did not reach the server");
                return;
            }
            times.add_ms(*ms);
        }
    }
    times.report(state);
}
BENCHMARK(BM_NotificationAfterWait)
    ->ArgName("cover")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LaunchAtLoginUnchanged(benchmark::State& state) {
    zuno::testing::TempFolder config{"zuno-bench-autostart"};
    core::ipc::HeadlessHost host;
    host.app().states().manage(std::make_shared<core::integration::autostart::AutostartEntry>(
        config.path() / "autostart" / "zuno.desktop", "/usr/bin/zuno-player"));
    core::integration::autostart::apply_launch_at_login(host.app(), true);
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            times.time(
                [&] { core::integration::autostart::apply_launch_at_login(host.app(), true); });
        }
    }
    times.report(state);
}
BENCHMARK(BM_LaunchAtLoginUnchanged)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
