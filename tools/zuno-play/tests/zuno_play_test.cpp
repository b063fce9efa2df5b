// zuno-play on the test script's null sink: three files cut from one tone at odd frames play
// back to back, each start and end reported in order.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> run_lines(const std::string& command, int& status) {
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return lines;
    }
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    status = ::pclose(pipe);
    return lines;
}

bool sh(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// The value of `key=` in a report line, up to the next space.
std::string field(const std::string& line, const std::string& key) {
    const auto at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return "";
    }
    const auto start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

TEST(ZunoPlay, ThreeGaplessFilesPlayBackToBackInOrder) {
    if (std::getenv("PULSE_SINK") == nullptr) {
        GTEST_SKIP() << "needs the test script's sound server";
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("zuno-play-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    // 3 s of a tone at 44.1 kHz, cut at frames 44101 and 88200.
    ASSERT_TRUE(sh("sox -n -r 44100 -c 2 -b 16 " + d + "/tone.wav synth 3 sine 440 gain -6"));
    ASSERT_TRUE(sh("sox " + d + "/tone.wav " + d + "/1.flac trim 0 44101s"));
    ASSERT_TRUE(sh("sox " + d + "/tone.wav " + d + "/2.flac trim 44101s 44099s"));
    ASSERT_TRUE(sh("sox " + d + "/tone.wav " + d + "/3.flac trim 88200s"));

    int status = 0;
    const auto lines = run_lines(
        std::string(ZUNO_PLAY_PATH) + " " + d + "/1.flac " + d + "/2.flac " + d + "/3.flac",
        status);
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<std::string> sequence;
    std::vector<std::string> ends;
    for (const auto& line : lines) {
        if (line.starts_with("TrackStarted") || line.starts_with("TrackEnded")) {
            sequence.push_back(line.substr(0, line.find(' ')) + " " + field(line, "track") +
                               (line.starts_with("TrackEnded") ? " " + field(line, "reason") : ""));
        }
        if (line.starts_with("TrackEnded")) {
            ends.push_back(line);
        }
        EXPECT_FALSE(line.starts_with("Error")) << line;
    }
    const std::vector<std::string> expected = {
        "TrackStarted 1",        "TrackEnded 1 advanced", "TrackStarted 2",
        "TrackEnded 2 advanced", "TrackStarted 3",        "TrackEnded 3 finished",
    };
    EXPECT_EQ(sequence, expected);
    ASSERT_EQ(ends.size(), 3u);
    // Each advanced track was written out whole: 44101 and 44099 frames at 44.1 kHz.
    EXPECT_NEAR(std::stod(field(ends[0], "position_ms")), 1000.0, 2.0);
    EXPECT_NEAR(std::stod(field(ends[1], "position_ms")), 1000.0, 2.0);
}

}  // namespace
