// What a listener hears from zuno-play: the monitor of a sink of the test's own is recorded
// while the tool plays a two-channel chirp split into three files at odd frames, from a stop,
// and the recording is aligned frame by frame with the source. A plain client of the sound
// server plays the same start into the same sink first, as the measure of what the sink itself
// loses when a sound begins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "play_tool.hpp"
#include "sound_server.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace zuno::tools::testing;
using namespace std::chrono_literals;
using zuno::audio::sound_test::LoadedSink;
using zuno::audio::sound_test::MonitorRecording;

constexpr std::size_t kRate = 48000;
constexpr std::size_t kLoadFadeFrames = kRate * 120 / 1000;  // the fade-in of every Load
// Where the recordings are aligned with the source: a quarter second in, past the fade-in and
// inside the first file.
constexpr std::size_t kProbe = kRate / 4;

// Interleaved stereo frames as the engine makes them from 16-bit samples.
std::vector<float> read_s16_as_float(const std::filesystem::path& file) {
    std::vector<float> samples;
    std::ifstream in(file, std::ios::binary);
    std::int16_t value = 0;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) {
        samples.push_back(static_cast<float>(value) * (1.0f / 32768.0f));
    }
    return samples;
}

bool same_frame(const std::vector<float>& a, std::size_t fa, const std::vector<float>& b,
                std::size_t fb) {
    return a[2 * fa] == b[2 * fb] && a[2 * fa + 1] == b[2 * fb + 1];
}

// Where the source sits in a recording, found by 64 frames of it taken `probe` frames in.
struct Alignment {
    std::int64_t offset = 0;     // recording frame = source frame + offset
    std::size_t exact_from = 0;  // first source frame of the exact run through the probe
    std::size_t exact_to = 0;    // one past its last frame: the first frame wrong or missing
};

std::optional<Alignment> align(const std::vector<float>& source, const std::vector<float>& heard,
                               std::size_t probe) {
    const std::size_t source_frames = source.size() / 2;
    const std::size_t heard_frames = heard.size() / 2;
    constexpr std::size_t kWindow = 64;
    for (std::size_t at = 0; at + kWindow <= heard_frames; ++at) {
        bool match = true;
        for (std::size_t k = 0; k < kWindow && match; ++k) {
            match = same_frame(source, probe + k, heard, at + k);
        }
        if (!match) {
            continue;
        }
        Alignment a;
        a.offset = static_cast<std::int64_t>(at) - static_cast<std::int64_t>(probe);
        auto heard_at = [&](std::size_t f) { return static_cast<std::int64_t>(f) + a.offset; };
        a.exact_from = probe;
        while (a.exact_from > 0 && heard_at(a.exact_from - 1) >= 0 &&
               same_frame(source, a.exact_from - 1, heard,
                          static_cast<std::size_t>(heard_at(a.exact_from - 1)))) {
            --a.exact_from;
        }
        a.exact_to = probe;
        while (
            a.exact_to < source_frames &&
            heard_at(a.exact_to) < static_cast<std::int64_t>(heard_frames) &&
            same_frame(source, a.exact_to, heard, static_cast<std::size_t>(heard_at(a.exact_to)))) {
            ++a.exact_to;
        }
        return a;
    }
    return std::nullopt;
}

// Records the sink's monitor around `play`, from once the recorder delivers.
std::vector<float> record(const std::string& sink, const std::filesystem::path& file,
                          const auto& play) {
    MonitorRecording recording(sink, file);
    EXPECT_TRUE(recording.started());
    for (int i = 0; i < 500 && recording.frames_so_far() < kRate / 10; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    play();
    // Until the sink has put out another 300 ms by its own clock: what it played last has then
    // reached the recorder.
    const std::uint64_t played = recording.frames_so_far();
    EXPECT_TRUE(zuno::testing::eventually(
        [&] { return recording.frames_so_far() >= played + kRate * 3 / 10; }));
    return recording.stop();
}

TEST(ZunoPlayRecorded, ThreeSplitFilesReachTheSinkWholeFromAStop) {
    if (std::getenv("PULSE_SINK") == nullptr) {
        GTEST_SKIP() << "needs the test script's sound server";
    }
    const std::string tag = std::to_string(::getpid());
    const std::string sink_name = "zuno_rec_" + tag;
    const std::string description = "Zuno-Rec-" + tag;
    // A sink of its own: the shared one carries the other tests' sound.
    LoadedSink sink(sink_name, description, kRate);
    ASSERT_TRUE(sink.loaded());
    const zuno::testing::TempFolder dir("zuno-play-recorded");
    auto path = [&](const char* name) { return (dir / name).string(); };

    // 1.5 s, a rising sweep on the left and a falling one on the right: no period to slip by.
    ASSERT_TRUE(sh("sox -n -r 48000 -c 2 -b 16 " + path("chirp.wav") +
                   " synth 1.5 sine 200-6000 sine 6000-200 gain -6"));
    ASSERT_TRUE(sh("sox " + path("chirp.wav") + " " + path("1.flac") + " trim 0 24001s"));
    ASSERT_TRUE(sh("sox " + path("chirp.wav") + " " + path("2.flac") + " trim 24001s 23999s"));
    ASSERT_TRUE(sh("sox " + path("chirp.wav") + " " + path("3.flac") + " trim 48000s"));
    ASSERT_TRUE(sh("sox " + path("chirp.wav") + " -t raw -e signed -b 16 -L " + path("chirp.s16")));
    const std::vector<float> source = read_s16_as_float(path("chirp.s16"));
    const std::size_t source_frames = source.size() / 2;
    ASSERT_EQ(source_frames, 3 * kRate / 2);

    // The plain client plays the first file's length.
    {
        std::ofstream out(path("start.f32"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(source.data()),
                  static_cast<std::streamsize>(kRate / 2 * 2 * sizeof(float)));
    }
    const auto plain_heard = record(sink_name, path("plain.raw"), [&] {
        EXPECT_TRUE(sh("pacat --raw --format=float32le --rate=48000 --channels=2 --device=" +
                       sink_name + " " + path("start.f32")));
    });
    const auto plain = align(source, plain_heard, kProbe);
    ASSERT_TRUE(plain) << "the plain client's sound is not in its recording";
    const std::size_t plain_lost = plain->exact_from;

    ToolRun run;
    const auto heard = record(sink_name, path("engine.raw"), [&] {
        // The longest buffer (200 ms): a busy machine that keeps the tool's stream thread
        // waiting for tens of milliseconds would otherwise make the server play a gap.
        run = run_tool(std::string(ZUNO_PLAY_PATH) + " --buffer 4 --device " + description + " " +
                       path("1.flac") + " " + path("2.flac") + " " + path("3.flac"));
    });
    EXPECT_EQ(run.status, 0);
    const auto engine = align(source, heard, kProbe);
    ASSERT_TRUE(engine) << "the first file's middle is not in the recording";

    SCOPED_TRACE("plain client lost " + std::to_string(plain_lost) +
                 " frames; the engine's exact run: " + std::to_string(engine->exact_from) + " to " +
                 std::to_string(engine->exact_to) + " of " + std::to_string(source_frames) +
                 ", recorded " + std::to_string(heard.size() / 2) + " frames at offset " +
                 std::to_string(engine->offset));
    EXPECT_LE(engine->exact_from, plain_lost + kLoadFadeFrames + 2)
        << "frames lost at the start beyond the fade-in (" << kLoadFadeFrames
        << ") and what the plain client lost (" << plain_lost << ")";
    EXPECT_EQ(engine->exact_to, source_frames)
        << "the first frame wrong or missing after the fade-in (the files join at 24001 and "
           "48000; the last frame is "
        << source_frames - 1 << ")";

    // The last track played to its end, so all of it was heard.
    std::string last_end;
    for (const auto& line : run.lines) {
        if (line.starts_with("TrackEnded") && field(line, "track") == "3") {
            last_end = line;
        }
    }
    ASSERT_FALSE(last_end.empty());
    EXPECT_EQ(field(last_end, "reason"), "finished");
    EXPECT_NEAR(std::stod(field(last_end, "listened_ms")), 500.0, 2.0) << last_end;
}

}  // namespace
