/*
 * Checks the reading of the marker that a crash leaves behind and what the next start does with
 * it. The first test feeds text straight to read_crash_marker, which gives a CrashReport or an
 * error. The others put a crash-marker.json into a temporary folder and call check_crash_marker,
 * which returns the report, logs the crash and moves the marker to last-crash.json. A marker that
 * cannot be read still yields a report, a placeholder, and one that cannot be archived is removed
 * instead, so that the same crash is not reported at every start.
 */
#include <gtest/gtest.h>

#include "crash/crash_marker_reader.hpp"
#include "helpers/temp_folder.hpp"
#include "zuno/core/crash/crash_marker_check.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::crash {
namespace {

namespace fs = std::filesystem;

// The other members stay at their defaults, which is what a marker naming only a message should
// give.
CrashReport with_message(std::string message) {
    CrashReport r;
    r.message = std::move(message);
    return r;
}

TEST(CrashMarkerReader, StrictReadingRules) {
    struct Case {
        std::string text;
        std::optional<CrashReport> expected;  // nullopt: refused
        const char* why;
    };
    // The members follow declaration order: version, timestamp, message, location, thread,
    // backtrace. The array form below depends on the same order, while the object form may name
    // them in any order.
    CrashReport full{"0.1.6", "2026-03-01T10:00:00+00:00", "boom", "a.cpp:1:2", "main", "0: f"};
    // An absent member is read as an empty string, but a null one is refused. A repeated name is
    // refused at the top level even when it is unknown; inside the value of an unknown member it
    // passes, as the third case shows.
    const Case cases[] = {
        {"{}", CrashReport{}, "every member is optional"},
        {R"({"message":"x","extra":1})", with_message("x"), "unknown members are skipped"},
        {R"({"extra":{"message":1,"message":[2]},"message":"x"})", with_message("x"),
         "whatever an unknown member holds is skipped"},
        {R"({"backtrace":"0: f","location":"a.cpp:1:2","message":"boom","thread":"main",)"
         R"("timestamp":"2026-03-01T10:00:00+00:00","version":"0.1.6"})",
         full, "the document the hook writes"},
        {R"(["0.1.6","2026-03-01T10:00:00+00:00","boom","a.cpp:1:2","main","0: f"])", full,
         "the array form in field order"},
        {R"(["v"])", CrashReport{"v", "", "", "", "", ""}, "a shorter array leaves the rest empty"},
        {" {\"message\":\"x\"} \n", with_message("x"), "whitespace around the object"},
        {R"({"message":1})", std::nullopt, "a known member of the wrong type"},
        {R"({"message":null})", std::nullopt, "null is no string"},
        {R"({"message":{"a":"b"}})", std::nullopt, "an object is no string"},
        {R"({"message":"a","message":"b"})", std::nullopt, "a member name twice"},
        {R"({"extra":1,"extra":2})", std::nullopt, "an unknown member name twice"},
        {R"({"message":"x"} trailing)", std::nullopt, "text after the object"},
        {R"({"message":"x"}{})", std::nullopt, "a second document"},
        {R"(["a","b","c","d","e","f","g"])", std::nullopt, "more than six strings"},
        {R"(["a",1])", std::nullopt, "an array holding a number"},
        {R"("just text")", std::nullopt, "neither object nor array"},
        {"", std::nullopt, "empty"},
        {R"({"message":"x")", std::nullopt, "cut short"},
    };
    for (const auto& c : cases) {
        auto read = read_crash_marker(c.text);
        if (c.expected) {
            // The streamed read.error() is evaluated only if the assertion fails, which is when
            // there is an error to read.
            ASSERT_TRUE(read.has_value()) << c.why << ": " << read.error();
            EXPECT_EQ(*read, *c.expected) << c.why;
        } else {
            EXPECT_FALSE(read.has_value()) << c.why;
            // The EXPECT above does not stop the test, and calling error() on a result that holds
            // a value is undefined behaviour.
            if (!read) {
                EXPECT_FALSE(read.error().empty()) << c.why;
            }
        }
    }
}

TEST(CrashMarkerCheck, NoMarkerMeansNoReportAndNoLog) {
    testing::TempFolder temp;
    testing::ScopedRecordingSink sink;
    auto check = check_crash_marker(temp.path());
    EXPECT_FALSE(check.report.has_value());
    EXPECT_FALSE(check.pending);
    EXPECT_TRUE(sink->records().empty());
}

TEST(CrashMarkerCheck, AMarkerIsArchivedReportedAndLoggedOnce) {
    testing::TempFolder temp;
    // An archive from an earlier crash is already there, so the move has to replace it.
    testing::write_file(temp / "last-crash.json", "an earlier crash");
    const std::string marker = R"({"location":"src/a.cpp:3:4","message":"boom","version":"0.1.6"})";
    testing::write_file(temp / "crash-marker.json", marker);
    testing::ScopedRecordingSink sink;
    auto check = check_crash_marker(temp.path());
    ASSERT_TRUE(check.report.has_value());
    EXPECT_TRUE(check.pending);
    EXPECT_EQ(check.report->message, "boom");
    EXPECT_FALSE(fs::exists(temp / "crash-marker.json"));
    EXPECT_EQ(testing::read_file(temp / "last-crash.json"), marker);  // replaced, byte for byte
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "The previous run ended in a crash");
    EXPECT_EQ(records[0].target, "zuno_lib::crash");
    // The crash line carries the version as its first field and the location as its second.
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "0.1.6");
    EXPECT_EQ(std::get<std::string>(records[0].fields[1].value), "src/a.cpp:3:4");

    // The first check moved the marker away, so the second finds none; last-crash.json is not
    // taken for a marker.
    EXPECT_FALSE(check_crash_marker(temp.path()).report.has_value()) << "reported only once";
}

TEST(CrashMarkerCheck, UnreadableMarkersGiveThePlaceholderAndAreStillArchived) {
    struct Case {
        std::string bytes;
        std::string_view warning;
        const char* why;
    };
    // The warning tells the two kinds of failure apart. The first marker is 256 × 1024 + 1 =
    // 262,145 spaces, which would be no valid JSON either, so "could not be read" shows that its
    // size stopped it before parsing.
    const Case cases[] = {
        {std::string(262'145, ' '), "The crash marker could not be read", "one byte over the cap"},
        {R"({"message":"a","message":"b"})", "The crash marker is not valid JSON",
         "duplicate member"},
        {R"({"message":"a"} and more)", "The crash marker is not valid JSON", "trailing text"},
        {R"({"thread":7})", "The crash marker is not valid JSON", "wrong type"},
    };
    for (const auto& c : cases) {
        testing::TempFolder temp;
        testing::write_file(temp / "crash-marker.json", c.bytes);
        testing::ScopedRecordingSink sink;
        auto check = check_crash_marker(temp.path());
        ASSERT_TRUE(check.report.has_value()) << c.why;
        EXPECT_EQ(*check.report, placeholder_crash_report()) << c.why;
        EXPECT_EQ(check.report->message, "The crash report could not be read.");
        EXPECT_TRUE(check.pending);
        // The archive keeps the original bytes rather than the placeholder, so the unreadable
        // marker can still be examined.
        EXPECT_EQ(testing::read_file(temp / "last-crash.json"), c.bytes) << c.why;
        // Both lines are expected: one for the failed reading, and the usual one for the crash
        // itself.
        EXPECT_TRUE(sink->has_message(c.warning)) << c.why;
        EXPECT_TRUE(sink->has_message("The previous run ended in a crash")) << c.why;
    }
}

TEST(CrashMarkerCheck, AMarkerOfExactlyTheCapIsRead) {
    testing::TempFolder temp;
    std::string marker = R"({"message":"x"})";
    // Pads the 15 characters of JSON with spaces to 262,144 bytes. Whitespace after the object is
    // allowed, so only the length is put to the test.
    marker.resize(262'144, ' ');
    testing::write_file(temp / "crash-marker.json", marker);
    auto check = check_crash_marker(temp.path());
    ASSERT_TRUE(check.report.has_value());
    EXPECT_EQ(check.report->message, "x");
}

TEST(CrashMarkerCheck, LoggedDetailsAreCutAndCleanedButTheReportIsNot) {
    testing::TempFolder temp;
    std::string version(1000, 'v');
    // Here the compiler turns the escapes into characters: a right-to-left override, a zero-width
    // space and a tab. In the raw string below they stay as written and are decoded by the JSON
    // reader, so both must end up equal.
    std::string location = "a\u202e.cpp\u200b:1\t:2";
    testing::write_file(temp / "crash-marker.json",
                        R"({"version":")" + version + R"(","location":"a\u202e.cpp\u200b:1\t:2"})");
    testing::ScopedRecordingSink sink;
    auto check = check_crash_marker(temp.path());
    ASSERT_TRUE(check.report.has_value());
    EXPECT_EQ(check.report->version, version);
    EXPECT_EQ(check.report->location, location);
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    // 1000 characters are cut to 300 in the log, while the report above keeps them all.
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), std::string(300, 'v'));
    // The two invisible characters are dropped and the tab becomes a space.
    EXPECT_EQ(std::get<std::string>(records[0].fields[1].value), "a.cpp:1 :2");
}

TEST(CrashMarkerCheck, WhenArchivingFailsTheMarkerIsRemoved) {
    testing::TempFolder temp;
    testing::write_file(temp / "crash-marker.json", R"({"message":"x"})");
    // A non-empty folder as the rename target makes the archive fail.
    fs::create_directories(temp / "last-crash.json" / "occupied");
    testing::ScopedRecordingSink sink;
    auto check = check_crash_marker(temp.path());
    // A failed archive does not cost the report, which was read from the marker before it went.
    ASSERT_TRUE(check.report.has_value());
    EXPECT_EQ(check.report->message, "x");
    EXPECT_TRUE(sink->has_message("Could not archive the crash marker"));
    EXPECT_FALSE(sink->has_message("Could not remove the crash marker"));
    // Had the marker stayed, the next check would report the same crash again.
    EXPECT_FALSE(fs::exists(temp / "crash-marker.json"));
}

TEST(CrashMarkerCheck, AFolderAsMarkerCannotBeReadNorArchivedNorRemoved) {
    testing::TempFolder temp;
    // The marker exists but is a folder, so it cannot be read as a file. The inner folder is
    // needed too: an empty folder could simply be removed.
    fs::create_directories(temp / "crash-marker.json" / "inside");
    // Renaming a folder onto an empty one succeeds on POSIX systems, so the target must hold
    // something for the archive to fail.
    fs::create_directories(temp / "last-crash.json" / "occupied");
    testing::ScopedRecordingSink sink;
    auto check = check_crash_marker(temp.path());
    ASSERT_TRUE(check.report.has_value());
    EXPECT_EQ(*check.report, placeholder_crash_report());
    EXPECT_TRUE(sink->has_message("The crash marker could not be read"));
    EXPECT_TRUE(sink->has_message("Could not archive the crash marker"));
    EXPECT_TRUE(sink->has_message("Could not remove the crash marker"));
    EXPECT_TRUE(fs::exists(temp / "crash-marker.json")) << "reported again at the next start";
}

}  // namespace
}  // namespace zuno::core::crash
