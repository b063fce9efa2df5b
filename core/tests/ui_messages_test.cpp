/*
 * Drives the limiter that stands between the interface's log messages and the log, on a clock the
 * tests move by hand. log_ui_message asks the limiter for a place in the current window, then
 * writes a cleaned and cut record to the sink each test opens. The tests pin the budget of 30
 * messages per 60 s window, when a window ends, the shape of the record and the two level names
 * accepted from JSON. A recording sink has to be open before the messages go in, since the tests
 * judge by what it caught.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "zuno/core/diagnostics/ui_messages.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::diagnostics {
namespace {

using namespace std::chrono_literals;
namespace log = domain::log;

// A steady clock moved by hand. The time sits behind a shared pointer, so the clock given to a
// limiter and the test's own advance() work on the same value.
struct FakeMonotonic {
    std::shared_ptr<std::chrono::steady_clock::time_point> now =
        std::make_shared<std::chrono::steady_clock::time_point>(
            std::chrono::steady_clock::time_point{} + 1h);
    UiMessageLimiter::MonotonicClock clock() const {
        // The copied pointer, not a copied time: a later advance() is seen by a limiter built
        // earlier.
        return [now = now] { return *now; };
    }
    void advance(std::chrono::steady_clock::duration d) { *now += d; }
};

// Counts exact matches of the whole message; a message that merely contains the text is not
// counted.
std::size_t count_message(const std::vector<log::Record>& records, std::string_view message) {
    return static_cast<std::size_t>(std::count_if(
        records.begin(), records.end(), [&](const auto& r) { return r.message == message; }));
}

TEST(UiMessages, ThirtyPassTheRestOfTheWindowIsDroppedAndCounted) {
    testing::ScopedRecordingSink sink;
    FakeMonotonic time;
    UiMessageLimiter limiter(time.clock());
    // Odd numbers go in as errors and even ones as warnings, so the first 30 give 15 of each and
    // both levels share one budget. The 31st leaves the single "dropping them" line and the 32nd
    // leaves nothing, which makes 31 records, while window_count() also counts the dropped ones
    // and reaches 32.
    for (int i = 1; i <= 32; ++i) {
        log_ui_message(limiter, i % 2 ? UiLogLevel::Error : UiLogLevel::Warn,
                       "m" + std::to_string(i));
        time.advance(1s);
    }
    auto records = sink->records();
    EXPECT_EQ(
        count_message(records, "Interface error") + count_message(records, "Interface warning"),
        30u);
    ASSERT_EQ(count_message(records, "Too many interface log lines; dropping them for a minute"),
              1u);
    EXPECT_EQ(records.size(), 31u);  // the 32nd left nothing
    EXPECT_EQ(records.back().target, "zuno_ui");
    EXPECT_TRUE(records.back().fields.empty());
    EXPECT_EQ(limiter.window_count(), 32u);

    // 60 s after the window's first message a new window starts, whatever happened inside it.
    time.advance(60s - 32s);
    // The loop moved the clock 32 s and the line above adds 28 s, so this message comes exactly 60
    // s after the first. It is the first of a new window, and the 32nd record in the sink.
    log_ui_message(limiter, UiLogLevel::Warn, "new window");
    EXPECT_EQ(limiter.window_count(), 1u);
    EXPECT_TRUE(sink->has_message("Interface warning"));
    EXPECT_EQ(sink->records().size(), 32u);
}

TEST(UiMessages, TheWindowIsFixedNotSliding) {
    FakeMonotonic time;
    UiMessageLimiter limiter(time.clock());
    EXPECT_EQ(limiter.admit(), UiMessageLimiter::Verdict::Log);
    time.advance(59s);
    // With the first message these 29 fill the budget of 30, all at second 59. A sliding window
    // would still hold them one second later and refuse; the fixed one starts again at second 60.
    for (int i = 2; i <= 30; ++i) {
        EXPECT_EQ(limiter.admit(), UiMessageLimiter::Verdict::Log);
    }
    EXPECT_EQ(limiter.admit(), UiMessageLimiter::Verdict::DropAndWarn);
    time.advance(1s);  // exactly 60 s after the first message
    EXPECT_EQ(limiter.admit(), UiMessageLimiter::Verdict::Log);
}

TEST(UiMessages, RecordHoldsTwoMessageFieldsWithTheCleanedCutText) {
    struct Case {
        std::string input;
        std::string logged;
        const char* why;
    };
    // Long texts built in place: GCC 12 warns falsely (-Warray-bounds) on a short text added to
    // a long temporary here.
    const auto xs = [](std::size_t count, std::string_view tail = {}) {
        std::string text(count, 'x');
        text.append(tail);
        return text;
    };
    // The accented letter takes two bytes in UTF-8: 3999 x's and one of them are 4000 characters
    // but 4001 bytes, and must be kept whole. In the last row the text is 4001 characters before
    // cleaning and 4000 after.
    const Case cases[] = {
        {"plain", "plain", "kept as it is"},
        {"a\rb\u200bc\nd", "abc\nd", "carriage return and zero-width space go, line feed stays"},
        {"", "", "an empty message is an empty second field"},
        {xs(5000), xs(4000), "cut to 4000 characters"},
        {xs(3999, "\u00e9\u00e9"), xs(3999, "\u00e9"), "the cut counts characters, not bytes"},
        {xs(4000, "\u200b"), xs(4000), "cleaning comes before the cut"},
    };
    for (const auto& c : cases) {
        // A sink and a limiter for each case, so records[0] is this case's record and no budget
        // carries over.
        testing::ScopedRecordingSink sink;
        UiMessageLimiter limiter;
        log_ui_message(limiter, UiLogLevel::Error, c.input);
        auto records = sink->records();
        ASSERT_EQ(records.size(), 1u) << c.why;
        EXPECT_EQ(records[0].level, log::Level::Error);
        EXPECT_EQ(records[0].target, "zuno_ui");
        EXPECT_EQ(records[0].message, "Interface error");
        ASSERT_EQ(records[0].fields.size(), 1u);
        EXPECT_EQ(records[0].fields[0].name, "message");
        EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), c.logged) << c.why;
    }
}

TEST(UiMessages, WarnLevelAndOnlyTheTwoWireNames) {
    testing::ScopedRecordingSink sink;
    UiMessageLimiter limiter;
    log_ui_message(limiter, UiLogLevel::Warn, "w");
    ASSERT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(sink->records()[0].level, log::Level::Warn);
    EXPECT_EQ(sink->records()[0].message, "Interface warning");
    EXPECT_EQ(domain::wire::read_json<UiLogLevel>("warn"), UiLogLevel::Warn);
    EXPECT_EQ(domain::wire::read_json<UiLogLevel>("error"), UiLogLevel::Error);
    for (std::string_view refused : {"info", "Warn", "ERROR", ""}) {
        EXPECT_FALSE(domain::wire::read_json<UiLogLevel>(std::string(refused)).has_value())
            << refused;
    }
}

// The budget is spent before the sink's level filter has its say: five filtered warnings leave no
// record but use five places of the window.
TEST(UiMessages, ASuppressedRecordStillCountsAgainstTheBudget) {
    testing::ScopedRecordingSink sink(log::Level::Error);  // warnings are filtered out
    UiMessageLimiter limiter;
    for (int i = 0; i < 5; ++i) {
        log_ui_message(limiter, UiLogLevel::Warn, "filtered");
    }
    EXPECT_TRUE(sink->records().empty());
    EXPECT_EQ(limiter.window_count(), 5u);
}

}  // namespace
}  // namespace zuno::core::diagnostics
