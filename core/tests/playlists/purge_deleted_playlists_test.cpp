// The purge of long-deleted playlists on a real library.db with a pinned clock: the saturating
// cut-off, the strict boundary, the entries going with their playlist, a clock before 1970, and
// the log lines (none when nothing went).
#include <gtest/gtest.h>

#include <limits>

#include "playlists/playlist_items_library.hpp"
#include "zuno/core/playlists/purge_deleted_playlists.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::playlists {
namespace {

constexpr std::int64_t kWeek = 604'800'000;

TEST(PurgeCutoff, SubtractsAWeekAndSaturates) {
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t now;
        std::int64_t cutoff;
    } cases[] = {
        {kItemsNow, kItemsNow - kWeek}, {0, -kWeek},  // the clock before 1970 reads 0
        {lowest + kWeek, lowest},       {lowest + 5, lowest}, {lowest, lowest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(purge_cutoff(c.now), c.cutoff) << c.now;
    }
}

class PlaylistPurge : public PlaylistItemsLibrary {
  protected:
    std::string remaining() {
        std::string out;
        for (const auto& name : sql().rows("SELECT name FROM playlists ORDER BY id")) {
            out += name + " ";
        }
        return out;
    }
    PlaylistsState pinned(std::int64_t now) {
        return PlaylistsState{catalog().store, [now] { return now; }, nullptr};
    }
};

TEST_F(PlaylistPurge, RemovesOnlyWhatWasDeletedBeforeTheCutoffWithItsEntries) {
    const auto t = tracks(2);
    const auto cutoff = kItemsNow - kWeek;
    const auto old = playlist("old");
    items(old, t);
    soft_delete(old, cutoff - 1);
    soft_delete(playlist("edge"), cutoff);
    soft_delete(playlist("recent"), kItemsNow - 1);
    items(playlist("live"), t);
    zuno::testing::ScopedRecordingSink sink;
    purge_deleted_playlists(pinned(kItemsNow));
    EXPECT_EQ(remaining(), "edge recent live ") << "the cut-off itself is kept";
    EXPECT_EQ(
        sql().one("SELECT COUNT(*) FROM playlist_items WHERE playlist_id = " + std::to_string(old)),
        "0")
        << "its entries went with it";
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM tracks"), "2") << "tracks are never touched";
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Info);
    EXPECT_EQ(records[0].target, "zuno_lib::app::bootstrap");
    EXPECT_EQ(records[0].message, "Removed long-deleted playlists");
    ASSERT_EQ(records[0].fields.size(), 1u);
    EXPECT_EQ(records[0].fields[0].name, "purged");
    EXPECT_EQ(std::get<std::uint64_t>(records[0].fields[0].value), 1u);
}

TEST_F(PlaylistPurge, AClockBefore1970AndNothingToDoLogNothing) {
    soft_delete(playlist("at zero"), 0);
    soft_delete(playlist("long ago"), -kWeek + 1);
    zuno::testing::ScopedRecordingSink sink;
    purge_deleted_playlists(pinned(0));
    EXPECT_EQ(remaining(), "at zero long ago ");
    purge_deleted_playlists(pinned(1));
    EXPECT_EQ(remaining(), "at zero long ago ") << "the oldest stands at the cut-off: kept";
    EXPECT_TRUE(sink->records().empty());
}

}  // namespace
}  // namespace zuno::core::playlists
