// The process-wide entry points keep state for the whole run, so each case runs in a child
// process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "helpers/temp_folder.hpp"
#include "logger/timestamp.hpp"
#include "zuno/core/logger/logger.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/testing/child_process.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::logger {
namespace {

namespace log = domain::log;

// Starts the real logger in a child with ZUNO_LOG as given, applies `debug`, logs a core debug
// line and returns today's log lines.
std::vector<std::string> run_with_env(const char* env_value) {
    // The folder belongs to the parent, so it outlives the child and its log file can still be
    // read after the child has ended.
    testing::TempFolder temp;
    auto end = testing::run_in_child([&] {
        std::freopen("/dev/null", "w", stdout);  // the console copy
        // Both branches touch the variable, so a ZUNO_LOG inherited from the shell that runs the
        // tests cannot leak into the nullptr case. This must come before init_logger, whose filter
        // is what the cases vary.
        if (env_value) {
            ::setenv("ZUNO_LOG", env_value, 1);
        } else {
            ::unsetenv("ZUNO_LOG");
        }
        auto guard = init_logger(temp / "logs");
        // The parent judges the child by its exit code, so a failed init ends with 2 and trips the
        // exit_code == 0 check below.
        if (!guard) {
            std::_Exit(2);
        }
        // Must follow init_logger: a level applied before the logger exists has no effect, as a
        // later test pins.
        apply_log_level(domain::LogLevel::Debug);
        log::debug("zuno_lib::app", "core debug");
        log::info("zuno_lib::app", "core info");
    });
    EXPECT_TRUE(end.exited && end.exit_code == 0);
    // The parent rebuilds the file name from the UTC date, so the lookup does not depend on the
    // local time zone.
    return testing::read_lines(
        temp / "logs" / ("zuno." + format_utc_date(std::chrono::system_clock::now()) + ".log"));
}

bool any_contains(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& l : lines) {
        if (l.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The filter parses, so the Debug setting applied after init is ignored: no change is logged, the
// debug line is dropped and the info line passes.
TEST(LoggerProcess, AValidEnvironmentFilterFreezesTheLevel) {
    auto lines = run_with_env("zuno_lib=info");
    EXPECT_FALSE(any_contains(lines, "Log level changed"));
    EXPECT_FALSE(any_contains(lines, "core debug"));
    EXPECT_TRUE(any_contains(lines, "core info"));
}

TEST(LoggerProcess, AnUnparseableEnvironmentFilterLeavesTheSettingInCharge) {
    auto lines = run_with_env("zuno_lib=%%");
    // The searched text spans two neighbouring JSON fields, so it pins the new level as well as
    // the message.
    EXPECT_TRUE(any_contains(lines, R"j("message":"Log level changed","level":"debug")j"));
    EXPECT_TRUE(any_contains(lines, "core debug"));
}

TEST(LoggerProcess, WithoutTheVariableTheSettingApplies) {
    auto lines = run_with_env(nullptr);
    EXPECT_TRUE(any_contains(lines, "core debug"));
}

TEST(LoggerProcess, NoColorTurnsTheConsoleColoursOff) {
    const std::pair<const char*, bool> cases[] = {
        {"1", false},     // set: plain text
        {"", true},       // set but empty: colours stay
        {nullptr, true},  // absent: colours
    };
    for (const auto& [value, coloured] : cases) {
        testing::TempFolder temp;
        auto console = temp / "console.txt";
        auto end = testing::run_in_child([&] {
            // The console goes to a regular file, so the cases that expect colours also show that
            // colouring does not depend on a terminal.
            std::freopen(console.c_str(), "w", stdout);
            if (value) {
                ::setenv("NO_COLOR", value, 1);
            } else {
                ::unsetenv("NO_COLOR");
            }
            auto guard = init_logger(temp / "logs");
            log::info("zuno_lib::app", "to the console");
            // Empties the stdio buffer inside the child, so the text is in the file before the
            // parent reads it, however the child ends.
            std::fflush(stdout);
        });
        EXPECT_TRUE(end.exited && end.exit_code == 0);
        auto text = testing::read_file(console);
        EXPECT_NE(text.find("to the console"), std::string::npos);
        // ANSI colour sequences start with the escape byte. Comparing its presence with the flag
        // checks both directions: none when plain, at least one when coloured.
        EXPECT_EQ(text.find('\x1b') != std::string::npos, coloured) << (value ? value : "absent");
    }
}

TEST(LoggerProcess, ApplyingALevelBeforeTheLoggerExistsDoesNothing) {
    auto end = testing::run_in_child([] {
        testing::ScopedRecordingSink sink;
        apply_log_level(domain::LogLevel::Debug);
        // The sink's records live in the child's memory, so the verdict travels as the exit code:
        // 0 when nothing was recorded, 1 otherwise.
        std::_Exit(sink->records().empty() ? 0 : 1);
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exit_code, 0);
}

TEST(LoggerProcess, ASecondInitInstallsNothingNew) {
    testing::TempFolder temp;
    auto end = testing::run_in_child([&] {
        std::freopen("/dev/null", "w", stdout);
        auto first = init_logger(temp / "first");
        auto second = init_logger(temp / "second");
        // The second call must also give a usable guard; a repeated init is no error, it just
        // leaves the first folder in use.
        if (!first || !second) {
            std::_Exit(2);
        }
        log::info("zuno_lib", "where does this go");
    });
    EXPECT_TRUE(end.exited && end.exit_code == 0);
    auto name = "zuno." + format_utc_date(std::chrono::system_clock::now()) + ".log";
    // Exactly one line also shows that neither init writes a line of its own and that the record
    // is not written twice.
    EXPECT_EQ(testing::read_lines(temp / "first" / name).size(), 1u);
    EXPECT_EQ(testing::read_lines(temp / "second" / name).size(), 0u);
}

}  // namespace
}  // namespace zuno::core::logger
