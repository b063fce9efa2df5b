// The lyrics rows outside a scan: a record replaces only its own source's row and keeps the
// row's timing offset and language; the rows read back, unknown names left out; one source's
// row deleted or its correction set; the online-lookup skip flag keeps its first time.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
    // The file time 11 is there to be lost: the second record has none, and the replaced row must
    // then hold NULL instead of the old 11.
    const LyricsRecord first{domain::LyricsSource::User, StoredLyricsKind::Plain, "first", 11};
    ASSERT_TRUE(upsert_lyrics(store_, 1, online));
    ASSERT_TRUE(upsert_lyrics(store_, 1, first));
    // A record carries neither offset nor language, so they are set by hand. With the defaults
    // still in place, the check below couldn't tell values that were kept from values that were
    // reset.
    exec(db(), "UPDATE lyrics SET offset_ms = 250, lang = 'pt' WHERE source = 'user'");

    const LyricsRecord second{domain::LyricsSource::User, StoredLyricsKind::Synced,
                              "[00:02.00]second", std::nullopt};
    auto saved = upsert_lyrics(store_, 1, second);
    ASSERT_TRUE(saved) << saved.error().debug();
    // The row is joined into one text. COALESCE is needed because `||` with a NULL gives NULL for
    // the whole text. The fetch time differs from run to run, so it is only compared with a lower
    // bound, which adds the final 1.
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
    // Replaces the stored time with a value the clock would not give, so that a second set that
    // overwrote it would show.
    exec(db(), "UPDATE lyrics_online_skip SET set_at = 5");
    ASSERT_TRUE(set_lyrics_online_skip(store_, 1, true));
    EXPECT_EQ(one(db(), "SELECT set_at FROM lyrics_online_skip WHERE track_id = 1"), "5")
        << "setting it again keeps the first time";
    // The first round removes the flag and the second finds none; both must succeed.
    for (int i = 0; i < 2; ++i) {
        auto cleared = set_lyrics_online_skip(store_, 1, false);
        EXPECT_TRUE(cleared) << "clearing succeeds, also when nothing is set";
    }
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM lyrics_online_skip"), "0");
    auto vanished = set_lyrics_online_skip(store_, 99, true);
    ASSERT_FALSE(vanished);
    EXPECT_EQ(vanished.error().code(), "DB_SAVE_TRACK_FAILED");
}

TEST_F(LyricsStore, TheRowsReadBackAndUnknownNamesAreLeftOut) {
    add_track(1, "/m/a");
    add_track(2, "/m/b");
    auto none = list_stored_lyrics(store_, 2);
    ASSERT_TRUE(none) << none.error().debug();
    EXPECT_TRUE(none->empty()) << "no rows is an empty list, not an error";

    // The two rows differ in their optional fields: the first has a language and a file time, the
    // second has NULL for both.
    exec(db(),
         "INSERT INTO lyrics (track_id, source, kind, content, offset_ms, lang, fetched_at, "
         "file_mtime_ms) VALUES (1, 'sidecar', 'synced', '[00:01.00]a', -40, 'pt', 1, 77), "
         "(1, 'user', 'word', 'mine', 0, NULL, 1, NULL)");
    // Names the table's checks refuse today, as an older or damaged database may hold them.
    exec(db(), "PRAGMA ignore_check_constraints = ON");
    // Each row has one unknown name beside a known one: an unknown source with the kind 'plain',
    // and the source 'online' with an unknown kind. Either alone must be enough to leave the row
    // out.
    exec(db(),
         "INSERT INTO lyrics (track_id, source, kind, content, fetched_at) VALUES "
         "(1, 'scan', 'plain', 'old', 1), (1, 'online', 'karaoke', 'odd', 1)");
    exec(db(), "PRAGMA ignore_check_constraints = OFF");

    auto rows = list_stored_lyrics(store_, 1);
    ASSERT_TRUE(rows) << rows.error().debug();
    // Sorted here so that the test doesn't depend on the order in which the rows are read.
    std::sort(rows->begin(), rows->end(),
              [](const auto& a, const auto& b) { return a.source < b.source; });
    const std::vector<StoredLyricsRow> expected = {
        {domain::LyricsSource::User, StoredLyricsKind::Word, "mine", 0, std::nullopt, std::nullopt},
        {domain::LyricsSource::Sidecar, StoredLyricsKind::Synced, "[00:01.00]a", -40, "pt", 77},
    };
    EXPECT_EQ(*rows, expected) << "NULLs read as absent; an unknown source or kind is skipped";
}

TEST_F(LyricsStore, ReadingFailsWithTheTrackLookupsCode) {
    add_track(1, "/m/a");
    // The table makes way for a view of the same name and columns, so the read's statement still
    // finds all it names. `json('{')` is malformed JSON, which raises an error only when the
    // statement runs.
    exec(db(), "ALTER TABLE lyrics RENAME TO lyrics_hidden");
    exec(db(),
         "CREATE VIEW lyrics AS SELECT track_id, source, kind, json('{') AS content, "
         "offset_ms, lang, file_mtime_ms FROM lyrics_hidden");
    // The view needs a row to give: over an empty table the read could end without touching the
    // failing column.
    exec(db(),
         "INSERT INTO lyrics_hidden (track_id, source, kind, content, fetched_at) VALUES "
         "(1, 'user', 'plain', 'x', 1)");
    auto rows = list_stored_lyrics(store_, 1);
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().code(), "DB_FIND_TRACK_BY_ID_FAILED");
}

TEST_F(LyricsStore, DeletesAndCorrectionsTouchOneRow) {
    add_track(1, "/m/a");
    exec(db(),
         "INSERT INTO lyrics (track_id, source, kind, content, fetched_at) VALUES "
         "(1, 'user', 'plain', 'mine', 1), (1, 'online', 'synced', '[00:01.00]net', 1)");
    // The cases run in order on the same rows. The second repeats the first to show that the
    // answer tells whether a row matched, not whether its value became different.
    const struct {
        std::int64_t track;
        domain::LyricsSource source;
        std::int64_t offset;
        bool changed;
        const char* reason;
    } corrections[] = {
        {1, domain::LyricsSource::Online, 1'500, true, "a stored row"},
        {1, domain::LyricsSource::Online, 1'500, true, "the same value counts as a change"},
        {1, domain::LyricsSource::Sidecar, 9, false, "no such source"},
        {7, domain::LyricsSource::User, 9, false, "no such track"},
    };
    for (const auto& c : corrections) {
        // Two answers in one: the outer one says that the call worked, the inner one that a row
        // was there. A missing source or track gives a success holding false.
        auto changed = set_lyrics_offset(store_, c.track, c.source, c.offset);
        ASSERT_TRUE(changed) << c.reason;
        EXPECT_EQ(*changed, c.changed) << c.reason;
    }
    // The inner query sorts by source name, which puts online before user. The user row's 0 shows
    // that the corrections reached the online row only.
    EXPECT_EQ(one(db(),
                  "SELECT group_concat(source || '=' || offset_ms, ',') FROM "
                  "(SELECT * FROM lyrics ORDER BY source)"),
              "online=1500,user=0");

    // The order matters: the second case needs the first to have removed the user's row already.
    const struct {
        domain::LyricsSource source;
        bool deleted;
        const char* reason;
    } deletes[] = {
        {domain::LyricsSource::User, true, "the user's row"},
        {domain::LyricsSource::User, false, "again: nothing left"},
        {domain::LyricsSource::Embedded, false, "a source without a row"},
    };
    for (const auto& d : deletes) {
        auto deleted = delete_lyrics_source(store_, 1, d.source);
        ASSERT_TRUE(deleted) << d.reason;
        EXPECT_EQ(*deleted, d.deleted) << d.reason;
    }
    EXPECT_EQ(one(db(), "SELECT group_concat(source) FROM lyrics"), "online");

    // These triggers make deletes and updates fail from here on, so they come after the cases that
    // must succeed. They fire per matching row, which is why the online row has to be left:
    // without it the calls would match nothing and succeed with false.
    exec(db(),
         "CREATE TRIGGER no_delete BEFORE DELETE ON lyrics BEGIN SELECT RAISE(ABORT, 'x'); "
         "END");
    exec(db(),
         "CREATE TRIGGER no_update BEFORE UPDATE ON lyrics BEGIN SELECT RAISE(ABORT, 'x'); "
         "END");
    auto failed_delete = delete_lyrics_source(store_, 1, domain::LyricsSource::Online);
    ASSERT_FALSE(failed_delete);
    EXPECT_EQ(failed_delete.error().code(), "DB_SAVE_TRACK_FAILED");
    auto failed_offset = set_lyrics_offset(store_, 1, domain::LyricsSource::Online, 3);
    ASSERT_FALSE(failed_offset);
    EXPECT_EQ(failed_offset.error().code(), "DB_SAVE_TRACK_FAILED");
    // ABORT undoes what the failed statement did, so the row is still there with its offset of
    // 1500 and not 3.
    EXPECT_EQ(one(db(), "SELECT source || '=' || offset_ms FROM lyrics"), "online=1500")
        << "a failed write changes nothing";
}

}  // namespace
}  // namespace zuno::store
