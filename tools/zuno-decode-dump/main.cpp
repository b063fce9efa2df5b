// zuno-decode-dump FILE [--rate R] [--quality Q] [--start MS --end MS]
// Writes the sample chain's output as raw interleaved stereo float32 to standard output and
// a summary line (frames, duration, skipped packets) to standard error.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "decode/rate_bounds.hpp"
#include "decode/track_decoder.hpp"

namespace {

// Reads the whole text as a number or fails. from_chars stops at the first character it can't use,
// so "12x" parses as 12 with end on the x, and the end check turns it down. Empty text and a value
// too large for T come back as an error code, and for an unsigned T so does "-1".
template <class T>
bool parse(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int usage() {
    std::fputs("usage: zuno-decode-dump FILE [--rate R] [--quality Q] [--start MS --end MS]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zuno::audio;
    if (argc < 2) {
        return usage();
    }
    TrackSpec spec;
    spec.path = argv[1];
    std::optional<std::uint32_t> rate;
    std::uint8_t quality = 1;
    std::optional<std::uint64_t> start, end;
    // Options come in pairs: i stands on the name and ++i below takes the value, so a name in last
    // place is a usage error. The value is parsed before the name is looked at, which is why every
    // option takes a number.
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string_view value = argv[++i];
        std::uint64_t n = 0;
        if (!parse(value, n)) {
            return usage();
        }
        if (arg == "--rate") {
            // A rate the engine never converts to would make the chain run without end.
            if (!decode::rate_in_bounds(n)) {
                return usage();
            }
            // The bounds were checked on the 64-bit n, so the cast can't wrap: 4294967296 would
            // become 0 here, but has already been refused.
            rate = static_cast<std::uint32_t>(n);
        } else if (arg == "--quality") {
            quality = static_cast<std::uint8_t>(n);
        } else if (arg == "--start") {
            start = n;
        } else if (arg == "--end") {
            end = n;
        } else {
            return usage();
        }
    }
    // The range is stored as a pair, so one limit without the other has no meaning.
    if (start.has_value() != end.has_value()) {
        return usage();
    }
    if (start) {
        spec.range = std::pair{*start, *end};
    }
    const dsp::ReplayGainSettings gain{};
    if (!rate) {
        // Learn the source rate, then decode at it: nothing is converted.
        auto probe = decode::open_track_decoder(48000, quality, gain, spec, 0);
        if (!probe) {
            std::fprintf(stderr, "%s\n", audio_error_debug(probe.error()).c_str());
            return 1;
        }
        // The 48000 above only serves to open the file; no chunk is decoded from the probe. A
        // 44100 Hz source is opened at 48000, read here as 44100 and opened again below at that
        // rate.
        rate = probe->decoder.source_rate;
    }
    auto opened = decode::open_track_decoder(*rate, quality, gain, spec, 1);
    if (!opened) {
        std::fprintf(stderr, "%s\n", audio_error_debug(opened.error()).c_str());
        return 1;
    }
    auto& track = opened->decoder;
    std::vector<float> chunk;
    std::uint64_t frames = 0;
    // The chain's own flag ends the loop, not an empty chunk: a step may yield no samples and
    // still be followed by more.
    while (!track.chain.ended) {
        auto step = decode::decode_track_chunk(track, chunk);
        if (!step) {
            // Chunks from earlier steps are already on standard output by now, so a reader must go
            // by the exit status; the summary line is not printed.
            std::fprintf(stderr, "%s\n", audio_error_debug(step.error()).c_str());
            return 1;
        }
        if (!chunk.empty() &&
            std::fwrite(chunk.data(), sizeof(float), chunk.size(), stdout) != chunk.size()) {
            return 1;
        }
        // Two floats make one stereo frame: a chunk of 2048 floats adds 1024.
        frames += chunk.size() / 2;
    }
    std::fprintf(stderr, "frames=%llu duration_ms=%llu source_rate=%u skipped=%u\n",
                 static_cast<unsigned long long>(frames),
                 static_cast<unsigned long long>(opened->duration_ms), track.source_rate,
                 track.counters.skipped_packets);
    return 0;
}
