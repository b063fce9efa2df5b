// The layout switch on the real window, on an X display of its own with openbox: 200 switches
// full <-> bar (the command's own time, and the time until the configure event at the new
// size), 200 drops of the bar (the last move until the layout file is written) and 200 layout
// queries, each as p50 and p95 beside the machine's load average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/window/configure_events.hpp"
#include "app/window/gtk_main_window.hpp"
#include "platform/gtk/glib_main_thread.hpp"
#include "zuno/core/app/main_window_events.hpp"
#include "zuno/core/commands/window/window_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/core/layout/window_moved.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/window/main_thread_window.hpp"
#include "zuno/testing/own_x_display.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace std::chrono_literals;
namespace core = zuno::core;
using Clock = std::chrono::steady_clock;
using zuno::testing::wait_while_gtk_runs;

constexpr int kDefaultRounds = 200;

// ZUNO_BENCH_ROUNDS overrides the 200 rounds of each measure (a quick look on a busy machine).
int rounds() {
    // Text that does not begin with a number reads as 0 through atoi, so an unset, zero, negative
    // or non-numeric variable falls back to the default, while "20" gives 20 rounds.
    const char* text = std::getenv("ZUNO_BENCH_ROUNDS");
    const int value = text != nullptr ? std::atoi(text) : 0;
    return value > 0 ? value : kDefaultRounds;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Percentiles {
    double p50 = 0;
    double p95 = 0;
};

// Takes the samples by value so that sorting leaves the caller's order alone. The index is q times
// the count, cut to a whole number and held to the last element: 200 samples give index 100 for
// p50 and 190 for p95. There must be at least one sample.
Percentiles percentiles(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
    };
    return {at(0.50), at(0.95)};
}

std::string load_average() {
    // The first three fields are the averages over 1, 5 and 15 minutes.
    return zuno::testing::output_of("cut -d' ' -f1-3 /proc/loadavg");
}

// The size and moment of the latest configure event. The signal handler overwrites all three on
// each event, so a reader learns about the newest one only, not how many came.
struct ConfigureWatch {
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    Clock::time_point at;
};

void BM_LayoutWindow(benchmark::State& state) {
    zuno::testing::OwnXDisplay x;
    // The display has to be running before the GTK window is made, and the window manager before
    // it is shown. A non-empty string from start is its failure text.
    if (auto failed = x.start("1920x1080x24"); !failed.empty() || !x.start_window_manager()) {
        state.SkipWithError("no X display with openbox");
        return;
    }
    core::platform::gtk::GlibMainThread main;
    zuno::testing::TempFolder config;
    core::ipc::HeadlessHost host;
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(widget), 1024, 680);
    gtk_window_set_decorated(GTK_WINDOW(widget), FALSE);
    auto gtk = std::make_shared<core::platform::gtk::GtkMainWindow>(widget);
    host.app().states().find_or_create<core::ipc::MainWindowSlot>()->set(
        core::windowing::on_main_thread(gtk, main));
    zuno::domain::Settings settings;
    auto app_state = std::make_shared<core::ipc::AppState>();
    app_state->settings = std::make_shared<core::SettingsService>(zuno::store::Store{}, settings);
    host.app().states().manage(app_state);
    auto folders = std::make_shared<core::ipc::AppFolders>();
    // The config folder is a temporary one, and the drop measure below looks for the layout file
    // in it.
    folders->config = config.path();
    auto layout = std::make_shared<core::layout::LayoutState>(folders, core::layout::SavedLayout{});
    host.app().states().manage(layout);
    core::runtime::SteadyClock steady;
    // Each snap task gets a thread of its own here. The threads are kept for joining at the end,
    // and the counter rises only after a task has returned, so a count equal to the number of
    // threads means that no task is still running.
    std::vector<std::thread> tasks;
    std::atomic<std::size_t> finished{0};
    host.app().states().manage(std::make_shared<core::layout::SnapServicesSlot>(
        core::layout::SnapServicesSlot{{[&tasks, &finished](std::function<void()> task) {
                                            tasks.emplace_back([&finished, task = std::move(task)] {
                                                task();
                                                ++finished;
                                            });
                                        },
                                        &steady}}));
    core::ipc::register_window_commands(host.router());
    ConfigureWatch watch;
    g_signal_connect(widget, "configure-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventConfigure* e, gpointer data) -> gboolean {
                         auto* w = static_cast<ConfigureWatch*>(data);
                         w->width = e->width;
                         w->height = e->height;
                         w->at = Clock::now();
                         // FALSE lets the event go on to the window's other handlers.
                         return FALSE;
                     }),
                     &watch);
    // Passes the window's moves and resizes on to the program's own event handling under the label
    // "main", so that a move made by the benchmark takes the same route as one made by a user.
    core::app::connect_configure_events(widget, [&host] {
        core::app::on_main_window_event(host.app(), "main",
                                        core::app::MainWindowEvent::MovedOrResized);
    });
    // Showing comes after both handlers are connected, so the first configure events are seen too.
    if (!zuno::testing::OwnXDisplay::show_managed(widget)) {
        state.SkipWithError("openbox never managed the window");
        return;
    }

    std::vector<double> command, configured, saved, query;
    const int kRounds = rounds();
    int missed = 0;  // switches whose configure event at the new size never came within 5 s
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Even rounds go to the bar and odd ones back to full. The window starts at 1024 x
            // 680, so round 0 already changes the size and each later round undoes the one before;
            // no switch asks for the size the window already has.
            const bool to_bar = round % 2 == 0;
            const int width = to_bar ? 380 : 1024;
            const int height = to_bar ? 84 : 680;
            const auto start = Clock::now();
            auto answer = host.invoke("set_layout_mode",
                                      nlohmann::json{{"mode", to_bar ? "miniBar" : "full"}});
            const auto answered = Clock::now();
            if (!answer.resolved()) {
                state.SkipWithError("set_layout_mode failed");
                return;
            }
            // Both dimensions must match, since an event may still carry the old size. A timeout
            // is counted and the run goes on.
            if (!wait_while_gtk_runs([&] { return watch.width == width && watch.height == height; },
                                     5s)) {
                ++missed;
            }
            command.push_back(ms(answered - start));
            configured.push_back(ms(watch.at - start));
            // Let the switch's own configure events and their snap tasks pass.
            wait_while_gtk_runs([] { return false; }, 30ms);
        }
        // With an even number of rounds the last switch went to full, so the bar is set again
        // before the drops. The half second lets the work set off by this switch pass before the
        // first file is removed.
        host.invoke("set_layout_mode", nlohmann::json{{"mode", "miniBar"}});
        wait_while_gtk_runs([] { return false; }, 500ms);
        const auto file = config.path() / "window-layout.json";
        for (int round = 0; round < kRounds; ++round) {
            // Removing the file makes its existence mean a new write; a file left from the round
            // before would end the wait below at once.
            std::filesystem::remove(file);
            const auto start = Clock::now();
            // x takes 7 values from 100 to 400 and y takes 5 from 300 to 460, so neighbouring
            // rounds never ask for the same place and a position returns only after 35 rounds.
            // Round 8 goes to 150, 420.
            gtk_window_move(GTK_WINDOW(widget), 100 + (round % 7) * 50, 300 + (round % 5) * 40);
            wait_while_gtk_runs([&] { return watch.at > start; }, 5s);
            // The clock starts at the configure event, not at the call, so the time the window
            // manager takes to move the window stays out of the figure.
            const auto last_move = watch.at;
            wait_while_gtk_runs([&] { return std::filesystem::exists(file); }, 5s);
            saved.push_back(ms(Clock::now() - last_move));
        }
        for (int round = 0; round < kRounds; ++round) {
            const auto start = Clock::now();
            auto reply = host.invoke("get_layout_state");
            benchmark::DoNotOptimize(reply);
            query.push_back(ms(Clock::now() - start));
        }
    }
    // GTK keeps running until the tasks are done, because a task that hands work to the GTK thread
    // could not finish while that thread was blocked in join.
    wait_while_gtk_runs([&] { return finished == tasks.size(); }, 10s);
    for (auto& task : tasks) {
        task.join();
    }
    const auto c = percentiles(command);
    const auto f = percentiles(configured);
    const auto s = percentiles(saved);
    const auto q = percentiles(query);
    std::printf(
        "set_layout_mode full<->bar: command p50 %.3f ms p95 %.3f ms (goal p95 <= 10 ms); "
        "to the configure event p50 %.3f ms p95 %.3f ms (goal p95 <= 100 ms)\n"
        "last move -> layout file written: p50 %.1f ms p95 %.1f ms (goal p95 <= 370 ms)\n"
        "get_layout_state: p50 %.4f ms p95 %.4f ms (goal p95 <= 0.2 ms)\n"
        "%d rounds each, %d switches without their configure event\nload average %s",
        c.p50, c.p95, f.p50, f.p95, s.p50, s.p95, q.p50, q.p95, kRounds, missed,
        load_average().c_str());
    state.counters["command_p95_ms"] = c.p95;
    state.counters["configure_p95_ms"] = f.p95;
    state.counters["saved_p95_ms"] = s.p95;
    state.counters["query_p95_ms"] = q.p95;
    // This function's share of the wrapper is given up before the widget it was made from is
    // destroyed.
    gtk.reset();
    gtk_widget_destroy(widget);
}
// One iteration, because the function runs its own rounds and keeps its own samples. The time
// column therefore covers the whole run with its waits; the p95 counters carry the results.
BENCHMARK(BM_LayoutWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
