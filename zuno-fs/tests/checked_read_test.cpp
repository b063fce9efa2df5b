/*
 * Points open_file_checked and read_file_capped at each kind of thing a path can lead to and
 * compares the error kinds. The two part ways at a link to a regular file, which opening follows
 * and the capped read refuses. Further tests cover the inclusive limit, the state of the opened
 * descriptor, and read_open_file_capped on a file whose reported size is too small.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <optional>

#include "fs_test_support.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::fs {
namespace {

using testing::TempFolder;
namespace stdfs = std::filesystem;

constexpr std::uint64_t kLimit = 1000;

struct ReadCase {
    const char* name;
    // Empty means that the call must succeed; the same holds for read_error.
    std::optional<FileSafetyErrorKind> open_error;  // of open_file_checked
    std::optional<FileSafetyErrorKind> read_error;  // of read_file_capped
    const char* reason;
};

// Every kind of thing a path can lead to, in one folder.
class CheckedReadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::write_file(temp / "at-limit", std::string(kLimit, 'a'));
        testing::write_file(temp / "over-limit", std::string(kLimit + 1, 'a'));
        testing::write_file(temp / "empty", "");
        stdfs::create_directory(temp / "folder");
        // Nobody opens the other end, so a plain blocking open for reading would hang the test.
        testing::make_fifo(temp / "fifo");
        socket.emplace(temp / "socket");
        stdfs::create_symlink(temp / "at-limit", temp / "link-to-file");
        stdfs::create_symlink(temp / "folder", temp / "link-to-folder");
        // "missing" is never created; it serves both as this link's target and as a case of its
        // own.
        stdfs::create_symlink(temp / "missing", temp / "dangling");
        stdfs::create_symlink(temp / "fifo", temp / "link-to-fifo");
    }
    TempFolder temp;
    // Optional because the socket needs a path inside temp, which SetUp supplies. Declared after
    // temp, so it is destroyed before the folder is.
    std::optional<testing::BoundSocket> socket;
};

TEST_F(CheckedReadTest, Table) {
    using K = FileSafetyErrorKind;
    const ReadCase cases[] = {
        {"at-limit", {}, {}, "exactly the limit is read"},
        {"empty", {}, {}, "an empty file is a file"},
        {"over-limit", {}, K::TooLarge, "one byte past the limit, refused before reading"},
        {"folder", K::NotRegularFile, K::NotRegularFile, "a directory"},
        {"fifo", K::NotRegularFile, K::NotRegularFile, "a FIFO is refused at once, never opened"},
        {"socket", K::NotRegularFile, K::NotRegularFile, "a socket"},
        {"link-to-file",
         {},
         K::NotRegularFile,
         "open follows the link, the capped read refuses it"},
        {"link-to-folder", K::NotRegularFile, K::NotRegularFile, "a link to a directory"},
        {"link-to-fifo", K::NotRegularFile, K::NotRegularFile, "a link to a FIFO"},
        {"dangling", K::Io, K::Io, "a link that cannot be followed"},
        {"missing", K::Io, K::Io, "nothing there"},
    };
    for (const auto& c : cases) {
        const auto path = temp / c.name;
        auto opened = open_file_checked(path);
        EXPECT_EQ(opened.has_value(), !c.open_error) << c.name << ": " << c.reason;
        // Both must hold before either is dereferenced; a mismatch has already been reported by
        // the line above.
        if (!opened && c.open_error) {
            EXPECT_EQ(opened.error().kind(), *c.open_error) << c.name << ": " << c.reason;
            // The error names the path as given, also when it is a link.
            EXPECT_EQ(opened.error().path(), path);
        }
        auto read = read_file_capped(path, kLimit);
        EXPECT_EQ(read.has_value(), !c.read_error) << c.name << ": " << c.reason;
        if (!read && c.read_error) {
            EXPECT_EQ(read.error().kind(), *c.read_error) << c.name << ": " << c.reason;
        }
    }
}

TEST_F(CheckedReadTest, LimitIsInTheMessage) {
    auto read = read_file_capped(temp / "over-limit", kLimit);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().limit(), kLimit);
    EXPECT_EQ(read.error().display(),
              "'" + (temp / "over-limit").string() + "' is larger than the 1000 byte limit");
}

TEST_F(CheckedReadTest, ReadsTheWholeContent) {
    const auto bytes = testing::patterned_bytes(300'000);
    testing::write_file(temp / "big", bytes);
    // The limit equals the file's size, so the read must succeed and return all 300000 bytes.
    auto read = read_file_capped(temp / "big", bytes.size());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, bytes);
}

TEST_F(CheckedReadTest, OpenedFileIsBlocking) {
    auto opened = open_file_checked(temp / "at-limit");
    ASSERT_TRUE(opened.has_value());
    // If fcntl itself failed, its -1 would have this bit set, so that fails the test too.
    EXPECT_EQ(::fcntl(opened->fd(), F_GETFL) & O_NONBLOCK, 0) << "O_NONBLOCK is cleared";
}

TEST(CheckedReadContent, MoreBytesThanReportedAreRefused) {
    // A procfs file reports size 0 but reads hundreds of bytes: the same as a file that grew
    // after its size was taken. The bytes read are checked against the limit again.
    auto opened = open_file_checked("/proc/self/status");
    ASSERT_TRUE(opened.has_value());
    // A reported size of 0 passes a limit of 16, so only counting the bytes read can refuse this
    // file. The path is passed separately because the opened file is moved in.
    auto read = read_open_file_capped(std::move(*opened), "/proc/self/status", 16);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().kind(), FileSafetyErrorKind::TooLarge);
    EXPECT_EQ(read.error().limit(), 16u);
}

}  // namespace
}  // namespace zuno::fs
