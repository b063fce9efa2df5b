#pragma once
// Audio fixtures made at test time with the command-line encoders, in a temporary folder
// removed at the end, and FFmpeg's own decoding of them as the reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "decode/track_decoder.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::audio::testing {

class FixtureDir {
  public:
    std::filesystem::path path(const std::string& name) const { return folder_ / name; }

    // Runs a shell command inside the folder; true on exit status 0.
    bool run(const std::string& command) const {
        const std::string line =
            "cd '" + folder_.path().string() + "' && (" + command + ") >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }

  private:
    zuno::testing::TempFolder folder_{"zuno-audio-fixtures"};
};

// FFmpeg's decoding as interleaved float32 with the file's own channels.
inline std::vector<float> ffmpeg_f32(const std::filesystem::path& file,
                                     const std::string& input_options = "") {
    const std::string command = "ffmpeg -nostdin -v error -threads 1 " + input_options + " -i '" +
                                file.string() + "' -f f32le - 2>/dev/null";
    std::vector<float> out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    float buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, sizeof(float), 4096, pipe)) > 0) {
        out.insert(out.end(), buffer, buffer + n);
    }
    ::pclose(pipe);
    return out;
}

struct Decoded {
    std::vector<float> samples;  // interleaved stereo
    std::uint64_t duration_ms = 0;
    std::uint32_t source_rate = 0;
    std::uint32_t skipped = 0;
    std::optional<AudioError> error;
};

// Decodes the whole track through the chain at `device_rate` (0 = the source rate).
inline Decoded decode_file(const std::filesystem::path& file, std::uint32_t device_rate = 0,
                           std::optional<std::pair<std::uint64_t, std::uint64_t>> range = {}) {
    Decoded d;
    TrackSpec spec;
    spec.path = file;
    spec.range = range;
    std::uint32_t rate = device_rate;
    if (rate == 0) {
        auto probe = decode::open_track_decoder(48000, 1, {}, spec, 0);
        if (!probe) {
            d.error = probe.error();
            return d;
        }
        rate = probe->decoder.source_rate;
    }
    auto opened = decode::open_track_decoder(rate, 1, {}, spec, 1);
    if (!opened) {
        d.error = opened.error();
        return d;
    }
    d.duration_ms = opened->duration_ms;
    d.source_rate = opened->decoder.source_rate;
    std::vector<float> chunk;
    while (!opened->decoder.chain.ended) {
        auto step = decode::decode_track_chunk(opened->decoder, chunk);
        if (!step) {
            d.error = step.error();
            break;
        }
        d.samples.insert(d.samples.end(), chunk.begin(), chunk.end());
    }
    d.skipped = opened->decoder.counters.skipped_packets;
    return d;
}

}  // namespace zuno::audio::testing
