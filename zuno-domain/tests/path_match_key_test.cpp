// The tail form of playlist-entry and stored paths.
#include <gtest/gtest.h>

#include "zuno/domain/m3u/path_match_key.hpp"

namespace zuno::domain::m3u {
namespace {

TEST(PathMatchKey, BackslashesBecomeSlashesAndEverythingIsLowercasedInFull) {
    struct Row {
        const char* given;
        const char* key;
        std::vector<std::string_view> pieces;
    };
    const std::vector<Row> rows{
        {"C:\\Music\\A\\b.mp3", "c:/music/a/b.mp3", {"c:", "music", "a", "b.mp3"}},
        {"c:/music//a/b.mp3", "c:/music//a/b.mp3", {"c:", "music", "a", "b.mp3"}},
        {"\\\\Server\\Share\\ÉTÉ.flac", "//server/share/été.flac", {"server", "share", "été.flac"}},
        {"/İstanbul/x", "/i̇stanbul/x", {"i̇stanbul", "x"}},
        {"single", "single", {"single"}},
        {"", "", {}},
    };
    for (const auto& row : rows) {
        const std::string key = path_match_key(row.given);
        EXPECT_EQ(key, row.key) << row.given;
        // The pieces are taken from the finished key, so they are lowercase too.
        EXPECT_EQ(path_pieces(key), row.pieces) << row.given;
    }
}

}  // namespace
}  // namespace zuno::domain::m3u
