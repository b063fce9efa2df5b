// The lyrics writes outside a scan: a record replaces only its own source's row and keeps the
// row's timing offset and language; the online-lookup skip flag keeps its first time.
#include <gtest/gtest.h>

#include "library_fixture.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::one;

class LyricsStore : public testing::LibraryDatabase {};

TEST_F(LyricsStore, ARecordReplacesItsOwnSourceOnly) {
    add_track(1, "/m/a");
    const LyricsRecord online{domain::LyricsSource::Online, StoredLyricsKind::Synced,
                              "[00:01.00]online", std::nullopt};
    const LyricsRecord first{domain::LyricsSource::User, StoredLyricsKind::Plain, "first", 11};
    ASSERT_TRUE(upsert_lyrics(store_, 1, online));
    ASSERT_TRUE(upsert_lyrics(store_, 1, first));
    exec(db(), "UPDATE lyrics SET offset_ms = 250, lang = 'pt' WHERE source = 'user'");

    const LyricsRecord second{domain::LyricsSource::User, StoredLyricsKind::Synced,
                              "[00:02.00]second", std::nullopt};
    auto saved = upsert_lyrics(store_, 1, second);
    ASSERT_TRUE(saved) << saved.error().debug();
    EXPECT_EQ(one(db(),
                  "SELECT kind || '|' || content || '|' || offset_ms || '|' || lang || '|' || "
                  "COALESCE(file_mtime_ms, 'none') || '|' || (fetched_at > 1700000000000) FROM "
                  "lyrics WHERE track_id = 1 AND source = 'user'"),
              "synced|[00:02.00]second|250|pt|none|1")
        << "kind, content and times replaced; offset and language kept";
    EXPECT_EQ(one(db(), "SELECT content FROM lyrics WHERE track_id = 1 AND source = 'online'"),
              "[00:01.00]online")
        << "the online row stays";

    auto vanished = upsert_lyrics(store_, 99, first);
    ASSERT_FALSE(vanished) << "a track id without a track";
    EXPECT_EQ(vanished.error().code(), "DB_SAVE_TRACK_FAILED");
}

TEST_F(LyricsStore, TheSkipFlagKeepsItsFirstTime) {
    add_track(1, "/m/a");
    ASSERT_TRUE(set_lyrics_online_skip(store_, 1, true));
    exec(db(), "UPDATE lyrics_online_skip SET set_at = 5");
    ASSERT_TRUE(set_lyrics_online_skip(store_, 1, true));
    EXPECT_EQ(one(db(), "SELECT set_at FROM lyrics_online_skip WHERE track_id = 1"), "5")
        << "setting it again keeps the first time";
    for (int i = 0; i < 2; ++i) {
        auto cleared = set_lyrics_online_skip(store_, 1, false);
        EXPECT_TRUE(cleared) << "clearing succeeds, also when nothing is set";
    }
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM lyrics_online_skip"), "0");
    auto vanished = set_lyrics_online_skip(store_, 99, true);
    ASSERT_FALSE(vanished);
    EXPECT_EQ(vanished.error().code(), "DB_SAVE_TRACK_FAILED");
}

}  // namespace
}  // namespace zuno::store
