// Reading a large playlist file and a full CUE sheet, as an import and a scan do.
#include <benchmark/benchmark.h>

#include <string>

#include "zuno/domain/cue/cue_sheet.hpp"
#include "zuno/domain/m3u/m3u_playlist.hpp"

namespace {

// Each entry adds an #EXTINF line and a path line after the two header lines, so 1,000 entries
// give 2,002 lines and 0 entries give the header alone.
std::string playlist_of(int entries) {
    std::string text = "#EXTM3U\n#PLAYLIST:Everything\n";
    for (int i = 0; i < entries; ++i) {
        text += "#EXTINF:215,Some Artist - Track Title " + std::to_string(i) + "\n";
        text += "/home/user/Music/Some Artist/Some Album/" + std::to_string(i) + " Track.flac\n";
    }
    return text;
}

// The sheet stops at 99 because CUE track numbers have two digits. Track i starts at minute i, so
// the INDEX times rise strictly from 1:00:00 to 99:00:00.
std::string sheet_of_99_tracks() {
    std::string text =
        "REM GENRE Rock\nPERFORMER \"Band\"\nTITLE \"Album\"\nFILE \"a.flac\" WAVE\n";
    for (int i = 1; i <= 99; ++i) {
        text += "  TRACK " + std::to_string(i) + " AUDIO\n    TITLE \"Track " + std::to_string(i) +
                "\"\n    PERFORMER \"Band\"\n    INDEX 01 " + std::to_string(i) + ":00:00\n";
    }
    return text;
}

void BM_ParsePlaylist(benchmark::State& state) {
    // The text is built before the loop, so its cost stays out of the timing. The parsed result is
    // freed inside the loop body and does count.
    const std::string text = playlist_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto parsed = zuno::domain::m3u::parse_m3u(text);
        benchmark::DoNotOptimize(parsed);
    }
    // Bytes over all iterations give a throughput, which makes the 1,000 and 100,000 entry runs
    // comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParsePlaylist)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ParseCueSheet(benchmark::State& state) {
    const std::string text = sheet_of_99_tracks();
    for (auto _ : state) {
        auto sheet = zuno::domain::cue::parse_cue_sheet(text);
        benchmark::DoNotOptimize(sheet);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCueSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
