// Decode speed per codec as a multiple of real time: our reader and chain at the source rate
// beside `ffmpeg -threads 1 -f f32le` on the same files, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "decode/track_decoder.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

// Must equal the `synth 60` length of the generated sources, because both counters divide this
// much audio by the measured time.
constexpr double kSeconds = 60.0;

// `make` runs inside the temporary folder, so its names are relative, and `file` has to be the
// name it writes.
struct Codec {
    const char* name;
    const char* make;  // from src.wav (44.1 kHz) or s48.wav (48 kHz)
    const char* file;
};

const Codec kCodecs[] = {
    {"flac", "flac -s -f -o a.flac src.wav", "a.flac"},
    {"mp3", "lame --quiet src.wav a.mp3", "a.mp3"},
    {"aac", "ffmpeg -nostdin -y -v error -i src.wav -c:a aac -b:a 192k a.m4a", "a.m4a"},
    {"vorbis", "ffmpeg -nostdin -y -v error -i src.wav -c:a libvorbis a.ogg", "a.ogg"},
    {"opus", "opusenc --quiet s48.wav a.opus", "a.opus"},
    {"wav16", "cp src.wav a.wav", "a.wav"},
};

const std::filesystem::path& folder() {
    // Made once for the run and removed at its end.
    static const zuno::testing::TempFolder made("zuno-bench-decode");
    // Initialised after `made`, whose path it needs, and only on the first call, so later calls
    // just return the path.
    static const bool ready = [] {
        const std::filesystem::path& d = made.path();
        // Each std::system call starts its own shell, so the directory change has to be prefixed
        // to every command.
        const std::string cd = "cd '" + d.string() + "' && ";
        std::system(
            (cd + "sox -n -b 16 -r 44100 -c 2 src.wav synth 60 pinknoise gain -6 >/dev/null 2>&1")
                .c_str());
        std::system(
            (cd + "sox -n -b 16 -r 48000 -c 2 s48.wav synth 60 pinknoise gain -6 >/dev/null 2>&1")
                .c_str());
        // Runs after both WAV files are written, since the codec commands read them.
        for (const auto& c : kCodecs) {
            std::system((cd + c.make + " >/dev/null 2>&1").c_str());
        }
        return true;
    }();
    (void)ready;
    return made.path();
}

void BM_Ours(benchmark::State& state, const Codec& codec) {
    using namespace zuno::audio;
    TrackSpec spec;
    // Calling folder() ahead of the loop keeps the making of the files out of the timing.
    spec.path = folder() / codec.file;
    std::vector<float> chunk;
    for (auto _ : state) {
        // This first open only learns the file's own rate; the second uses it as the output rate,
        // so no rate conversion is measured. Both opens count in the time.
        auto probe = decode::open_track_decoder(48000, 1, {}, spec, 0);
        if (!probe) {
            state.SkipWithError("open failed");
            return;
        }
        const auto rate = probe->decoder.source_rate;
        auto opened = decode::open_track_decoder(rate, 1, {}, spec, 1);
        while (opened && !opened->decoder.chain.ended) {
            if (!decode::decode_track_chunk(opened->decoder, chunk)) {
                break;
            }
            benchmark::DoNotOptimize(chunk.data());
        }
    }
    // The rate form multiplies by the iterations and divides by the elapsed time: 60 s of audio
    // decoded in 0.2 s per iteration gives 300.
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Ffmpeg(benchmark::State& state, const Codec& codec) {
    // Output goes to /dev/null, so disk writes stay out of the figure, while process start is part
    // of it.
    const std::string command = "ffmpeg -nostdin -v error -threads 1 -i '" +
                                (folder() / codec.file).string() + "' -f f32le -y /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// The initialiser runs for its side effect, registering two rows per codec, such as
// decode/ours/flac and decode/ffmpeg/flac. Real time matters for the latter, as its work happens
// in a child process.
const bool registered = [] {
    for (const auto& c : kCodecs) {
        benchmark::RegisterBenchmark((std::string("decode/ours/") + c.name).c_str(), BM_Ours, c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("decode/ffmpeg/") + c.name).c_str(), BM_Ffmpeg, c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
