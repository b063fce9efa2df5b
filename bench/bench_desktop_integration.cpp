// The desktop's outward settings on an X display of the benchmark's own: registering five
// system-wide shortcuts through keybinder, a shortcut pressed with xdotool until its engine
// command arrives, and the launch-at-login step with nothing to change. Each over 300 rounds
// as p50, p95 and p99 beside the load average.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <atomic>

#include "integration/shortcuts/keybinder/keybinder_shortcuts.hpp"
#include "percentiles.hpp"
#include "zuno/core/integration/autostart/autostart_entry.hpp"
#include "zuno/core/integration/autostart/launch_at_login.hpp"
#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/testing/own_x_display.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace {

namespace core = zuno::core;
namespace shortcuts = zuno::core::integration::shortcuts;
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

const std::map<std::string, std::string> kFive = {
    {"library.like_current", "Ctrl+Alt+L"}, {"playback.next", "Ctrl+Alt+N"},
    {"playback.previous", "Ctrl+Alt+B"},    {"playback.toggle", "Ctrl+Alt+P"},
    {"window.toggle", "Ctrl+Alt+W"},
};

void BM_RegisterFiveShortcuts(benchmark::State& state) {
    display();
    ShortcutRig rig;
    if (!rig.facility) {
        state.SkipWithError("no X display");
        return;
    }
    zuno::domain::GeneralSettings general;
    general.global_shortcuts = kFive;
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            times.time([&] { shortcuts::register_global_shortcuts(rig.host.app(), general); });
        }
    }
    times.report(state);
}
BENCHMARK(BM_RegisterFiveShortcuts)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the start of `xdotool key` to the engine command of the press: the tool's own start is
// part of it, so the figure is an upper bound of what the program adds.
void BM_ShortcutPressToEngine(benchmark::State& state) {
    display();
    ShortcutRig rig;
    if (!rig.facility) {
        state.SkipWithError("no X display");
        return;
    }
    zuno::domain::GeneralSettings general;
    general.global_shortcuts = {{"playback.toggle", "Ctrl+Alt+P"}};
    shortcuts::register_global_shortcuts(rig.host.app(), general);
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const int before = rig.presses.load();
            const auto start = std::chrono::steady_clock::now();
            pid_t tool = zuno::testing::spawn_tool({"xdotool", "key", "ctrl+alt+p"});
            zuno::testing::wait_while_gtk_runs([&] { return rig.presses.load() > before; },
                                               std::chrono::seconds(10));
            times.add_ms(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            waitpid(tool, nullptr, 0);
            rig.engine.take();
        }
    }
    times.report(state);
}
BENCHMARK(BM_ShortcutPressToEngine)->Iterations(1)->Unit(benchmark::kMillisecond);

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
