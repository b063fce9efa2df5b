// build_diagnostics_text over three log files of 2 MiB of JSON lines each (about 20,000 lines
// in all, each naming paths under the home folder and the library roots) with 1 and with 50
// library roots in the redaction set: p50 and p95 of one whole text (goal: p95 at most 500 ms
// with 50 roots; the user waits for it after choosing the file). The load average is printed
// beside the figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "percentiles.hpp"
#include "zuno/core/diagnostics/diagnostics_text.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace core = zuno::core;
namespace stdfs = std::filesystem;

constexpr std::size_t kFileBytes = 2 * 1024 * 1024;
constexpr const char* kHome = "/home/bench-user";

std::string root_path(int i) {
    return fmt::format("{}/Music/Collection {:02d}", kHome, i);
}

// One file of JSON lines as the logger writes them, filled to 2 MiB.
void write_log_file(const stdfs::path& path, int day) {
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    for (int i = 0; written < kFileBytes; ++i) {
        const auto root = root_path(i % 50);
        const auto song = fmt::format("{}/Artist {}/Album/{:02d} Song.flac", root, i, i % 20);
        const auto line = fmt::format(
            R"j({{"timestamp":"2026-03-{:02d}T10:{:02d}:{:02d}.123456Z","level":"WARN",)j"
            R"j("fields":{{"message":"Could not read \"{}\": tag block too large",)j"
            R"j("path":"{}","root":"{}","count":{}}},"target":"zuno_lib::librarysync",)j"
            R"j("threadId":"ThreadId(7)"}})j"
            "\n",
            day, (i / 60) % 60, i % 60, song, song, root, i);
        out << line;
        written += line.size();
    }
}

double load_average_1min() {
    double load = 0;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) {
            load = 0;
        }
        std::fclose(file);
    }
    return load;
}

void BM_BuildDiagnosticsText(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    zuno::testing::TempFolder folder;
    const auto logs = folder.path() / "logs";
    stdfs::create_directories(logs);
    for (int day = 1; day <= 3; ++day) {
        write_log_file(logs / fmt::format("zuno.2026-03-{:02d}.log", day), day);
    }
    std::vector<std::string> raw_roots;
    for (int i = 0; i < roots; ++i) {
        raw_roots.push_back(root_path(i));
    }
    const auto set = core::redact::make_redaction_set(kHome, raw_roots);
    zuno::domain::Settings settings;
    settings.library.path = root_path(0);
    const core::diagnostics::DiagnosticsContext context{"en", "0.1.6", "other", true,
                                                        "WebKitGTK 2.50.1"};
    zuno::bench::Percentiles times;
    std::size_t bytes = 0;
    for (auto _ : state) {
        times.time([&] {
            const auto text = core::diagnostics::build_diagnostics_text(
                logs, settings, context, set, "Read this file before you send it.",
                "2026-03-03T12:00:00Z");
            bytes = text.size();
            benchmark::DoNotOptimize(text.data());
        });
    }
    times.report(state);
    state.counters["text_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["load_1min"] = load_average_1min();
}

BENCHMARK(BM_BuildDiagnosticsText)
    ->Arg(1)
    ->Arg(50)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
