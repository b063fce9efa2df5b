// The cache's two validity checks and its lifetime rule, as plain functions.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "zuno/online/client/cached_fetch.hpp"

namespace zuno::online {
namespace {

// The rows come in pairs around each limit: the shortest input that passes and the same input one
// byte shorter.
TEST(CacheChecks, LooksLikeImageByItsSignature) {
    const struct {
        // A std::string with an explicit length, because the RIFF rows contain zero bytes at which
        // a plain C string would end.
        std::string bytes;
        bool image;
        const char* why;
    } rows[] = {
        {std::string("\xFF\xD8\xFF", 3), true, "the three JPEG bytes are enough"},
        {std::string("\xFF\xD8", 2), false, "two bytes of JPEG are not"},
        {std::string("\x89PNG\r\n\x1A\n", 8), true, "the eight PNG bytes"},
        {std::string("\x89PNG\r\n\x1A", 7), false, "seven PNG bytes"},
        {std::string("RIFF\0\0\0\0WEBP", 12), false, "RIFF, four bytes and WEBP: 12 bytes"},
        {std::string("RIFF\0\0\0\0WEBPV", 13), true, "the same with one more byte"},
        {std::string("RIFF\0\0\0\0WAVEV", 13), false, "a RIFF that is not WebP"},
        {"<html>", false, "an error page"},
        {"", false, "nothing"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(looks_like_image(row.bytes), row.image) << row.why;
    }
}

// The member asked for is always "entities"; the rows vary only the text around it. A truncated
// body or trailing text has to fail even when the member's name is present.
TEST(CacheChecks, JsonHasMemberOnlyForAnObjectWithoutError) {
    const struct {
        const char* text;
        bool has;
        const char* why;
    } rows[] = {
        {R"({"entities":{}})", true, "the member is there"},
        {R"({"error":{},"entities":{}})", false, "an error member wins"},
        {"[1]", false, "not an object"},
        {R"({"entities":{}} x)", false, "something after the object"},
        {"{\"entities\":null} \t\r\n", true, "white space after it; the value is not looked at"},
        {R"({"other":1})", false, "the member is missing"},
        {R"({"entities":)", false, "not JSON"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(json_has_member(row.text, "entities"), row.has) << row.why;
    }
}

// Fractions are cut off, not rounded: 7'776'000.5 seconds, half a second over 90 days, gives
// 7'776'000. Zero and negative lifetimes both give 0.
TEST(CacheChecks, LifetimesKeepTheirWholeSeconds) {
    using namespace std::chrono;
    EXPECT_EQ(cache_lifetime_seconds(duration_cast<Duration>(duration<double>(7'776'000.5))),
              7'776'000);
    EXPECT_EQ(cache_lifetime_seconds(Duration::zero()), 0);
    EXPECT_EQ(cache_lifetime_seconds(Duration(-5)), 0);
    // The longest duration must convert without overflow. Dividing its count by 1'000'000'000
    // relies on Duration ticking in nanoseconds.
    EXPECT_EQ(cache_lifetime_seconds(Duration::max()), Duration::max().count() / 1'000'000'000);
}

}  // namespace
}  // namespace zuno::online
