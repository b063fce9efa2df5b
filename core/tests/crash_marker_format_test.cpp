/*
 * Pins the byte-exact text a crash marker holds: its timestamp, its escaped JSON strings and its
 * member order. The tests write through a FixedText laid over a caller's char array and compare
 * its view, so the array has to outlive the FixedText.
 */
#include <gtest/gtest.h>

#include "app/panic/crash_marker_format.hpp"

namespace zuno::core::app::panic {
namespace {

// The result is copied into a std::string because the view points into the local buffer.
std::string stamp(std::time_t seconds, long nanos) {
    char buffer[64];
    FixedText out(buffer, sizeof buffer);
    append_marker_timestamp(out, timespec{seconds, nanos});
    return std::string(out.view());
}

TEST(CrashMarkerFormat, TimestampUsesTheFewestExactFractionDigits) {
    const std::time_t t = 1772359200;  // 2026-03-01T10:00:00Z
    // The fraction takes 0, 3, 6 or 9 digits, whichever is the shortest that loses nothing:
    // 500'000'000 ns gives .500, and 1 ns needs all nine.
    EXPECT_EQ(stamp(t, 0), "2026-03-01T10:00:00+00:00");
    EXPECT_EQ(stamp(t, 500'000'000), "2026-03-01T10:00:00.500+00:00");
    EXPECT_EQ(stamp(t, 123'456'000), "2026-03-01T10:00:00.123456+00:00");
    EXPECT_EQ(stamp(t, 1), "2026-03-01T10:00:00.000000001+00:00");
    EXPECT_EQ(stamp(951782400 + 86399, 0), "2000-02-29T23:59:59+00:00");  // leap day
}

TEST(CrashMarkerFormat, MembersOrderedByNameWithoutWhitespace) {
    char buffer[512];
    FixedText out(buffer, sizeof buffer);
    build_crash_marker(out, {"0: f\n", "a.cpp:1:2", "say \"hi\"\\\x01", "main",
                             "2026-03-01T10:00:00+00:00", "0.1.6"});
    EXPECT_EQ(out.view(),
              R"({"backtrace":"0: f\n","location":"a.cpp:1:2","message":"say \"hi\"\\\u0001",)"
              R"("thread":"main","timestamp":"2026-03-01T10:00:00+00:00","version":"0.1.6"})");
}

TEST(CrashMarkerFormat, InvalidBytesBecomeReplacementCharacters) {
    char buffer[64];
    FixedText out(buffer, sizeof buffer);
    append_marker_string(out, "a\xffz\u00e9");
    EXPECT_EQ(out.view(), "\"a\uFFFDz\u00e9\"");
}

TEST(CrashMarkerFormat, AFullBufferCutsButStaysTerminated) {
    // Eight bytes hold seven characters and the terminator, so "789" is dropped.
    char buffer[8];
    FixedText out(buffer, sizeof buffer);
    out.append("0123456789");
    EXPECT_EQ(out.view(), "0123456");
    EXPECT_EQ(buffer[7], '\0');
}

}  // namespace
}  // namespace zuno::core::app::panic
