// The window of stored entries against the statement that joins every entry to its track: the
// same rows in the same order for every window of a playlist with repeated tracks, tied
// positions, fractional and negative positions, missing and forgotten tracks and other
// playlists' entries beside it.
#include <gtest/gtest.h>

#include "playlists/playlist_library.hpp"
#include "zuno/store/playlist_items.hpp"

namespace zuno::store {
namespace {

constexpr const char* kJoinedWindow =
    "SELECT i.id, i.track_id, i.added_at FROM playlist_items i JOIN tracks t ON t.id = "
    "i.track_id WHERE i.playlist_id = ?1 ORDER BY i.position, i.id LIMIT ?2 OFFSET ?3";

TEST(PlaylistItemWindow, AnswersTheRowsOfTheJoinedWindow) {
    testing::PlaylistLibrary lib;
    const auto here = lib.track(1000);
    const auto gone = lib.track(1000, "", true);
    const auto offline = lib.track(1000, "", false, true);
    const auto forgotten = lib.track(1000, "", true);
    lib.sql().exec("UPDATE tracks SET forgotten_at = 9 WHERE id = " + std::to_string(forgotten));
    const auto id = lib.playlist("p");
    const auto other = lib.playlist("other");
    const double positions[] = {3, 1, 1, -2.5, 1.75, 3, 0.000001, 2, 1, 7};
    const std::int64_t tracks[] = {here, gone, here, offline, forgotten,
                                   here, gone, here, here,    offline};
    for (std::size_t i = 0; i < std::size(positions); ++i) {
        lib.item(id, tracks[i], positions[i]);
        lib.item(other, tracks[(i + 3) % std::size(tracks)], positions[i]);
    }
    for (std::int64_t offset = 0; offset <= 11; ++offset) {
        for (std::int64_t limit = 1; limit <= 11; ++limit) {
            std::string sql = kJoinedWindow;
            sql.replace(sql.find("?1"), 2, std::to_string(id));
            sql.replace(sql.find("?2"), 2, std::to_string(limit));
            sql.replace(sql.find("?3"), 2, std::to_string(offset));
            const auto expected = lib.sql().rows(sql);
            auto window = playlist_item_window(lib.store(), id, offset, limit);
            ASSERT_TRUE(window);
            std::vector<std::string> answered;
            for (const auto& item : *window)
                answered.push_back(std::to_string(item.item_id) + "|" +
                                   std::to_string(item.track_id) + "|" +
                                   std::to_string(item.added_at));
            EXPECT_EQ(answered, expected) << "offset " << offset << ", limit " << limit;
        }
    }
}

}  // namespace
}  // namespace zuno::store
