/*
 * Checks both results of turning an AppError into an IPC error: the JSON returned to the caller
 * and the log record written on the way. A recording sink has to be in place before the
 * conversion, because the record is written during the call. The JSON tests compare the dumped
 * text exactly, so member order and the absence of extra members count too. The log tests cover
 * the level, the fields, the joined causes and what a level filter holds back.
 */
#include <gtest/gtest.h>

#include "zuno/core/ipc/error.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::ipc {
namespace {

using domain::AppError;
using domain::Severity;
using domain::log::Level;

// Returns a marker for an absent field, so a test can tell it from one that is present and empty.
// A field that holds something other than a string makes std::get throw, which fails the test.
std::string field_text(const domain::log::Record& record, std::string_view name) {
    for (const auto& f : record.fields) {
        if (f.name == name) {
            return std::get<std::string>(f.value);
        }
    }
    return "<missing>";
}

TEST(ToIpcError, WireMembersInKeyOrderWithAndWithoutContext) {
    testing::ScopedRecordingSink sink;
    struct Case {
        const char* reason;
        AppError error;
        const char* expected;
    };
    // Having no context and having a null one are different: the first leaves the member out, the
    // second writes it as null.
    const Case cases[] = {
        {"no context: exactly three members",
         AppError("IPC_INVALID_ARGUMENT", Severity::Warning, "Invalid argument: position"),
         R"({"code":"IPC_INVALID_ARGUMENT","message":"Invalid argument: position","severity":"warning"})"},
        {"a context sits between code and message",
         AppError("BACKUP_FILE_INVALID", Severity::Warning, "The file is not a readable backup")
             .with_context({{"reason", "not valid JSON"}}),
         R"({"code":"BACKUP_FILE_INVALID","context":{"reason":"not valid JSON"},"message":"The file is not a readable backup","severity":"warning"})"},
        {"a present null context is kept as null",
         AppError("TRACK_NOT_FOUND", Severity::Low, "This track no longer exists")
             .with_context(nullptr),
         R"({"code":"TRACK_NOT_FOUND","context":null,"message":"This track no longer exists","severity":"low"})"},
        {"severity is lowercase on the wire",
         AppError("AUDIO_CONFIG_FAILED", Severity::Critical, "no output"),
         R"({"code":"AUDIO_CONFIG_FAILED","message":"no output","severity":"critical"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_ipc_error(c.error).dump(), c.expected) << c.reason;
    }
}

TEST(ToIpcError, SeverityChoosesTheLogLevel) {
    // Four severities share three levels: Critical and High both become Error.
    const std::pair<Severity, Level> levels[] = {
        {Severity::Critical, Level::Error},
        {Severity::High, Level::Error},
        {Severity::Warning, Level::Warn},
        {Severity::Low, Level::Info},
    };
    for (auto [severity, level] : levels) {
        testing::ScopedRecordingSink sink;
        to_ipc_error(AppError("FS_IO_FAILED", severity, "x"));
        auto records = sink->records();
        ASSERT_EQ(records.size(), 1u) << "one line per error";
        EXPECT_EQ(records[0].level, level);
    }
}

TEST(ToIpcError, OneLineWithFiveFieldsAndTheJoinedCauseChain) {
    testing::ScopedRecordingSink sink;
    // The causes are nested from the inside out: C inside B, and B inside A below. The log joins
    // them from the outermost inwards, giving "A: B: C".
    auto inner = std::make_shared<const domain::ErrorCause>(
        "B", std::make_shared<const domain::ErrorCause>("C"));
    auto error = attach_error_source(AppError("LEDGER_FOLDER_OPEN_FAILED", Severity::High,
                                              "Could not open the ledger backups folder"),
                                     std::make_shared<const domain::ErrorCause>("A", inner));
    // Counts two lines back into the statement that builds the error, the place the record must
    // name. Adding a line between them or reflowing that statement makes the number wrong.
    int line = __LINE__ - 2;
    to_ipc_error(std::move(error));
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    EXPECT_EQ(r.target, "zuno_lib::error");
    EXPECT_EQ(r.message, "Could not open the ledger backups folder")
        << "the message is the line's first field";
    std::vector<std::string> names;
    for (const auto& f : r.fields) {
        names.push_back(f.name);
    }
    // The whole list is compared, so the order of the fields matters. With the message they make
    // five.
    EXPECT_EQ(names, (std::vector<std::string>{"code", "severity", "site", "source"}));
    EXPECT_EQ(field_text(r, "code"), "LEDGER_FOLDER_OPEN_FAILED");
    EXPECT_EQ(field_text(r, "severity"), "High") << "the log writes the variant name";
    EXPECT_EQ(field_text(r, "source"), "A: B: C");
    auto site = field_text(r, "site");
    EXPECT_NE(site.find("ipc_error_test.cpp:"), std::string::npos) << site;
    EXPECT_TRUE(site.ends_with(":" + std::to_string(line))) << site;
}

TEST(ToIpcError, NoCauseLogsAnEmptySourceAndAFilterAtErrorHidesWarnings) {
    {
        // The inner block ends this sink before the filtered one below is installed.
        testing::ScopedRecordingSink sink;
        to_ipc_error(AppError("QUEUE_EMPTY", Severity::Warning, "The queue is empty"));
        ASSERT_EQ(sink->records().size(), 1u);
        EXPECT_EQ(field_text(sink->records()[0], "source"), "") << "present, empty";
    }
    // Warning logs at Warn and Low at Info, both under this threshold, so neither leaves a record.
    // The returned JSON must not depend on that filter.
    testing::ScopedRecordingSink at_error(Level::Error);
    auto wire = to_ipc_error(AppError("QUEUE_EMPTY", Severity::Warning, "The queue is empty"));
    to_ipc_error(AppError("QUEUE_EMPTY", Severity::Low, "The queue is empty"));
    EXPECT_TRUE(at_error->records().empty());
    EXPECT_EQ(wire["code"], "QUEUE_EMPTY") << "the front end gets the error either way";
}

}  // namespace
}  // namespace zuno::core::ipc
