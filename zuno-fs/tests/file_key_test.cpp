/*
 * Checks compute_file_key against a second route to the same digest: key_layout builds the bytes
 * the key should cover, and the b3sum command hashes them. The sizes sit on both sides of the
 * points where head and tail meet. Other tests flip single bytes to show which ones count, and try
 * paths that are not regular files.
 */
#include <gtest/gtest.h>

#include "fs_test_support.hpp"
#include "zuno/fs/file_key.hpp"

namespace zuno::fs {
namespace {

using testing::TempFolder;
namespace stdfs = std::filesystem;

// The bytes the key covers, built independently of the code under test: the length as 8
// little-endian bytes, the head, then the tail that does not overlap the head.
std::string key_layout(const std::string& content) {
    const std::uint64_t length = content.size();
    std::string layout;
    for (int i = 0; i < 8; ++i) {
        // Lowest byte first: 65537 is 0x10001 and becomes 01 00 01 followed by five zero bytes.
        layout += static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    const std::uint64_t part = 65'536;
    layout += content.substr(0, std::min(length, part));
    if (length > part) {
        // Starts the tail no earlier than the end of the head. For 100000 bytes, length - part is
        // 34464, so the tail starts at 65536; for 131073 it starts at 65537 and byte 65536 is left
        // out.
        const std::uint64_t start = std::max(part, length - part);
        layout += content.substr(start);
    }
    return layout;
}

// The Debian b3sum tool is the oracle.
std::string b3sum_of(const stdfs::path& file) {
    // Needs b3sum installed on the machine that runs the tests.
    std::string out = testing::run_command("b3sum --no-names '" + file.string() + "'");
    // Keeps the 64 hex digits and drops the newline after them.
    return out.substr(0, 64);
}

TEST(FileKey, MatchesB3sumOverTheLayout) {
    TempFolder temp;
    const struct {
        std::size_t size;
        const char* reason;
    } cases[] = {
        {0, "empty: the digest of eight zero bytes"},
        {1, "one byte"},
        {65'536, "exactly the head, read once"},
        {65'537, "a tail of exactly one byte"},
        {100'000, "the tail is everything after the head"},
        {131'072, "covered completely"},
        {131'073, "one byte in the middle is skipped"},
        {5 * 1024 * 1024 + 3, "several MiB: head and last 64 KiB only"},
    };
    for (const auto& c : cases) {
        // The size doubles as the seed, so the cases do not share one pattern.
        const auto content = testing::patterned_bytes(c.size, static_cast<unsigned>(c.size));
        const auto file = temp / ("f" + std::to_string(c.size));
        const auto layout = temp / ("layout" + std::to_string(c.size));
        testing::write_file(file, content);
        testing::write_file(layout, key_layout(content));
        auto key = compute_file_key(file);
        ASSERT_TRUE(key.has_value()) << c.reason;
        EXPECT_EQ(key->size(), 64u);
        EXPECT_EQ(*key, b3sum_of(layout)) << c.size << " bytes: " << c.reason;
    }
}

TEST(FileKey, MiddleBytesAreNotCoveredButTheLengthIs) {
    TempFolder temp;
    auto content = testing::patterned_bytes(300'000);
    testing::write_file(temp / "a", content);
    content[65'536] ^= 0x55;                // first byte after the head
    // The tail starts at 300000 - 65536 = 234464, so this is byte 234463. XOR with a non-zero
    // value always changes the byte.
    content[300'000 - 65'536 - 1] ^= 0x55;  // last byte before the tail
    testing::write_file(temp / "b", content);
    testing::write_file(temp / "c", content + "x");
    // The edits add up, so "d" also has both middle changes. As "b" keys like "a", the difference
    // comes from this byte.
    content[300'000 - 65'536] ^= 0x55;  // first byte of the tail
    testing::write_file(temp / "d", content);

    // value() throws on an error, which fails the test.
    const auto a = compute_file_key(temp / "a").value();
    EXPECT_EQ(a, compute_file_key(temp / "b").value()) << "differ only in the middle";
    EXPECT_NE(a, compute_file_key(temp / "c").value()) << "one byte appended changes the length";
    EXPECT_NE(a, compute_file_key(temp / "d").value()) << "the tail is covered";
}

TEST(FileKey, NonFilesGiveErrors) {
    TempFolder temp;
    stdfs::create_directory(temp / "folder");
    stdfs::create_symlink(temp / "missing", temp / "dangling");
    testing::make_fifo(temp / "fifo");
    const struct {
        const char* name;
        FileSafetyErrorKind kind;
        const char* reason;
    } cases[] = {
        {"folder", FileSafetyErrorKind::NotRegularFile, "a directory"},
        {"dangling", FileSafetyErrorKind::Io, "a link that cannot be followed"},
        {"fifo", FileSafetyErrorKind::NotRegularFile, "a FIFO: refused, never waited on"},
    };
    for (const auto& c : cases) {
        auto key = compute_file_key(temp / c.name);
        ASSERT_FALSE(key.has_value()) << c.reason;
        EXPECT_EQ(key.error().kind(), c.kind) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::fs
