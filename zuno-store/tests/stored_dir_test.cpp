// A track row's `dir`, made in C++, against the statement that has always written it:
// rtrim(path, replace(replace(path, '/', ''), '\', '')). For a table of paths (separators of both
// kinds, none, only separators, multi-byte letters, malformed UTF-8, a NUL) and for many random
// paths made of the bytes that matter, the two must give the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "lib/sqlite/rows.hpp"
#include "store_test_support.hpp"
#include "tracks/stored_dir.hpp"

namespace zuno::store {
namespace {

std::string sqlite_dir(sqlite::Connection& db, const std::string& path) {
    auto statement =
        db.prepare("SELECT CAST(rtrim(?1, replace(replace(?1, '/', ''), '\\', '')) AS BLOB)");
    if (!statement || !statement->bind(1, std::string_view(path)))
        throw std::runtime_error("cannot prepare the reference");
    auto row = statement->step();
    if (!row || !*row)
        throw std::runtime_error("the reference gave no row");
    auto blob = statement->blob_at(0);
    if (!blob)
        throw std::runtime_error("the reference gave no bytes");
    return std::string(reinterpret_cast<const char*>(blob->data()), blob->size());
}

TEST(StoredDir, IsWhatTheStatementWrites) {
    auto db = testing::connect(":memory:");
    struct Case {
        std::string path, dir;
    };
    const Case cases[] = {
        {"/music/Artist/Album/01 Song.flac", "/music/Artist/Album/"},
        {"C:\\Music\\Album\\01.mp3", "C:\\Music\\Album\\"},
        {"/music/a\\b/c.ogg", "/music/a\\b/"},
        {"/music/Album/", "/music/Album/"},
        {"song.flac", ""},
        {"", ""},
        {"/", "/"},
        {"//\\", "//\\"},
        {"/m\xC3\xBCsic/\xE6\x97\xA5\xE6\x9C\xAC/01.flac",
         "/m\xC3\xBCsic/\xE6\x97\xA5\xE6\x9C\xAC/"},
        {"/music/sheet.cue#0003", "/music/"},
        // Malformed UTF-8: the trim joins a lead byte before a separator with the continuation
        // byte after it, and stops at a character it cannot match.
        {"/a\xC3/\x80", "/a\xC3/\x80"},
        {"/a/\x80x", "/a/"},
        {"/a/\xE2\x82", "/a/"},
        {"\x80/b", "\x80/"},
        {std::string("/a/b\0c/d", 8), std::string("/a/b\0c/d", 8)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sqlite_dir(db, c.path), c.dir) << c.path;
        EXPECT_EQ(tracks::stored_dir(c.path), c.dir) << c.path;
    }
}

TEST(StoredDir, RandomPathsMatchTheStatement) {
    auto db = testing::connect(":memory:");
    const std::string bytes[] = {"/",    "\\",   "a",    "Z",    " ",
                                 ".",    "\xC3", "\xA9", "\x80", "\xE2",
                                 "\x82", "\xAC", "\xF0", "\xFF", std::string(1, '\0')};
    std::mt19937 random(86);
    std::uniform_int_distribution<std::size_t> length(0, 12);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(bytes) - 1);
    for (int n = 0; n < 5000; ++n) {
        std::string path;
        for (std::size_t i = length(random); i > 0; --i)
            path += bytes[pick(random)];
        ASSERT_EQ(tracks::stored_dir(path), sqlite_dir(db, path)) << ::testing::PrintToString(path);
    }
}

}  // namespace
}  // namespace zuno::store
