// The user stylesheets: the folder watcher's delay from an editor's rename onto `custom.css` to
// its `appearance:changed`, less the 150 ms quiet time it must wait (goal p95 ≤ 30 ms);
// user_css_get with two 512 KiB sheets (goal p95 ≤ 10 ms); user_css_save of 512 KiB (goal p95
// ≤ 20 ms), on the file system of the temporary folder, named in the label. Reports p50 and p95
// in milliseconds with the load average beside them.
#include <benchmark/benchmark.h>
#include <sys/vfs.h>

#include "percentiles.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "zuno/core/commands/usercss/user_css_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/usercss/user_css.hpp"
#include "zuno/core/usercss/user_css_watcher.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace core = zuno::core;
namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The stylesheet commands over a fresh configuration folder.
struct CssHost {
    // Members are built in declaration order, so the folder, the host and an empty state exist
    // before this body runs. The css/themes folder is made first because the benchmarks write
    // sheets there directly. The state goes to the host last, once its folders, stylesheet state
    // and settings are filled in.
    CssHost() {
        stdfs::create_directories(config / "css/themes");
        auto folders = std::make_shared<core::ipc::AppFolders>();
        folders->config = config.path();
        state->folders = folders;
        state->user_css = std::make_shared<core::usercss::UserCssState>(folders, state->safe_mode);
        state->settings =
            std::make_shared<core::SettingsService>(zuno::store::Store{}, zuno::domain::Settings{});
        core::ipc::register_user_css_commands(host.router(), host.runtime().blocking());
        host.app().states().manage(state);
    }
    // Drops the watcher under its lock before any member is destroyed, so that it goes while the
    // host it was started with and the folder still exist.
    ~CssHost() {
        std::lock_guard lock(state->user_css->watcher_lock);
        state->user_css->watcher.reset();
    }

    zuno::testing::TempFolder config{"zuno-bench-user-css"};
    core::ipc::HeadlessHost host;
    std::shared_ptr<core::ipc::AppState> state = std::make_shared<core::ipc::AppState>();
};

// A sheet of `bytes` bytes of ordinary rules, different for each `seed`.
std::string sheet_of(std::size_t bytes, int seed) {
    std::string text;
    text.reserve(bytes);
    // Whole rules are added until the size is reached, and the resize below cuts the last one, so
    // the length is exactly `bytes` even if the text ends inside a rule.
    for (int i = 0; text.size() < bytes; ++i)
        text += ".row-" + std::to_string(seed) + "-" + std::to_string(i) + " { color: #123456; }\n";
    text.resize(bytes);
    return text;
}

std::string file_system_name(const stdfs::path& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0)
        return "unknown file system";
    // The type of `f_type` varies by platform; the cast lets it compare with the unsigned
    // constants.
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0x01021994UL:
            return "tmpfs";
        case 0xEF53UL:
            return "ext4";
        case 0x794C7630UL:
            return "overlayfs";
        case 0x9123683EUL:
            return "btrfs";
        case 0x58465342UL:
            return "xfs";
        default: {
            // Room for the 16 hex digits of a 64-bit value and the terminating null.
            char hex[17];
            std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(info.f_type));
            return std::string("file system 0x") + hex;
        }
    }
}

void BM_WatcherDelayAfterQuietTime(benchmark::State& state) {
    CssHost css;
    if (auto started = core::usercss::start_user_css_watcher(*css.state->user_css, css.host.app());
        !started) {
        state.SkipWithError(started.error().c_str());
        return;
    }
    const auto sheet = css.config / "css/custom.css";
    const auto temporary = css.config / "css/.custom.css.swp";
    zuno::bench::LoadPercentiles delays;
    int round = 0;
    for (auto _ : state) {
        // An event left from the round before would otherwise end this round's wait at once with a
        // time before the rename.
        css.host.clear_events();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the rename. The round number makes each sheet's text differ
        // from the last.
        std::ofstream(temporary, std::ios::binary) << "a{order:" << ++round << "}";
        stdfs::rename(temporary, sheet);
        const auto renamed = Clock::now();
        std::optional<Clock::time_point> sent;
        const auto guard = renamed + std::chrono::seconds(10);
        while (!sent && Clock::now() < guard) {
            // The event carries its own sending time, so the 1 ms polling sleep adds nothing to
            // the measured delay. If several matching events are present, the last one listed
            // counts.
            for (const auto& event : css.host.events())
                if (event.name == "appearance:changed")
                    sent = event.sent_at;
            if (!sent)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!sent) {
            state.SkipWithError("no appearance:changed within 10 s");
            return;
        }
        // Only the time beyond the quiet period is kept: an event sent 162.5 ms after the rename
        // is recorded as 12.5 ms.
        delays.add_ms(std::chrono::duration<double, std::milli>(*sent - renamed).count() - 150.0);
    }
    delays.report(state);
}
// With 60 samples p95 is the sorted entry at index 57, so two slower rounds lie above it. The
// quiet time alone makes the run last about 9 s.
BENCHMARK(BM_WatcherDelayAfterQuietTime)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_UserCssGetTwoFullSheets(benchmark::State& state) {
    CssHost css;
    const auto limit = static_cast<std::size_t>(core::usercss::kMaxUserCssBytes);
    std::ofstream(css.config / "css/custom.css", std::ios::binary) << sheet_of(limit, 1);
    std::ofstream(css.config / "css/themes/rirev.css", std::ios::binary) << sheet_of(limit, 2);
    zuno::bench::LoadPercentiles calls;
    for (auto _ : state) {
        calls.time([&] {
            auto outcome = css.host.invoke("user_css_get");
            // A reply shorter than the two sheets together cannot hold both, so a missing or cut
            // sheet stops the benchmark instead of giving a flattering time.
            if (!outcome.resolved() || outcome.json.size() < 2 * limit)
                state.SkipWithError("user_css_get did not give both sheets");
            benchmark::DoNotOptimize(outcome);
        });
    }
    calls.report(state);
}
BENCHMARK(BM_UserCssGetTwoFullSheets)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_UserCssSaveFullSheet(benchmark::State& state) {
    CssHost css;
    state.SetLabel(file_system_name(css.config.path()));
    const auto limit = static_cast<std::size_t>(core::usercss::kMaxUserCssBytes);
    // Two different texts of the same size, used in turn, so no save repeats the text of the one
    // before it.
    const nlohmann::json texts[] = {sheet_of(limit, 3), sheet_of(limit, 4)};
    zuno::bench::LoadPercentiles calls;
    int round = 0;
    for (auto _ : state) {
        // The arguments are built outside the timed call because this copies a full sheet; the
        // call then only moves them. Rounds start with index 1, then 0, then 1 again.
        nlohmann::json args{{"scope", "global"}, {"text", texts[++round % 2]}};
        calls.time([&] {
            auto outcome = css.host.invoke("user_css_save", std::move(args));
            if (!outcome.resolved())
                state.SkipWithError("user_css_save failed");
            benchmark::DoNotOptimize(outcome);
        });
        // Emptied outside the timing, so that events do not pile up over the 200 saves.
        css.host.clear_events();
    }
    calls.report(state);
}
BENCHMARK(BM_UserCssSaveFullSheet)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
