/*
 * Checks is_cover_hash against a table of texts, accepting only 32 characters drawn from 0-9 and
 * a-f.
 */
#include <gtest/gtest.h>

#include <string>

#include "zuno/domain/cover_hash.hpp"

namespace zuno::domain {
namespace {

TEST(CoverHash, ExactlyThirtyTwoLowerCaseHexDigits) {
    struct Case {
        const char* reason;
        std::string text;
        bool expected;
    };
    const std::string hash = "0123456789abcdef0123456789abcdef";
    // Refused rows mostly break one rule at a time. The file name is 28 hash characters plus
    // ".jpg", again 32 in total, so its characters and not its length must refuse it.
    const Case cases[] = {
        {"32 lower-case hex digits", hash, true},
        {"every digit and letter in range", "fedcba9876543210ffffffff00000000", true},
        {"an upper-case letter", "0123456789ABCDEF0123456789abcdef", false},
        {"31 characters", hash.substr(1), false},
        {"33 characters", hash + "0", false},
        {"a g is past f", "g123456789abcdef0123456789abcdef", false},
        {"the empty text of rows without a cover", "", false},
        {"a file name is not a hash", hash.substr(4) + ".jpg", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_cover_hash(c.text), c.expected) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::domain
