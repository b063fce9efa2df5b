/*
 * Checks the upkeep of the log folder on real files: which names count as logs, the order of the
 * listing, the trim and the daily pruning. Most tests build a temporary folder with make_files,
 * where the order of the list becomes the order of age, then call one function and compare the
 * names left on disk. The trim goes by last-write time under a count and a size limit, and pruning
 * goes by creation time, so the fixture has to put both times in the same order. The last test
 * runs both steps through a pipeline start.
 */
#include <gtest/gtest.h>

#include <thread>

#include "helpers/log_fixtures.hpp"
#include "helpers/temp_folder.hpp"
#include "logger/daily_prune.hpp"
#include "logger/startup_trim.hpp"
#include "zuno/core/logger/log_files.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::logger {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Creates the files oldest first: each gets a later last-write time than the one before, and
// (with a short pause, since creation times are coarse) a later creation time too.
void make_files(const fs::path& folder,
                const std::vector<std::pair<std::string, std::uint64_t>>& files) {
    // Starting 100 hours back keeps every stamp in the past: the tenth file of the longest list
    // here still lies 90 hours ago.
    auto base = fs::file_time_type::clock::now() - 100h;
    int i = 0;
    for (const auto& [name, size] : files) {
        auto path = folder / name;
        testing::write_file(path, "");
        fs::resize_file(path, size);  // sparse: no real blocks for the large cases
        // Has to come after the resize, which itself sets the last-write time to now. The first
        // file gets base plus one hour.
        fs::last_write_time(path, base + std::chrono::hours(++i));
        std::this_thread::sleep_for(5ms);
    }
}

// The default prefix ends in 0, so numbers 1 to 9 give two-digit days: numbered(3) runs from
// zuno.2026-01-01.log to zuno.2026-01-03.log. Keep count at 9 or below with it, since 10 would
// give 2026-01-010, which sorts before 02 and upsets comparisons with sorted names.
std::vector<std::string> numbered(int count, const std::string& prefix = "zuno.2026-01-0") {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(prefix + std::to_string(i) + ".log");
    }
    return names;
}

// Keeps the order list_log_files returns and does not sort, so callers can check that order.
std::vector<std::string> listed_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : list_log_files(folder)) {
        names.push_back(e.path.filename().string());
    }
    return names;
}

TEST(LogFiles, NamesThatCountAsLogFiles) {
    // A name has to begin with zuno and end with log. zunolog meets both, plain zuno lacks the
    // ending, and the .old and .bak names fail because log is not their end.
    const std::pair<std::string_view, bool> cases[] = {
        {"zuno.log", true},
        {"zuno.2025-01-02.log", true},
        {"zunolog", true},  // no dot is needed
        {"zuno-notes.log", true},
        {"zuno.log.old", false},
        {"zuno.2026-03-01.log.bak", false},
        {"notes.log", false},
        {"other.log", false},
        {"zuno", false},
        {"Zuno.log", false},  // case matters
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(is_log_file_name(name), expected) << name;
    }
}

TEST(LogFiles, ListingIsNewestFirstWithSizesAndOnlyRegularFiles) {
    testing::TempFolder temp;
    // notes.log is the newest of the three, so it would head the listing if its name were not
    // checked.
    make_files(temp.path(),
               {{"zuno.2025-01-01.log", 10}, {"zuno.2025-01-02.log", 20}, {"notes.log", 5}});
    // The folder and the link both carry matching names, so only their file type can keep them
    // out. Following the link would count the first file's 10 bytes twice.
    fs::create_directory(temp / "zuno.old.log");                               // a folder
    fs::create_symlink(temp / "zuno.2025-01-01.log", temp / "zuno.link.log");  // a link
    auto entries = list_log_files(temp.path());
    // ASSERT stops the test here, because the lines below index into the list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, temp / "zuno.2025-01-02.log");
    EXPECT_EQ(entries[0].size, 20u);
    EXPECT_EQ(entries[1].path, temp / "zuno.2025-01-01.log");
    EXPECT_EQ(entries[1].size, 10u);
}

TEST(LogFiles, EqualTimesKeepTheListingOrder) {
    testing::TempFolder temp;
    // Read once, outside the loop, so all five files get exactly the same stamp.
    auto when = fs::file_time_type::clock::now() - 1h;
    for (const auto& name : numbered(5)) {
        testing::write_file(temp / name, "x");
        fs::last_write_time(temp / name, when);
    }
    // The standard leaves the order of directory_iterator open, so the expected order is read from
    // the folder instead of written down. A sort that is not stable could reorder the equal
    // entries and fail here.
    std::vector<std::string> listing;
    for (const auto& e : fs::directory_iterator(temp.path())) {
        listing.push_back(e.path().filename().string());
    }
    EXPECT_EQ(listed_names(temp.path()), listing);
}

TEST(LogFiles, MissingFolderGivesAnEmptyList) {
    testing::TempFolder temp;
    EXPECT_TRUE(list_log_files(temp / "missing").empty());
}

// One folder before and after the trim. The remaining list is compared with all names in the
// folder, so files that are no logs have to be listed in it too.
struct TrimCase {
    const char* why;
    std::vector<std::pair<std::string, std::uint64_t>> files;  // oldest first
    std::vector<std::string> remaining;                        // sorted
};

// Two limits work together: seven files and 52,428,800 bytes. In the second case 90,000,000 bytes
// are too many, 60,000,000 after the first deletion still are, and 30,000,000 fit. The fourth case
// adds up to 52,428,794 + 6, exactly the limit, which is still allowed. In the last case eight
// names match, so only the oldest, zuno-notes.log, goes.
TEST(LogFiles, StartupTrimByCountAndBySize) {
    const std::uint64_t mb = 1'000'000;
    const TrimCase cases[] = {
        {"nine files of 1 MB: the two oldest go",
         {{"zuno.a1.log", mb},
          {"zuno.a2.log", mb},
          {"zuno.a3.log", mb},
          {"zuno.a4.log", mb},
          {"zuno.a5.log", mb},
          {"zuno.a6.log", mb},
          {"zuno.a7.log", mb},
          {"zuno.a8.log", mb},
          {"zuno.a9.log", mb}},
         {"zuno.a3.log", "zuno.a4.log", "zuno.a5.log", "zuno.a6.log", "zuno.a7.log", "zuno.a8.log",
          "zuno.a9.log"}},
        {"three files of 30,000,000 bytes: the oldest two go, 30,000,000 remain",
         {{"zuno.b1.log", 30 * mb}, {"zuno.b2.log", 30 * mb}, {"zuno.b3.log", 30 * mb}},
         {"zuno.b3.log"}},
        {"one file over the size limit is the newest and never deleted",
         {{"zuno.c1.log", 60 * mb}},
         {"zuno.c1.log"}},
        {"exactly 52,428,800 bytes in 7 files: nothing goes",
         {{"zuno.d1.log", 52'428'794},
          {"zuno.d2.log", 1},
          {"zuno.d3.log", 1},
          {"zuno.d4.log", 1},
          {"zuno.d5.log", 1},
          {"zuno.d6.log", 1},
          {"zuno.d7.log", 1}},
         {"zuno.d1.log", "zuno.d2.log", "zuno.d3.log", "zuno.d4.log", "zuno.d5.log", "zuno.d6.log",
          "zuno.d7.log"}},
        {"any name from zuno to log counts; other files are never touched",
         {{"zuno-notes.log", 1},
          {"other.log", 1},
          {"zuno.2026-03-01.log.bak", 1},
          {"zuno.e2.log", 1},
          {"zuno.e3.log", 1},
          {"zuno.e4.log", 1},
          {"zuno.e5.log", 1},
          {"zuno.e6.log", 1},
          {"zuno.e7.log", 1},
          {"zuno.e8.log", 1}},
         {"other.log", "zuno.2026-03-01.log.bak", "zuno.e2.log", "zuno.e3.log", "zuno.e4.log",
          "zuno.e5.log", "zuno.e6.log", "zuno.e7.log", "zuno.e8.log"}},
    };
    for (const auto& c : cases) {
        testing::TempFolder temp;
        make_files(temp.path(), c.files);
        trim_log_folder(temp.path());
        EXPECT_EQ(testing::names_in(temp.path()), c.remaining) << c.why;
    }
}

TEST(LogFiles, AFolderNamedLikeALogIsNeverTrimmed) {
    testing::TempFolder temp;
    fs::create_directory(temp / "zuno.log");
    // Eight regular files are one over the limit, so zuno.1.log has to go. Its absence proves that
    // the trim ran at all, and not just that the folder was left alone.
    make_files(temp.path(), {{"zuno.1.log", 1},
                             {"zuno.2.log", 1},
                             {"zuno.3.log", 1},
                             {"zuno.4.log", 1},
                             {"zuno.5.log", 1},
                             {"zuno.6.log", 1},
                             {"zuno.7.log", 1},
                             {"zuno.8.log", 1}});
    trim_log_folder(temp.path());
    EXPECT_TRUE(fs::is_directory(temp / "zuno.log"));
    EXPECT_FALSE(fs::exists(temp / "zuno.1.log"));
}

TEST(LogFiles, AnUndeletableOldFileStaysCountedAndIsReported) {
    testing::TempFolder temp;
    testing::ScopedRecordingSink sink;
    // A name the safe join refuses (":" is not portable) cannot be deleted by the trim.
    auto names = numbered(8);
    // The refused name comes first and so is the oldest, the first one the trim tries. Nine files
    // against a limit of seven call for two deletions. Since the failed one still counts, names[0]
    // and names[1] both go; if it were taken as gone, the trim would stop after names[0] with
    // eight files on disk.
    std::vector<std::pair<std::string, std::uint64_t>> files{{"zuno:oldest.log", 1}};
    for (const auto& n : names) {
        files.emplace_back(n, 1);
    }
    make_files(temp.path(), files);
    trim_log_folder(temp.path());
    auto remaining = testing::names_in(temp.path());
    EXPECT_EQ(remaining.size(), 7u);
    EXPECT_TRUE(fs::exists(temp / "zuno:oldest.log"));
    EXPECT_FALSE(fs::exists(temp / names[0]));
    EXPECT_FALSE(fs::exists(temp / names[1]));
    auto records = sink->records();
    // One failure gives one record; the two files that were deleted add none.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "Could not delete an old log file");
    EXPECT_EQ(records[0].fields[0].name, "error");
    EXPECT_EQ(records[0].fields[1].name, "path");
    EXPECT_EQ(std::get<std::string>(records[0].fields[1].value),
              (temp / "zuno:oldest.log").string());
}

TEST(LogFiles, DailyPruningKeepsSixByCreationTime) {
    testing::TempFolder temp;
    std::vector<std::pair<std::string, std::uint64_t>> files;
    for (const auto& n : numbered(9)) {
        files.emplace_back(n, 1);
    }
    make_files(temp.path(), files);
    prune_log_folder(temp.path());
    auto expected = numbered(9);
    // Nine files less the six kept leaves three to drop, and the names sort in order of age, so
    // they are the first three.
    expected.erase(expected.begin(), expected.begin() + 3);
    EXPECT_EQ(testing::names_in(temp.path()), expected);
}

TEST(LogFiles, DailyPruningLeavesFewerThanSevenAlone) {
    testing::TempFolder temp;
    std::vector<std::pair<std::string, std::uint64_t>> files;
    // Six is the boundary: exactly as many as pruning keeps.
    for (const auto& n : numbered(6)) {
        files.emplace_back(n, 1);
    }
    make_files(temp.path(), files);
    prune_log_folder(temp.path());
    EXPECT_EQ(testing::names_in(temp.path()).size(), 6u);
}

TEST(LogFiles, StartWithNineOldFilesEndsWithSevenIncludingToday) {
    testing::TempFolder temp;
    std::vector<std::pair<std::string, std::uint64_t>> files;
    for (const auto& n : numbered(9)) {
        // Nine files of this size make 9,000,000 bytes, far below the size limit, so the trim acts
        // on the count alone.
        files.emplace_back(n, 1'000'000);
    }
    make_files(temp.path(), files);
    // The clock decides the name of today's file. March sorts after the January names, which is
    // why that file is expected last.
    testing::ManualWallClock clock(testing::march_first(1h));
    PipelineOptions options;
    options.folder = temp.path();
    options.clock = clock.clock();
    options.console = nullptr;
    { testing::InstalledPipeline pipeline(std::move(options)); }
    auto remaining = testing::names_in(temp.path());
    ASSERT_EQ(remaining.size(), 7u);
    // Trim: 1 and 2 by last-write time; pruning: 3 by creation time; then today's file.
    EXPECT_EQ(remaining.front(), "zuno.2026-01-04.log");
    EXPECT_EQ(remaining.back(), "zuno.2026-03-01.log");
}

}  // namespace
}  // namespace zuno::core::logger
