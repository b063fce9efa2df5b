// Lyrics files: the import's file check (`read_lyrics_file`: the name, the capped read, the UTF-8
// check and the parse) of a word-timed file just under 1 MiB, and the export's checked write of a
// 60 KB text through a temporary file and a rename, the dialog aside. Goals, p95: the check
// <= 30 ms, the write <= 10 ms. The load average is printed beside the figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "percentiles.hpp"
#include "zuno/core/lyrics/lyrics_file.hpp"
#include "zuno/fs/export_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

namespace stdfs = std::filesystem;

std::string time_tag(int ms, char open, char close) {
    char tag[20];
    std::snprintf(tag, sizeof tag, "%c%02d:%02d.%02d%c", open, ms / 60'000 % 1'000,
                  (ms / 1'000) % 60, (ms % 1'000) / 10, close);
    return tag;
}

// Enhanced LRC of at most `bytes`: every line timed, six timed words and a closing tag each.
std::string word_timed_text(std::size_t bytes) {
    std::string text;
    for (int i = 0;; ++i) {
        const int start = i * 3'000;
        std::string line = time_tag(start, '[', ']');
        for (int w = 0; w < 6; ++w) {
            line += time_tag(start + w * 400, '<', '>') + "word" + std::to_string(w) + " ";
        }
        line += time_tag(start + 2'800, '<', '>') + "\n";
        if (text.size() + line.size() > bytes) {
            return text;
        }
        text += line;
    }
}

void write_file(const stdfs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BM_LyricsFileCheckWordTimed1MiB(benchmark::State& state) {
    const zuno::testing::TempFolder folder("zuno-bench-lyrics-file");
    const auto path = folder.path() / "song.lrc";
    const auto text = word_timed_text(zuno::core::lyrics::kLyricsFileByteLimit);
    write_file(path, text);
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto row = zuno::core::lyrics::read_lyrics_file(path);
            if (!row || row->kind != zuno::store::StoredLyricsKind::Word) {
                state.SkipWithError("the file was not read as word-timed lyrics");
            }
            benchmark::DoNotOptimize(row);
        });
    }
    times.report(state);
    state.counters["kib"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_LyricsFileCheckWordTimed1MiB)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_LyricsExportWrite60K(benchmark::State& state) {
    const zuno::testing::TempFolder folder("zuno-bench-lyrics-export");
    const auto out = folder.path() / "out";
    std::vector<stdfs::path> protected_folders;
    for (const auto* name : {"music", "more-music", "config", "local", "logs"}) {
        protected_folders.push_back(folder.path() / name);
        stdfs::create_directories(protected_folders.back());
    }
    stdfs::create_directories(out);
    const auto text = word_timed_text(60 * 1'024);
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto written =
                zuno::fs::write_export_file({out / "song.lrc", true}, text, protected_folders);
            if (!written) {
                state.SkipWithError("the export was refused");
            }
        });
    }
    times.report(state);
    state.counters["kib"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_LyricsExportWrite60K)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
