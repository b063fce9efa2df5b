/*
 * Runs write_via_temp_file and write_json_file_atomic on real folders and checks both the target
 * and what is left beside it. ProbingSource makes the middle of a write visible: the writer pulls
 * bytes through read, and each read first runs a callback that can list the folder. The later
 * tests cover failures at different steps, names and links that leave the root, and several
 * threads writing one target.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <regex>
#include <thread>

#include "fs_test_support.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::fs {
namespace {

using testing::TempFolder;
using testing::temporary_names;
namespace stdfs = std::filesystem;

// A source that runs a callback on each read (to look at the folder mid-write) and can fail.
class ProbingSource final : public ByteSource {
  public:
    // The source keeps its own copy of the bytes, but a probe that captures by reference needs
    // those variables to outlive the source. The probe must not be empty, because read calls it
    // unconditionally.
    ProbingSource(std::string bytes, std::function<void()> probe, bool fail_after_first = false)
        : bytes_(std::move(bytes)), probe_(std::move(probe)), fail_(fail_after_first) {}
    std::expected<std::size_t, std::error_code> read(std::span<char> buffer) override {
        // Runs before the outcome is decided, so the failing read and the final empty read are
        // probed too.
        probe_();
        // The first read succeeds and the second fails, so some bytes have already been handed
        // over. reads_ advances only when fail_ is set.
        if (fail_ && reads_++ > 0) {
            return std::unexpected(std::make_error_code(std::errc::connection_reset));
        }
        // Gives 0 once everything is delivered, which marks the end. Ten bytes read through a
        // buffer of four come out as 4, 4, 2, 0.
        const std::size_t n = std::min(buffer.size(), bytes_.size() - at_);
        std::copy_n(bytes_.data() + at_, n, buffer.data());
        at_ += n;
        return n;
    }

  private:
    std::string bytes_;
    std::function<void()> probe_;
    bool fail_;
    int reads_ = 0;
    // Stays at or below bytes_.size(), so the subtraction in read cannot wrap.
    std::size_t at_ = 0;
};

TEST(AtomicWrite, TemporaryNameHoldsPidAndCounter) {
    EXPECT_EQ(temporary_file_name(0), ".zuno-" + std::to_string(::getpid()) + "-0.tmp");
}

TEST(AtomicWrite, WritesThroughANumberedTemporaryFileBeside) {
    TempFolder temp;
    const auto target = temp / "state.json";
    std::vector<std::string> seen;
    // 100000 bytes at 8 KiB each make 13 chunks, so the probe runs repeatedly during the write.
    const auto bytes = testing::patterned_bytes(100'000);  // many 8 KiB chunks
    ProbingSource source(bytes, [&] {
        for (auto& n : temporary_names(temp.path()))
            seen.push_back(n);
    });
    ASSERT_TRUE(write_via_temp_file(target, source).has_value());
    EXPECT_EQ(testing::read_file(target), bytes);
    // Empty would mean that no temporary file was visible during the reads; seen.front() below
    // also needs an element.
    ASSERT_FALSE(seen.empty());
    const std::regex pattern(R"(\.zuno-(\d+)-(\d+)\.tmp)");
    // Holds iterators into seen.front(), so seen must stay unchanged until match is last used. The
    // second write therefore collects its names in another vector.
    std::smatch match;
    ASSERT_TRUE(std::regex_match(seen.front(), match, pattern)) << seen.front();
    EXPECT_EQ(match[1].str(), std::to_string(::getpid()));
    EXPECT_TRUE(temporary_names(temp.path()).empty()) << "renamed away";

    // The next write takes the next number.
    std::vector<std::string> next;
    ProbingSource again("x", [&] {
        for (auto& n : temporary_names(temp.path()))
            next.push_back(n);
    });
    ASSERT_TRUE(write_via_temp_file(target, again).has_value());
    ASSERT_FALSE(next.empty());
    std::smatch second;
    ASSERT_TRUE(std::regex_match(next.front(), second, pattern));
    // Exactly one higher, which holds only while nothing else in this process takes a number
    // between the two writes.
    EXPECT_EQ(std::stoull(second[2].str()), std::stoull(match[2].str()) + 1);
}

TEST(AtomicWrite, ReplacesAnExistingFile) {
    TempFolder temp;
    testing::write_file(temp / "a.json", "old");
    ASSERT_TRUE(write_via_temp_file(temp / "a.json", std::string_view("new")).has_value());
    EXPECT_EQ(testing::read_file(temp / "a.json"), "new");
}

// One way for a write to fail. prepare builds the starting state in a new folder for each case.
struct FailureCase {
    const char* reason;
    std::function<stdfs::path(const TempFolder&)> prepare;  // returns the target
    bool source_fails;
    // Tells which step failed: a failed rename names the target, while a failed create or read
    // names the temporary file.
    bool error_names_target;  // else the temporary path
};

TEST(AtomicWrite, FailuresLeaveTheTargetAndNoTemporaryFile) {
    const FailureCase cases[] = {
        {"the rename fails: a non-empty folder stands at the target",
         [](const TempFolder& t) {
             // A regular file cannot be renamed over a directory, so this case gets past creating
             // and filling the temporary file.
             testing::write_file(t / "target" / "inside", "keep");
             return t / "target";
         },
         false, true},
        {"the source fails midway",
         [](const TempFolder& t) {
             testing::write_file(t / "target", "previous");
             return t / "target";
         },
         true, false},
        {"the folder does not exist, so the create fails",
         [](const TempFolder& t) { return t / "missing" / "target"; }, false, false},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        const auto target = c.prepare(temp);
        // Taken after prepare and before the write, to compare with afterwards. A folder counts as
        // existing, but its content is not recorded.
        const bool existed = stdfs::exists(target);
        const std::string before = stdfs::is_regular_file(target) ? testing::read_file(target) : "";
        // 20000 bytes do not fit in one 8 KiB chunk, so the writer comes back for the second read,
        // the one that fails.
        ProbingSource source(
            testing::patterned_bytes(20'000), [] {}, c.source_fails);
        auto result = write_via_temp_file(target, source);
        ASSERT_FALSE(result.has_value()) << c.reason;
        EXPECT_EQ(result.error().kind(), FileSafetyErrorKind::Io) << c.reason;
        EXPECT_TRUE(result.error().source()) << "the system error is kept: " << c.reason;
        if (c.error_names_target) {
            EXPECT_EQ(result.error().path(), target) << c.reason;
        } else {
            EXPECT_TRUE(result.error().path().filename().string().starts_with(".zuno-"))
                << c.reason << ": " << result.error().path();
        }
        EXPECT_EQ(stdfs::exists(target), existed) << c.reason;
        if (stdfs::is_regular_file(target)) {
            EXPECT_EQ(testing::read_file(target), before) << c.reason;
        }
        // In the missing-folder case there is no parent to list.
        if (stdfs::is_directory(target.parent_path())) {
            EXPECT_TRUE(temporary_names(target.parent_path()).empty()) << c.reason;
        }
    }
}

TEST(AtomicWrite, TargetWithoutParentIsRefused) {
    // A root alone has no parent folder to hold a temporary file; parent_folder_of answers
    // EscapesRoot for it.
    auto result = write_via_temp_file("/", std::string_view("x"));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), FileSafetyErrorKind::EscapesRoot);
}

TEST(WriteJsonFileAtomic, WritesIntoTheRootAndReturnsThePath) {
    TempFolder temp;
    const auto root = temp / "config" / "zuno";  // missing: created
    auto written = write_json_file_atomic(root, "window-layout.json", R"({"full":null})");
    ASSERT_TRUE(written.has_value()) << written.error().display();
    EXPECT_EQ(*written, root / "window-layout.json");
    EXPECT_EQ(testing::read_file(*written), R"({"full":null})") << "bytes are written as given";

    // Missing folders between the root and the file are created as well.
    auto nested = write_json_file_atomic(root, "covers/ab/cd.json", "{}");
    ASSERT_TRUE(nested.has_value());
    EXPECT_TRUE(stdfs::is_regular_file(root / "covers" / "ab" / "cd.json"));
}

TEST(WriteJsonFileAtomic, RefusesNamesAndLinksThatLeaveTheRoot) {
    TempFolder temp;
    const auto root = temp / "zuno";
    stdfs::create_directories(root);
    stdfs::create_directories(temp / "outside");
    stdfs::create_symlink(temp / "outside", root / "escape");
    // x.json is not created, so this link dangles. resolve_inside_root reports that as Symlink,
    // while "escape/x.json" climbs to the folder link, which resolves outside and gives
    // EscapesRoot.
    stdfs::create_symlink(temp / "outside" / "x.json", root / "link.json");

    const struct {
        const char* name;
        FileSafetyErrorKind kind;
        const char* reason;
    } cases[] = {
        {"../x.json", FileSafetyErrorKind::BadRelativePath, "climbs out by name"},
        {"escape/x.json", FileSafetyErrorKind::EscapesRoot, "a folder link leading out"},
        {"link.json", FileSafetyErrorKind::Symlink, "a dangling link at the target"},
        {"con.json", FileSafetyErrorKind::BadRelativePath, "reserved device name"},
    };
    for (const auto& c : cases) {
        auto written = write_json_file_atomic(root, c.name, "{}");
        ASSERT_FALSE(written.has_value()) << c.reason;
        EXPECT_EQ(written.error().kind(), c.kind) << c.reason;
    }
    EXPECT_TRUE(stdfs::is_empty(temp / "outside")) << "nothing was written outside the root";
}

}  // namespace
}  // namespace zuno::fs

namespace zuno::fs {
namespace {

// Four threads write the same target ten times each. Any of them may finish last, so the test
// accepts each of the four contents but no mixture.
TEST(AtomicWrite, ConcurrentWritersEachRenameACompleteFile) {
    testing::TempFolder temp;
    const auto target = temp / "shared.json";
    std::vector<std::string> contents;
    for (int i = 0; i < 4; ++i) {
        // A different seed for each writer, so that a file mixed from two of them would match no
        // entry.
        contents.push_back(testing::patterned_bytes(30'000, static_cast<unsigned>(i + 1)));
    }
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (const auto& bytes : contents) {
        // bytes is copied into each thread, while target and failures are shared by reference and
        // must live until the joins below.
        writers.emplace_back([&, bytes] {
            for (int round = 0; round < 10; ++round) {
                if (!write_via_temp_file(target, std::string_view(bytes))) {
                    ++failures;
                }
            }
        });
    }
    // All writers must be done before the counter, the target and the folder are looked at.
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures.load(), 0) << "temporary names never collide";
    const auto final_bytes = testing::read_file(target);
    EXPECT_NE(std::find(contents.begin(), contents.end(), final_bytes), contents.end())
        << "the target is one writer's complete file";
    // The exact listing also proves that no temporary file was left behind.
    EXPECT_EQ(testing::folder_names(temp.path()), std::vector<std::string>{"shared.json"});
}

}  // namespace
}  // namespace zuno::fs
