// The stored forms of a file's size, last-write time and path.
#include <gtest/gtest.h>

#include <cstdint>

#include "zuno/core/mediascan/stored_file_fields.hpp"

namespace zuno::core::mediascan {
namespace {

namespace fs = std::filesystem;

TEST(StoredFileFields, SizeTimeAndPathText) {
    EXPECT_EQ(clamp_size_bytes(UINTMAX_MAX), INT64_MAX);
    EXPECT_EQ(clamp_size_bytes(12), 12);
    using namespace std::chrono;
    const auto before_1970 = file_clock::from_sys(sys_seconds(seconds(-86'400)));
    EXPECT_EQ(mtime_ms_from(before_1970), 0);
    const auto later = file_clock::from_sys(sys_time<microseconds>(microseconds(1'500'999)));
    EXPECT_EQ(mtime_ms_from(later), 1'500) << "whole milliseconds, truncated";
    EXPECT_EQ(path_text_of(fs::path("/m/caf\xE9.flac")), "/m/caf\uFFFD.flac");
    // The text module's lossy rule, as a store error and a file-safety error show the same name:
    // one U+FFFD for the truncated euro sign, three for the encoded surrogate.
    EXPECT_EQ(path_text_of(fs::path("/m/a\xE2\x82\xED\xA0\x80z.flac")),
              "/m/a\uFFFD\uFFFD\uFFFD\uFFFDz.flac");
}

TEST(StoredFileFields, SystemTimes) {
    const struct {
        const char* reason;
        timespec time;
        std::int64_t mtime_ms;
    } cases[] = {
        {"before 1970", {-1, 999'999'999}, 0},
        {"the epoch", {0, 0}, 0},
        {"nanoseconds truncated to whole milliseconds", {1, 999'999}, 1'000},
        {"seconds and milliseconds", {12, 345'678'901}, 12'345},
        {"seconds beyond the 64-bit millisecond range are held below it",
         {INT64_MAX, 0},
         (INT64_MAX / 1000 - 1) * 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mtime_ms_from(c.time), c.mtime_ms) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::core::mediascan
