// The window block's theme work at start-up: listing and parsing the eight built-in theme files
// of the themes folder and building the bootstrap script from the chosen theme (target: under
// 10 ms, reported, not gated); and listing a folder of 256 theme files near the size limit. The
// load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include <fstream>

#include "zuno/core/app/bootstrap_script.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace zuno::core;

void BM_WindowBlockThemeWork(benchmark::State& state) {
    zuno::testing::TempFolder config("zuno-bench-theme");
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->config = config.path();
    theme::ThemeStore store(folders);
    theme::extract_builtin_themes(store);
    const zuno::domain::Settings settings;
    const usercss::UserCssSnapshot css{true, false, std::nullopt, std::nullopt};
    for (auto _ : state) {
        auto active = theme::load_theme_catalog(store.themes_dir, "rirev");
        auto script = app::build_bootstrap_script(*active, settings, css);
        benchmark::DoNotOptimize(script);
    }
}
BENCHMARK(BM_WindowBlockThemeWork)->Unit(benchmark::kMillisecond);

void BM_List256NearLimitFiles(benchmark::State& state) {
    zuno::testing::TempFolder folder("zuno-bench-themes");
    const std::string base(theme::find_builtin_theme_file("rirev.toml")->text);
    for (int i = 0; i < 256; ++i) {
        const std::string id = "theme-" + std::to_string(i);
        std::string text = base;
        text.replace(text.find("id = \"rirev\""), 12, "id = \"" + id + "\"");
        text += '#';
        text.append(theme::kMaxThemeFileBytes - 1024 - text.size(), 'x');
        text += '\n';
        std::ofstream(folder / (id + ".toml"), std::ios::binary) << text;
    }
    for (auto _ : state) {
        auto catalog = theme::list_theme_files(folder.path());
        benchmark::DoNotOptimize(catalog);
    }
}
BENCHMARK(BM_List256NearLimitFiles)->Unit(benchmark::kMillisecond);

}  // namespace
