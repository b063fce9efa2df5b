// zuno-play on the test script's null sink: three files cut from one tone at odd frames play
// back to back, each start and end reported in order; a file that holds no audio is reported
// and skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "play_tool.hpp"

namespace {

using namespace zuno::tools::testing;

class ZunoPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("PULSE_SINK") == nullptr) {
            GTEST_SKIP() << "needs the test script's sound server";
        }
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    ToolRun play(const std::vector<std::string>& names) const {
        std::string command = ZUNO_PLAY_PATH;
        for (const auto& name : names) {
            command += " " + path(name);
        }
        return run_tool(command);
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("zuno-play-test-" + std::to_string(::getpid()));
};

TEST_F(ZunoPlay, ThreeGaplessFilesPlayBackToBackInOrder) {
    // 1.5 s of a tone at 44.1 kHz, cut at frames 22051 and 44100.
    ASSERT_TRUE(
        sh("sox -n -r 44100 -c 2 -b 16 " + path("tone.wav") + " synth 1.5 sine 440 gain -6"));
    ASSERT_TRUE(sh("sox " + path("tone.wav") + " " + path("1.flac") + " trim 0 22051s"));
    ASSERT_TRUE(sh("sox " + path("tone.wav") + " " + path("2.flac") + " trim 22051s 22049s"));
    ASSERT_TRUE(sh("sox " + path("tone.wav") + " " + path("3.flac") + " trim 44100s"));

    const ToolRun run = play({"1.flac", "2.flac", "3.flac"});
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> ends;
    for (const auto& line : run.lines) {
        if (line.starts_with("TrackEnded")) {
            ends.push_back(line);
        }
        EXPECT_FALSE(line.starts_with("Error")) << line;
    }
    const std::vector<std::string> expected = {
        "TrackStarted 1",        "TrackEnded 1 advanced", "TrackStarted 2",
        "TrackEnded 2 advanced", "TrackStarted 3",        "TrackEnded 3 finished",
    };
    EXPECT_EQ(track_sequence(run.lines), expected);
    ASSERT_EQ(ends.size(), 3u);
    // Each advanced track was written out whole: 22051 and 22049 frames at 44.1 kHz.
    EXPECT_NEAR(std::stod(field(ends[0], "position_ms")), 500.0, 2.0);
    EXPECT_NEAR(std::stod(field(ends[1], "position_ms")), 500.0, 2.0);
}

TEST_F(ZunoPlay, AFileWithoutAudioIsAnErrorAndTheNextFilePlays) {
    std::ofstream(path("x.flac")) << "hello, not audio";
    ASSERT_TRUE(sh("sox -n -r 48000 -c 2 -b 16 " + path("tone.flac") + " synth 0.3 sine 440"));

    const ToolRun run = play({"x.flac", "tone.flac"});
    EXPECT_EQ(run.status, 1) << "a file failed";
    const std::vector<std::string> expected = {
        "Error 1 AUDIO_TRACK_NOT_FOUND",
        "TrackStarted 2",
        "TrackEnded 2 finished",
    };
    EXPECT_EQ(track_sequence(run.lines), expected);
}

}  // namespace
