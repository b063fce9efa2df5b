// zuno-decode-dump on files whose names promise audio but whose bytes hold none: the open fails
// with "no supported audio track" instead of decoding a track of 0 frames.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "zuno/testing/temp_folder.hpp"

namespace {

struct DumpResult {
    // Stays -1 when the pipe can't be opened, and is set to -1 when the tool is ended by a signal,
    // so neither case can pass for a real exit status.
    int status = -1;
    std::string errors;
};

DumpResult dump(const std::string& file) {
    DumpResult result;
    // The order of the redirections matters: standard error is pointed at the pipe first, then
    // standard output alone goes to /dev/null. The other way round both would be discarded and
    // errors would stay empty.
    const std::string command =
        std::string(ZUNO_DECODE_DUMP_PATH) + " '" + file + "' 2>&1 >/dev/null";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        // Reads until the tool closes its end; a line longer than the buffer arrives in pieces and
        // is joined again by the append.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            result.errors += buffer;
        }
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

TEST(DecodeDumpNotAudio, TextUnderAnAudioNameIsNoTrack) {
    const zuno::testing::TempFolder dir("zuno-decode-dump-not-audio");
    struct Row {
        const char* name;
        const char* error;
        const char* why;
    };
    const Row rows[] = {
        {"x.flac", "NoSupportedTrack", "its reader takes any bytes as a headerless stream"},
        {"x.mp3", "Probe", "its reader finds no frame and does not start"},
        {"x.aac", "Probe", "its reader finds no frame and does not start"},
    };
    for (const Row& row : rows) {
        const std::string file = (dir / row.name).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the tool opens it.
        std::ofstream(file) << "hello, not audio";  // 16 bytes
        const DumpResult result = dump(file);
        EXPECT_EQ(result.status, 1) << row.name << ": " << row.why;
        EXPECT_TRUE(result.errors.starts_with(row.error))
            << row.name << ": " << row.why << "; " << result.errors;
    }
    // The counter-check: without a real file that opens, a tool that refused everything would pass
    // the rows above.
    const std::string tone = (dir / "tone.flac").string();
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 -b 16 " + tone + " synth 0.05 sine 440").c_str()),
              0);
    EXPECT_EQ(dump(tone).status, 0) << "real audio still opens";
}

}  // namespace
