/*
 * Runs header values through retry_after_wait and compares the wait it answers: absent for no
 * header, the number for one to nine digits, and 300 s for anything else.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "zuno/online/client/retry_after.hpp"

namespace zuno::online {
namespace {

using namespace std::chrono_literals;

// An absent header and an empty one differ: the first gives no wait, the second the 300 s
// fallback. Nine digits is the limit, so 1234567890 is not read as a number.
TEST(RetryAfter, ReadsWholeSecondsAndNothingElse) {
    const struct {
        std::optional<std::string> value;
        std::optional<Duration> wait;
        const char* reason;
    } cases[] = {
        {std::nullopt, std::nullopt, "no header: back off"},
        {"0", 0s, "zero: no extra wait"},
        {" 7 ", 7s, "spaces around are trimmed"},
        {"\t31\t", 31s, "tabs around are trimmed"},
        {"86400", 86400s, "a day as asked (the slow-down cuts it)"},
        {"999999999", 999999999s, "nine digits"},
        {"1234567890", 300s, "ten digits"},
        {"Wed, 21 Oct 2026 07:28:00 GMT", 300s, "an HTTP date"},
        {"1.5", 300s, "a decimal point"},
        {"+5", 300s, "a sign"},
        {"-1", 300s, "a negative number"},
        {"", 300s, "empty"},
        {"   ", 300s, "blank"},
        {"5\xc3\xa9", 300s, "a byte above 0x7F"},
        {"5\x01", 300s, "a control byte"},
    };
    for (const auto& row : cases) {
        // The view points into the row's own string, which outlives the call.
        const auto wait = retry_after_wait(row.value ? std::optional<std::string_view>(*row.value)
                                                     : std::nullopt);
        EXPECT_EQ(wait, row.wait) << row.reason;
    }
}

}  // namespace
}  // namespace zuno::online
