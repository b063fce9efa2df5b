// zuno-decode-dump's --rate: the engine's own bounds are accepted, anything outside them is a
// usage error (status 2) before a file is opened.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "zuno/testing/temp_folder.hpp"

namespace {

// std::system returns a wait status, not the exit code, so it has to be unpacked. A command ended
// by a signal gives -1, which matches no row of the table.
int exit_status(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct RateCase {
    // Kept as text so that values beyond 32 bits reach the command line unchanged.
    const char* rate;
    int status;
    const char* why;
};

TEST(DecodeDumpRate, OnlyTheEngineRatesAreAccepted) {
    const zuno::testing::TempFolder dir("zuno-decode-dump-test");
    const std::string tone = (dir / "tone.wav").string();
    // Must succeed before the rows run: with no file to open, the accepted rates would end with
    // status 1 instead of 0.
    ASSERT_EQ(exit_status("sox -n -r 44100 -c 2 -b 16 " + tone + " synth 0.05 sine 440"), 0);

    const RateCase cases[] = {
        {"8000", 0, "the lowest rate"},
        {"768000", 0, "the highest rate"},
        {"7999", 2, "just below"},
        {"768001", 2, "just above"},
        {"0", 2, "no rate at all"},
        {"4294967295", 2, "the largest 32-bit value: once decoded without end"},
        {"4294967296", 2, "wraps to 0 when cut to 32 bits"},
    };
    for (const auto& c : cases) {
        const std::string command = std::string(ZUNO_DECODE_DUMP_PATH) + " " + tone + " --rate " +
                                    c.rate + " >/dev/null 2>&1";
        // Status 2 is the tool's usage error and 1 its failure to open or decode, so an exact
        // match tells a refused rate from a broken run.
        EXPECT_EQ(exit_status(command), c.status) << c.rate << ": " << c.why;
    }
}

}  // namespace
