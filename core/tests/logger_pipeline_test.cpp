/*
 * Runs the whole logging pipeline on real files: a line passes the filter, waits in a bounded
 * queue and is written to the file of its UTC day. A manual clock makes file names and timestamps
 * exact. Lines reach the disk through the queue's writer, so the tests read a file only after the
 * inner scope has ended the pipeline. Tests of a failing start call Pipeline::start directly and
 * examine the error it returns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include <fmt/format.h>

#include "helpers/log_fixtures.hpp"
#include "helpers/temp_folder.hpp"
#include "logger/thread_id.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::logger {
namespace {

using namespace std::chrono_literals;
using testing::InstalledPipeline;
using testing::ManualWallClock;
using testing::march_first;
using testing::read_lines;
namespace log = domain::log;

// Common options without a console copy; tests that need another capacity, filter or console
// change the result before use. The pipeline reads its time through the given clock, so a later
// clock.set moves the time of a running pipeline.
PipelineOptions options_for(const std::filesystem::path& folder, const ManualWallClock& clock) {
    PipelineOptions options;
    options.folder = folder;
    options.clock = clock.clock();
    options.console = nullptr;
    return options;
}

TEST(LoggerPipeline, WritesExactJsonLinesThroughTheQueue) {
    testing::TempFolder temp;
    ManualWallClock clock(march_first(10h + 123456us));
    auto logs = temp.path() / "state" / "logs";  // missing parents are created
    {
        InstalledPipeline pipeline(options_for(logs, clock));
        log::info("zuno_lib::logger", "hello",
                  {{"count", 3}, {"ok", true}, {"ratio", 0.5}, {"name", "x\"y\n"}});
        log::warn("zuno_ui", "Interface warning", {{"message", "second"}});
        // The default filter stops this line before the file, which is why four calls give three
        // lines.
        log::debug("zuno_lib::logger", "below the default level");
        // The byte 0xff can occur nowhere in UTF-8. The number is 2 to the power of 63, one more
        // than a signed 64-bit integer can hold, so a signed conversion would show up as a
        // negative value.
        log::error("zuno_audio", std::string("bad \xff byte"), {{"big", std::uint64_t{1} << 63}});
    }
    // All the lines were logged from this thread, so its id, asked for afterwards, is the one they
    // carry.
    auto id = current_log_thread_id();
    auto lines = read_lines(logs / "zuno.2026-03-01.log");
    ASSERT_EQ(lines.size(), 3u);
    // In the raw strings a backslash stands for itself, so the escaped quote and newline are shown
    // as the file holds them. Doubled braces come out of fmt::format as single ones. The message
    // is the first member of fields, and the others follow in the order of the call.
    EXPECT_EQ(lines[0],
              fmt::format(
                  R"j({{"timestamp":"2026-03-01T10:00:00.123456Z","level":"INFO",)j"
                  R"j("fields":{{"message":"hello","count":3,"ok":true,"ratio":0.5,)j"
                  R"j("name":"x\"y\n"}},"target":"zuno_lib::logger","threadId":"ThreadId({})"}})j",
                  id));
    // Two members of one name side by side, in recording order.
    EXPECT_EQ(lines[1],
              fmt::format(R"j({{"timestamp":"2026-03-01T10:00:00.123456Z","level":"WARN",)j"
                          R"j("fields":{{"message":"Interface warning","message":"second"}},)j"
                          R"j("target":"zuno_ui","threadId":"ThreadId({})"}})j",
                          id));
    // An invalid byte is replaced, never refused; a large unsigned stays a number.
    EXPECT_EQ(
        lines[2],
        fmt::format(
            R"j({{"timestamp":"2026-03-01T10:00:00.123456Z","level":"ERROR",)j"
            "\"fields\":{{\"message\":\"bad \xEF\xBF\xBD byte\",\"big\":9223372036854775808}},"
            R"j("target":"zuno_audio","threadId":"ThreadId({})"}})j",
            id));
}

TEST(LoggerPipeline, EachThreadHasItsOwnThreadId) {
    testing::TempFolder temp;
    ManualWallClock clock(march_first(1h));
    std::uint64_t other_id = 0;
    {
        InstalledPipeline pipeline(options_for(temp.path(), clock));
        log::info("zuno_lib", "from the test thread");
        // The join comes before other_id is read, so there is no data race, and before the scope
        // ends, so the pipeline is still there for the second line.
        std::thread([&] {
            other_id = current_log_thread_id();
            log::info("zuno_lib", "from another thread");
        }).join();
    }
    auto lines = read_lines(temp / "zuno.2026-03-01.log");
    ASSERT_EQ(lines.size(), 2u);
    // The ids are compared only with each other, as their values depend on which threads asked
    // before.
    EXPECT_NE(other_id, current_log_thread_id());
    EXPECT_NE(lines[1].find(fmt::format("\"threadId\":\"ThreadId({})\"", other_id)),
              std::string::npos);
}

TEST(LoggerPipeline, LinesAfterUtcMidnightGoToTheNextDaysFile) {
    testing::TempFolder temp;
    // The last microsecond of 1 March. Together with the second time, one microsecond past
    // midnight, it pins the change of file to the exact day boundary.
    ManualWallClock clock(march_first(23h + 59min + 59s + 999999us));
    {
        InstalledPipeline pipeline(options_for(temp.path(), clock));
        log::info("zuno_lib", "before midnight");
        // Gets the first line written while the clock still shows 1 March. Without the flush the
        // writer might take it up only after the clock has moved.
        pipeline.flush();
        clock.set(march_first(24h + 1us));
        log::info("zuno_lib", "after midnight");
    }
    auto day1 = read_lines(temp / "zuno.2026-03-01.log");
    auto day2 = read_lines(temp / "zuno.2026-03-02.log");
    ASSERT_EQ(day1.size(), 1u);
    ASSERT_EQ(day2.size(), 1u);
    EXPECT_NE(day1[0].find("\"2026-03-01T23:59:59.999999Z\""), std::string::npos);
    EXPECT_NE(day1[0].find("before midnight"), std::string::npos);
    EXPECT_NE(day2[0].find("\"2026-03-02T00:00:00.000001Z\""), std::string::npos);
    EXPECT_NE(day2[0].find("after midnight"), std::string::npos);
}

// A flush with nothing left to write used to leave the writer spinning with the queue's lock
// held, so the next line blocked its caller for ever. The steps run on a thread of their own so
// that a hang fails the test instead of stopping it.
TEST(LoggerPipeline, AFlushOfAnEmptyQueueLeavesTheQueueUsable) {
    testing::TempFolder temp;
    ManualWallClock clock(march_first(9h));
    {
        InstalledPipeline pipeline(options_for(temp.path(), clock));
        auto steps = std::async(std::launch::async, [&] {
            log::info("zuno_lib", "first");
            pipeline.flush();
            pipeline.flush();  // nothing pending
            // The writer takes that flush up before the next line comes.
            while (pipeline->queue().flush_pending()) {
                // Sleeping between checks leaves the processor to the writer. If the flush were
                // never taken up, this loop would not end, and the time limit below would catch
                // it.
                std::this_thread::sleep_for(1ms);
            }
            log::info("zuno_lib", "second");
            pipeline.flush();
        });
        if (steps.wait_for(10s) != std::future_status::ready) {
            ADD_FAILURE() << "a line after a flush of an empty queue never got through";
            // Returning would hang too, because the destructor of a future from std::async waits
            // for its thread. _Exit skips destructors and does not flush streams, so the failure
            // message has to be flushed first.
            std::fflush(nullptr);
            std::_Exit(1);
        }
    }
    auto lines = read_lines(temp / "zuno.2026-03-01.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("second"), std::string::npos);
}

TEST(LoggerPipeline, TheCurrentDaysFileIsAppendedTo) {
    testing::TempFolder temp;
    // Written before the start and closed with a newline, so the new line stands on its own and
    // the count of two holds.
    testing::write_file(temp / "zuno.2026-03-01.log", "earlier line\n");
    ManualWallClock clock(march_first(8h));
    {
        InstalledPipeline pipeline(options_for(temp.path(), clock));
        log::info("zuno_lib", "later line");
    }
    auto lines = read_lines(temp / "zuno.2026-03-01.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier line");
}

TEST(LoggerPipeline, AFullQueueDropsNewLinesWithoutBlocking) {
    testing::TempFolder temp;
    ManualWallClock clock(march_first(1h));
    auto options = options_for(temp.path(), clock);
    options.queue_capacity = 100;
    {
        InstalledPipeline pipeline(std::move(options));
        // Has to come before the loop, otherwise the writer could empty the queue meanwhile and
        // the number of dropped lines would vary.
        pipeline->queue().hold_writer(true);
        // With the writer held nothing leaves the queue: if a producer waited for room, this
        // loop would never end.
        for (int i = 0; i < 1000; ++i) {
            log::info("zuno_lib", fmt::format("line {}", i));
        }
        EXPECT_EQ(pipeline->queue().dropped(), 900u);
        // Released before the scope ends, so that the hundred waiting lines can still be written.
        pipeline->queue().hold_writer(false);
    }
    auto lines = read_lines(temp / "zuno.2026-03-01.log");
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_NE(lines.back().find("line 99\""), std::string::npos);  // the newest were dropped
}

TEST(LoggerPipeline, LevelChangeReachesOnlyTheCoreTargets) {
    testing::TempFolder temp;
    ManualWallClock clock(march_first(1h));
    {
        InstalledPipeline pipeline(options_for(temp.path(), clock));
        // The setting debug means info for everything and debug for zuno_lib, zuno_store and
        // zuno_domain. The lines of zuno_audio and zuno_library therefore fall under the bare info
        // and are dropped, and the change itself is logged as the first line.
        apply_level_to(pipeline->filter_slot(), domain::LogLevel::Debug);
        log::debug("zuno_lib::logger", "core debug");
        log::debug("zuno_store::tracks", "store debug");
        log::debug("zuno_audio", "audio debug");
        log::debug("zuno_library", "not below zuno_lib at a :: boundary");
        log::trace("zuno_lib", "trace stays off at debug");
        // The filter in force until here would let an info line through. That none about this
        // change appears shows that the new filter is already in place when it is logged.
        apply_level_to(pipeline->filter_slot(), domain::LogLevel::Warn);
        log::info("zuno_lib", "info after warn");
        log::warn("zuno_lib", "warn after warn");
    }
    auto lines = read_lines(temp / "zuno.2026-03-01.log");
    // The four are the change to debug, the core line, the store line and the final warning.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(R"j("fields":{"message":"Log level changed","level":"debug"})j"),
              std::string::npos);
    EXPECT_NE(lines[0].find(R"j("target":"zuno_lib::logger")j"), std::string::npos);
    EXPECT_NE(lines[1].find("core debug"), std::string::npos);
    EXPECT_NE(lines[2].find("store debug"), std::string::npos);
    // The change to warn writes no "Log level changed": it is an info line.
    EXPECT_NE(lines[3].find("warn after warn"), std::string::npos);
}

TEST(LoggerPipeline, ALevelChangeWithoutALiveLoggerIsLoggedAsAWarning) {
    testing::ScopedRecordingSink sink;
    // An empty weak_ptr cannot be locked, just like one whose logger has been destroyed. The
    // failure reaches the caller as a log line, not as an exception.
    apply_level_to(std::weak_ptr<FilterSlot>(), domain::LogLevel::Debug);
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, log::Level::Warn);
    EXPECT_EQ(records[0].message, "Could not change the log level");
    ASSERT_EQ(records[0].fields.size(), 1u);
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "subscriber no longer exists");
}

TEST(LoggerPipeline, AValidEnvironmentFilterIsUsedAndAnInvalidOneIgnored) {
    // Two flags are needed because a filter can be accepted and still drop the line: info, with
    // its trailing comma comes from the environment, yet its bare info refuses the debug line of
    // zuno_audio.
    struct Case {
        std::optional<std::string> env;
        bool from_env;
        bool audio_debug_written;
        const char* why;
    };
    const Case cases[] = {
        {"zuno_audio=debug", true, true, "a valid filter replaces the defaults"},
        {"zuno_audio=loud", false, false, "an unknown level: defaults"},
        {"info,", true, false, "a trailing comma is only an empty item"},
        {"", false, false, "an empty value holds no directive"},
        {std::string("zuno_audio=debug\xff"), false, false, "not UTF-8: defaults"},
        {std::nullopt, false, false, "absent: defaults"},
    };
    for (const auto& c : cases) {
        testing::TempFolder temp;
        ManualWallClock clock(march_first(1h));
        auto options = options_for(temp.path(), clock);
        options.env_filter = c.env;
        {
            InstalledPipeline pipeline(std::move(options));
            // Asked while the pipeline lives; the file is read only after the scope has ended it.
            EXPECT_EQ(pipeline->level_from_env(), c.from_env) << c.why;
            log::debug("zuno_audio", "audio debug");
        }
        // One debug line is logged per row, so the file holds either that line or none. The
        // defaults keep zuno_audio at info, so a row that falls back to them expects none.
        EXPECT_EQ(read_lines(temp / "zuno.2026-03-01.log").size(), c.audio_debug_written ? 1u : 0u)
            << c.why;
    }
}

TEST(LoggerPipeline, ConsoleCopyIsColouredUnlessTurnedOff) {
    for (bool color : {true, false}) {
        testing::TempFolder temp;
        ManualWallClock clock(march_first(10h));
        auto options = options_for(temp.path(), clock);
        // A temporary file stands in for the terminal and is removed by the system when closed.
        // The test owns it, so it has to stay open until the pipeline has ended.
        std::FILE* console = std::tmpfile();
        ASSERT_NE(console, nullptr);
        options.console = console;
        options.color = color;
        {
            InstalledPipeline pipeline(std::move(options));
            log::warn("zuno_lib::x", "careful", {{"path", "/tmp/a"}, {"n", 2}});
        }
        // C streams need a flush or a reposition between writing and reading, and the rewind goes
        // back to the first byte the pipeline wrote.
        std::fflush(console);
        std::rewind(console);
        // At most 511 bytes are read, so a much longer line would be cut off and need a larger
        // buffer.
        char buffer[512] = {};
        auto n = std::fread(buffer, 1, sizeof buffer - 1, console);
        std::fclose(console);
        std::string text(buffer, n);
        // With colour only the escape code for yellow is looked for. Without it the whole line is
        // compared, down to the two spaces before WARN, the quotes round the text value and the
        // bare number.
        if (color) {
            EXPECT_NE(text.find("\x1b[33m"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, "2026-03-01T10:00:00.000000Z  WARN careful path=\"/tmp/a\" n=2\n");
        }
        EXPECT_EQ(text.find("zuno_lib::x"), std::string::npos) << "the console form has no target";
    }
}

TEST(LoggerPipeline, AFolderThatCannotBeCreatedIsTheDirectoryError) {
    testing::TempFolder temp;
    // The parent of the wanted folder is a regular file, so creating the folder has to fail
    // whatever rights the test runs with.
    testing::write_file(temp / "file", "a regular file where a folder is expected");
    ManualWallClock clock(march_first(1h));
    auto started = Pipeline::start(options_for(temp / "file" / "logs", clock));
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(started.error().code(), "LOGGER_DIR_CREATE_ERROR");
    EXPECT_EQ(started.error().message(), "Could not create log folder");
    EXPECT_EQ(started.error().severity(), domain::Severity::High);
    // The file error stays attached as the cause, while the message above is the general one.
    EXPECT_NE(started.error().source_chain_text().find("file operation failed for"),
              std::string::npos);
}

TEST(LoggerPipeline, ADaysFileThatCannotBeOpenedIsTheSetupError) {
    testing::TempFolder temp;
    // A folder takes the name of the day's file, so opening that for writing fails. The log folder
    // itself exists, which is why the error is the setup one and not the directory one.
    std::filesystem::create_directories(temp / "zuno.2026-03-01.log" / "occupied");
    ManualWallClock clock(march_first(1h));
    auto started = Pipeline::start(options_for(temp.path(), clock));
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(started.error().code(), "LOGGER_SETUP_ERROR");
    EXPECT_EQ(started.error().message(), "Could not setup logger");
}

// A symbolic link where the day's file belongs is never followed, whether its target exists or
// not: at start it is the setup error, at the day change it is reported once on the console and
// the lines stay in the current file. The link's target is left as it was.
TEST(LoggerPipeline, ADaysFileThatIsALinkIsNeverFollowed) {
    // The rows cross two questions: whether the link's target exists, and whether the link is met
    // at the start or at the day change.
    const struct {
        const char* reason;
        bool target_exists;
        bool at_start;
    } rows[] = {
        {"a link to a file outside, at start", true, true},
        {"a dangling link, at start: opening would create its target", false, true},
        {"a link to a file outside, at the day change", true, false},
        {"a dangling link, at the day change", false, false},
    };
    for (const auto& r : rows) {
        testing::TempFolder temp;
        const auto logs = temp / "logs";
        const auto target = temp / "elsewhere";
        std::filesystem::create_directories(logs);
        if (r.target_exists) {
            testing::write_file(target, "not a log\n");
        }
        // The clock below stands at 23:59 on 1 March, so a link with that date is met at once and
        // one dated 2 March only after midnight.
        const auto day = r.at_start ? "zuno.2026-03-01.log" : "zuno.2026-03-02.log";
        // A symbolic link can be made without its target, which gives the dangling rows.
        std::filesystem::create_symlink(target, logs / day);
        ManualWallClock clock(march_first(23h + 59min));
        if (r.at_start) {
            auto started = Pipeline::start(options_for(logs, clock));
            ASSERT_FALSE(started.has_value()) << r.reason;
            EXPECT_EQ(started.error().code(), "LOGGER_SETUP_ERROR") << r.reason;
        } else {
            ::testing::internal::CaptureStderr();
            {
                InstalledPipeline pipeline(options_for(logs, clock));
                log::info("zuno_lib", "before midnight");
                pipeline.flush();
                // Two lines follow the change of day, so a report made for every line would show
                // up twice in the captured text.
                clock.set(march_first(24h + 1s));
                log::info("zuno_lib", "after midnight");
                log::info("zuno_lib", "later still");
            }
            // Read after the pipeline has ended, so reports the writer makes late are included.
            // The leading :: reaches GoogleTest's namespace, since plain testing means
            // zuno::testing here.
            const std::string console = ::testing::internal::GetCapturedStderr();
            // The message goes to standard error although options_for turns the console copy off.
            // Its last part is the Linux text for ELOOP, so the comparison depends on the
            // platform.
            EXPECT_EQ(console, fmt::format("zuno: could not open the next day's log file in {}: "
                                           "Too many levels of symbolic links\n",
                                           logs.string()))
                << r.reason << ": reported once";
            // One line from before midnight and two from after it, all in the file of 1 March.
            EXPECT_EQ(read_lines(logs / "zuno.2026-03-01.log").size(), 3u)
                << r.reason << ": the current file is kept";
        }
        EXPECT_TRUE(std::filesystem::is_symlink(logs / day)) << r.reason;
        // In the dangling rows this shows that no open went through the link, since that would
        // have created the target.
        EXPECT_EQ(std::filesystem::exists(target), r.target_exists) << r.reason;
        if (r.target_exists) {
            EXPECT_EQ(testing::read_file(target), "not a log\n") << r.reason;
        }
    }
}

}  // namespace
}  // namespace zuno::core::logger
