// The theme file commands through the headless host with a scripted dialog: the import read of
// a typical theme file and of a 256 KiB one, the confirm, and an export; and the check of a
// custom background, a 3,840 x 2,160 PNG and a 7,680 x 4,320 JPEG made by ffmpeg. Each reports
// p50/p95/p99 in milliseconds with the one-minute load average. Goals: import p95 <= 5 ms
// (typical) and <= 25 ms (256 KiB); confirm and export p95 <= 5 ms; background p95 <= 700 ms
// (PNG) and <= 2 s (JPEG).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "percentiles.hpp"
#include "zuno/core/commands/theme/theme_commands.hpp"
#include "zuno/core/covers/background_image.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace core = zuno::core;
namespace stdfs = std::filesystem;
using nlohmann::json;

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the file is complete when the function returns. Binary mode keeps the byte count equal to
// `bytes.size()`.
void write_file(const stdfs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The program's state over a temporary folder, with the theme commands and a scripted dialog.
class ThemeBenchHost {
  public:
    ThemeBenchHost() {
        folders_ = std::make_shared<core::ipc::AppFolders>();
        folders_->config = folder_.path() / "config";
        folders_->local = folder_.path() / "local";
        folders_->logs = folder_.path() / "logs";
        folders_->themes = folders_->config / "themes";
        // `create_directories` also makes missing parents, so the config folder comes into being
        // with `themes` inside it. `out()` is where the benchmarks put picked files and exports.
        for (const auto& made : {folders_->themes, folders_->local, folders_->logs, out()})
            stdfs::create_directories(made);
        auto opened = zuno::store::open_store(folders_->library_db());
        if (!opened)
            throw std::runtime_error("cannot open library.db");
        // This copy is kept so that the destructor can close the pools; the managed state and the
        // settings service are built from it too.
        store_ = opened->store;
        auto state = std::make_shared<core::ipc::AppState>();
        state->folders = folders_;
        state->store = std::make_shared<const zuno::store::Store>(store_);
        state->settings = std::make_shared<core::SettingsService>(store_, zuno::domain::Settings{});
        state->themes = std::make_shared<core::theme::ThemeStore>(folders_);
        // Fills the themes folder before any command runs; the export benchmark asks for the
        // built-in `rirev` by id.
        core::theme::extract_builtin_themes(*state->themes);
        host_ = std::make_unique<core::ipc::HeadlessHost>();
        host_->app().states().manage(state);
        // Converted to the interface pointer, so what is managed has the type `DialogService`,
        // while `dialogs_` keeps the scripted type that `pick` needs for `push`. Both point to the
        // same object.
        host_->app().states().manage(std::shared_ptr<core::dialogs::DialogService>(dialogs_));
        core::ipc::register_theme_commands(host_->router(), host_->runtime().blocking());
    }
    ~ThemeBenchHost() {
        // The host goes first, so no command can still be using the store when its pools close.
        // Member destruction alone would come too late, since it starts after this body has run.
        host_.reset();
        zuno::store::close_store_pools(store_);
    }

    // Runs a command that asks for a path. The choice is queued before the invoke, because the
    // command runs into the dialog before control returns here.
    core::ipc::InvokeOutcome pick(const stdfs::path& path, std::string_view command,
                                  json args = json::object()) {
        dialogs_->push(core::dialogs::DialogStep::choose(path));
        return host_->invoke(command, std::move(args));
    }
    // For commands that ask for no path: nothing is queued for the dialog.
    core::ipc::InvokeOutcome call(std::string_view command, json args) {
        return host_->invoke(command, std::move(args));
    }
    stdfs::path out() const { return folder_.path() / "out"; }
    stdfs::path themes() const { return folders_->themes; }

  private:
    // Declared first and so destroyed last: the folder outlives the store, the dialogs and the
    // host that work in it.
    zuno::testing::TempFolder folder_;
    std::shared_ptr<core::ipc::AppFolders> folders_;
    zuno::store::Store store_;
    std::shared_ptr<core::dialogs::ScriptedDialogService> dialogs_ =
        std::make_shared<core::dialogs::ScriptedDialogService>();
    std::unique_ptr<core::ipc::HeadlessHost> host_;
};

// A built-in theme's text under the id "imported", padded with a comment to `size` bytes when
// one is given.
std::string import_text(std::size_t size = 0) {
    std::string text(core::theme::find_builtin_theme_file("rirev.toml")->text);
    const auto at = text.find("id = \"rirev\"");
    // 12 is the length of `id = "rirev"`. If the built-in text lost that line, `at` would be
    // `npos` and `replace` would throw `std::out_of_range`.
    text.replace(at, 12, "id = \"imported\"");
    if (size > text.size()) {
        text += "# ";
        // One byte is left for the closing newline, so the result has exactly `size` bytes: for
        // 262,144 the text is filled with x up to 262,143 and the newline completes it. A `size`
        // no larger than the text, such as the default 0, adds nothing.
        text.resize(size - 1, 'x');
        text += '\n';
    }
    return text;
}

void BM_ThemeImportRead(benchmark::State& state, std::size_t size) {
    ThemeBenchHost host;
    const auto file = host.out() / "picked.zuno-theme";
    write_file(file, import_text(size));
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        core::ipc::InvokeOutcome outcome;
        // Only the command is inside the timed call; the outcome is declared outside so that
        // checking it stays out of the percentiles.
        times.time([&] { outcome = host.pick(file, "theme_import_open"); });
        if (!outcome.resolved()) {
            state.SkipWithError(outcome.json.c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(stdfs::file_size(file));
    times.report(state);
}
BENCHMARK_CAPTURE(BM_ThemeImportRead, typical, 0)->Iterations(300)->Unit(benchmark::kMillisecond);
// 262,144 is 256 x 1,024 bytes, and the `bytes` counter shows the size really reached on disk.
BENCHMARK_CAPTURE(BM_ThemeImportRead, at_256_kib, 262'144)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

void BM_ThemeImportConfirm(benchmark::State& state) {
    ThemeBenchHost host;
    const auto file = host.out() / "picked.zuno-theme";
    write_file(file, import_text());
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        // Each confirm uses the token of a preview opened in the same iteration. That read stays
        // outside `times`, so the percentiles cover the confirm, including taking the token from
        // the preview's answer.
        const auto preview = host.pick(file, "theme_import_open");
        if (!preview.resolved()) {
            state.SkipWithError(preview.json.c_str());
            return;
        }
        core::ipc::InvokeOutcome saved;
        times.time([&] {
            saved = host.call("theme_import_confirm", {{"token", preview.value()["token"]}});
        });
        if (!saved.resolved()) {
            state.SkipWithError(saved.json.c_str());
            return;
        }
        state.PauseTiming();
        // The answer is the saved file's name without its extension. Removing the file lets every
        // iteration start from the same folder, rather than one that already holds the import
        // before it. The pause concerns Google Benchmark's own clock; `times` has already stopped.
        stdfs::remove(host.themes() / (saved.value().get<std::string>() + ".toml"));
        state.ResumeTiming();
    }
    times.report(state);
}
BENCHMARK(BM_ThemeImportConfirm)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_ThemeExport(benchmark::State& state) {
    ThemeBenchHost host;
    const auto target = host.out() / "rirev.zuno-theme";
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        core::ipc::InvokeOutcome outcome;
        times.time([&] { outcome = host.pick(target, "theme_export", {{"id", "rirev"}}); });
        // Stricter than `resolved()`: an answer that resolves to anything but `true` also ends the
        // benchmark, so no such run is reported as an export. The target is not removed between
        // iterations, so later exports meet the file of the first.
        if (outcome.json != "true") {
            state.SkipWithError(outcome.json.c_str());
            return;
        }
    }
    times.report(state);
}
BENCHMARK(BM_ThemeExport)->Iterations(300)->Unit(benchmark::kMillisecond);

// `name` carries the extension from which ffmpeg picks the image format, and `size` is a width x
// height string put straight into the filter.
void BM_BackgroundCheck(benchmark::State& state, const char* name, const char* size) {
    zuno::testing::TempFolder folder;
    const auto picture = folder.path() / name;
    const std::string command =
        std::string("ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=s=") + size +
        ",format=rgb24' -frames:v 1 -update 1 '" + picture.string() + "' >/dev/null 2>&1";
    // The picture is made once, before the timed loop. A non-zero status, as when ffmpeg is not
    // installed, skips the benchmark instead of timing a missing file.
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("ffmpeg could not make the picture");
        return;
    }
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        bool ok = false;
        // Just success is kept from the check; a refusal ends the run, so the percentiles never
        // mix accepted and refused pictures.
        times.time([&] { ok = core::covers::check_background_image(picture).has_value(); });
        if (!ok) {
            state.SkipWithError("the picture was refused");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(stdfs::file_size(picture));
    times.report(state);
}
BENCHMARK_CAPTURE(BM_BackgroundCheck, png_3840x2160, "uhd.png", "3840x2160")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
// With 10 iterations the tail percentiles rest on the slowest one or two runs, so a single
// disturbed run can shift them.
BENCHMARK_CAPTURE(BM_BackgroundCheck, jpeg_7680x4320, "8k.jpg", "7680x4320")
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
