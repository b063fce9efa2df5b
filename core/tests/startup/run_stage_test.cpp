/*
 * Checks the wrapper that runs one start-up stage and the helper that measures how long it took. A
 * stage's success or failure must reach the caller, and each run must leave a single record that
 * names the stage and carries its duration.
 */
#include <gtest/gtest.h>

#include <expected>

#include "zuno/core/app/run_stage.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::app {
namespace {

using namespace std::chrono_literals;

TEST(RunStage, LogsTheOutcomeAndPassesItOn) {
    struct Row {
        bool ok;
        const char* message;
        domain::log::Level level;
    };
    for (const Row& row : {Row{true, "bootstrap stage done", domain::log::Level::Info},
                           Row{false, "bootstrap stage failed", domain::log::Level::Error}}) {
        // A fresh sink for each row keeps the first row's record out of the second row's count.
        testing::ScopedRecordingSink sink;
        auto outcome = run_stage("database", [&]() -> std::expected<int, std::string> {
            if (row.ok) {
                return 7;
            }
            return std::unexpected("broken");
        });
        EXPECT_EQ(outcome.has_value(), row.ok);
        auto records = sink->records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].message, row.message);
        EXPECT_EQ(records[0].level, row.level);
        EXPECT_EQ(records[0].target, kBootstrapTarget);
        ASSERT_EQ(records[0].fields.size(), 2u);
        EXPECT_EQ(records[0].fields[0].name, "stage");
        EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "database");
        // Just the name is compared here, because the duration differs from run to run.
        EXPECT_EQ(records[0].fields[1].name, "elapsed_ms");
    }
}

TEST(ElapsedMs, WholeMillisecondsNeverNegative) {
    const auto t0 = std::chrono::steady_clock::now();
    struct Row {
        std::chrono::steady_clock::duration after;
        std::uint64_t expected;
        const char* why;
    };
    // 1999 microseconds are 1.999 ms and must give 1, not 2. The result is unsigned, so a
    // difference of -5 ms has to be held at 0 or it would wrap to a huge number.
    const Row rows[] = {
        {2500ms, 2500, "a stage of 2.5 s"},
        {std::chrono::microseconds(1999), 1, "the fraction is dropped"},
        {-5ms, 0, "a clock reading earlier than the start"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(elapsed_ms(t0, t0 + row.after), row.expected);
    }
}

}  // namespace
}  // namespace zuno::core::app
