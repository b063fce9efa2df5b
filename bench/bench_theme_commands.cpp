// The theme commands through the headless host: load_themes over the eight built-in files and
// over 256 typical theme files (built-in texts under other ids), save_theme of one theme, and
// read_theme_json of one theme alone. Reports p50 and p95 per call in milliseconds (goals:
// eight files p95 under 5 ms, 256 files p95 under 60 ms, save_theme p95 under 5 ms). The load
// average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <fstream>
#include <memory>
#include <string>

#include "zuno/core/commands/theme/theme_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/domain/theme/theme_json.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace core = zuno::core;
using nlohmann::json;

// A host with the theme commands over a fresh configuration folder holding the built-ins.
struct ThemeHost {
    ThemeHost() {
        auto folders = std::make_shared<core::ipc::AppFolders>();
        folders->config = config.path();
        folders->themes = config / "themes";
        state->folders = folders;
        state->themes = std::make_shared<core::theme::ThemeStore>(folders);
        core::theme::extract_builtin_themes(*state->themes);
        core::ipc::register_theme_commands(host.router(), host.runtime().blocking());
        host.app().states().manage(state);
    }
    // Built-in texts under the ids theme-0 … until the folder holds `count` theme files.
    void fill_to(int count) {
        int files = 8;
        for (int i = 0; files < count; ++i, ++files) {
            const auto& builtin = core::theme::builtin_theme_files()[i % 8];
            const std::string old_id(builtin.file_name.substr(0, builtin.file_name.size() - 5));
            const std::string id = "theme-" + std::to_string(i);
            std::string text(builtin.text);
            text.replace(text.find("id = \"" + old_id + "\""), old_id.size() + 7,
                         "id = \"" + id + "\"");
            std::ofstream(state->themes->themes_dir / (id + ".toml"), std::ios::binary) << text;
        }
    }

    zuno::testing::TempFolder config{"zuno-bench-theme-commands"};
    core::ipc::HeadlessHost host;
    std::shared_ptr<core::ipc::AppState> state = std::make_shared<core::ipc::AppState>();
};

void time_load_themes(benchmark::State& state, int files) {
    ThemeHost themes;
    themes.fill_to(files);
    zuno::bench::Percentiles calls;
    for (auto _ : state) {
        calls.time([&] {
            auto outcome = themes.host.invoke("load_themes");
            if (!outcome.resolved())
                state.SkipWithError("load_themes failed");
            benchmark::DoNotOptimize(outcome);
        });
    }
    calls.report(state);
}

void BM_LoadThemesBuiltIns(benchmark::State& state) {
    time_load_themes(state, 8);
}
BENCHMARK(BM_LoadThemesBuiltIns)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_LoadThemes256Files(benchmark::State& state) {
    time_load_themes(state, 256);
}
BENCHMARK(BM_LoadThemes256Files)->Unit(benchmark::kMillisecond)->Iterations(100);

json linen_document(std::string_view id) {
    auto linen =
        core::theme::parse_theme_file(core::theme::find_builtin_theme_file("linen.toml")->text);
    linen->id = std::string(id);
    std::string text;
    zuno::domain::serialize_theme(*linen, text);
    return json::parse(text);
}

void BM_SaveTheme(benchmark::State& state) {
    ThemeHost themes;
    const json args{{"item", linen_document("my-linen")}};
    zuno::bench::Percentiles calls;
    for (auto _ : state) {
        calls.time([&] {
            auto outcome = themes.host.invoke("save_theme", args);
            if (!outcome.resolved())
                state.SkipWithError("save_theme failed");
            benchmark::DoNotOptimize(outcome);
        });
    }
    calls.report(state);
}
BENCHMARK(BM_SaveTheme)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_ReadThemeJson(benchmark::State& state) {
    const json document = linen_document("my-linen");
    zuno::bench::Percentiles calls;
    for (auto _ : state) {
        calls.time([&] {
            auto theme = zuno::domain::read_theme_json(document);
            benchmark::DoNotOptimize(theme);
        });
    }
    calls.report(state);
}
BENCHMARK(BM_ReadThemeJson)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace
