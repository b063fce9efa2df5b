// The lyrics search index's store side: the pending tracks and their count against the plain
// definition (tracks with a lyrics row and no index row) on random states, written through the
// store or by hand from another connection, and after an upgrade; the check that an
// index row is written only over the rows its text was built from, what the triggers on
// `lyrics` drop, and the white space the lyrics search splits its query at.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "library_fixture.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/lyrics_search.hpp"
#include "zuno/store/lyrics_store.hpp"
#include "zuno/store/search_syntax.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::one;
using testing::rows;

// The definition of a pending track, as plain statements over the index's own row ids.
constexpr std::string_view kPendingByDefinition =
    "SELECT DISTINCT l.track_id FROM lyrics l WHERE l.track_id NOT IN (SELECT rowid FROM "
    "lyrics_fts) ORDER BY l.track_id";
// DISTINCT matters because a track can hold one lyrics row per source: a track with a user row and
// a sidecar row and no index row counts once, not twice.
constexpr std::string_view kCountByDefinition =
    "SELECT COUNT(DISTINCT l.track_id) FROM lyrics l WHERE l.track_id NOT IN (SELECT rowid FROM "
    "lyrics_fts)";

// The helpers write and read through `store_`, while `db()` is a second connection for plain SQL.
// The tests use that split to compare what the store reports with what the tables hold.
class LyricsSearchStore : public testing::LibraryDatabase {
  protected:
    // The ASSERT leaves only this helper when it fails, so the calling test runs on with the
    // failure recorded. The record carries no file time.
    void put(std::int64_t id, domain::LyricsSource source, StoredLyricsKind kind,
             const std::string& content) {
        auto done = upsert_lyrics(store_, id, {source, kind, content, std::nullopt});
        ASSERT_TRUE(done) << done.error().debug();
    }
    // The result is the snapshot that `index` later hands back to the store as the rows a text was
    // built from. A failed read is recorded and gives an empty list.
    std::vector<StoredLyricsRow> read(std::int64_t id) {
        auto got = list_stored_lyrics(store_, id);
        EXPECT_TRUE(got) << got.error().debug();
        return got ? *got : std::vector<StoredLyricsRow>{};
    }
    // `rows_read` must be the rows as they stood when `text` was built, since the store compares
    // them with the current ones before it writes. An error falls back to RowsChanged, so that it
    // can't pass for a written row.
    LyricsIndexWrite index(std::int64_t id, const std::string& text,
                           const std::vector<StoredLyricsRow>& rows_read) {
        auto done = write_lyrics_index_row(store_, id, text, rows_read);
        EXPECT_TRUE(done) << done.error().debug();
        return done ? *done : LyricsIndexWrite::RowsChanged;
    }
    // "none" means there is no index row. A row whose text is empty comes back as "", so the two
    // states stay apart.
    std::string index_row(std::int64_t id) {
        const auto got =
            rows(db(), "SELECT text FROM lyrics_fts WHERE rowid = " + std::to_string(id));
        return got.empty() ? "none" : got.front();
    }
    // `after` is exclusive and `limit` caps the list. The defaults, from id 0 and up to 1000 ids,
    // cover all the tracks these tests add, so a plain call gives the whole pending list.
    std::vector<std::int64_t> pending(std::int64_t limit = 1'000, std::int64_t after = 0) {
        auto got = pending_lyrics_track_ids(store_, limit, after);
        EXPECT_TRUE(got) << got.error().debug();
        return got ? *got : std::vector<std::int64_t>{};
    }
};

// Each step makes one random write, or none, and then compares the store's list, a window of it
// and its count with the definition read over the other connection. Checking after each step pins
// a mismatch to the write that caused it.
TEST_F(LyricsSearchStore, PendingTracksAndTheirCountMatchTheDefinitionOnRandomStates) {
    constexpr int kTracks = 30;
    for (int id = 1; id <= kTracks; ++id) {
        add_track(id, "/m/" + std::to_string(id));
    }
    // The empty text is here because lyrics with no content are still a row: such a track is
    // pending until it has an index row.
    const std::vector<std::string> texts = {"love you", "river train", "", "[00:01.00]la"};
    const domain::LyricsSource sources[] = {
        domain::LyricsSource::User, domain::LyricsSource::Sidecar, domain::LyricsSource::Embedded,
        domain::LyricsSource::Online};
    // The fixed seed lets a failing step come up again in the same build, so the step number in a
    // failure message is enough to find it.
    std::mt19937_64 random(99);
    auto any = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Ids start at 1, so slot 0 is unused. A deleted track isn't added again, and its flag stays
    // false for the rest of the run.
    std::vector<bool> present(kTracks + 1, true);
    for (int step = 0; step < 600; ++step) {
        const auto id = static_cast<std::int64_t>(any(kTracks) + 1);
        const auto source = sources[any(4)];
        switch (any(8)) {
            case 0:
            case 1:
                // Storing lyrics for a track that is gone is an error, which `put` would report as
                // a test failure, so deleted tracks are passed over.
                if (present[static_cast<std::size_t>(id)]) {
                    put(id, source, static_cast<StoredLyricsKind>(any(3)),
                        texts[any(texts.size())]);
                }
                break;
            case 2:
                // Only the success of the call is checked here. A track without a row for this
                // source is no error: the call succeeds and holds false.
                ASSERT_TRUE(
                    set_lyrics_offset(store_, id, source, static_cast<std::int64_t>(any(900))));
                break;
            case 3:
                ASSERT_TRUE(delete_lyrics_source(store_, id, source));
                break;
            case 4:
            case 5:
                // The rows are read right before the write, so they match and the text is accepted
                // for a track with lyrics. The track may also have no lyrics by now; the
                // comparison below covers that state too.
                index(id, texts[any(texts.size())], read(id));
                break;
            case 6:
                // Clearing is kept rare, one step in 80 on average or about seven in the run, so
                // that index rows can build up between two clears.
                if (any(10) == 0) {
                    ASSERT_TRUE(clear_lyrics_index(store_));
                } else {
                    index(id, "stale", {});  // built from rows that are not there
                }
                break;
            default:
                // A deletion comes about once in 120 steps, some five times in 600, which leaves
                // most of the 30 tracks alive to the end. Deleting an id that is already gone
                // matches no row and is harmless.
                if (any(15) == 0) {
                    exec(db(), "DELETE FROM tracks WHERE id = " + std::to_string(id));
                    present[static_cast<std::size_t>(id)] = false;
                }
                break;
        }
        std::vector<std::int64_t> expected;
        for (const auto& row : rows(db(), kPendingByDefinition)) {
            expected.push_back(std::stoll(row));
        }
        // The definition is sorted by track id, so this also checks that the store lists the ids
        // in ascending order.
        ASSERT_EQ(pending(), expected) << "step " << step;
        const auto limit = static_cast<std::int64_t>(any(5) + 1);
        const auto after = static_cast<std::int64_t>(any(kTracks));
        // The window is worked out from the full list by hand. With 3, 7, 9 and 12 pending, a
        // limit of 2 and `after` 7, it holds 9 and 12; 7 itself is excluded. `after` needn't be a
        // pending id, and past the last one the window is empty.
        std::vector<std::int64_t> window;
        for (const auto id_pending : expected) {
            if (id_pending > after && std::ssize(window) < limit) {
                window.push_back(id_pending);
            }
        }
        ASSERT_EQ(pending(limit, after), window) << "step " << step << ": past " << after;
        auto count = count_pending_lyrics(store_);
        ASSERT_TRUE(count) << count.error().debug();
        // `one` gives the value as text, so the store's number is turned into text for the
        // comparison.
        ASSERT_EQ(std::to_string(*count), one(db(), kCountByDefinition)) << "step " << step;
    }
}

// The pending tracks are kept by triggers; these writes reach the lyrics and the index from
// another connection in every way SQL allows (a row replaced, moved to another track, the index
// written, rewritten, renumbered and emptied by hand, a track deleted with its rows), and the
// kept tracks must still be those of the definition after each.
TEST_F(LyricsSearchStore, PendingTracksFollowEveryWriteOfAnyConnectionOnRandomStates) {
    constexpr int kTracks = 25;
    for (int id = 1; id <= kTracks; ++id) {
        add_track(id, "/m/" + std::to_string(id));
    }
    // These are SQL literals with their quotes, ready to be joined into the statements below.
    const char* const sources[] = {"'user'", "'sidecar'", "'embedded'", "'online'"};
    const char* const texts[] = {"'love you'", "'river train'", "''"};
    std::mt19937_64 random(2027);
    auto any = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<bool> present(kTracks + 1, true);
    // Ids run from 1 to 28 while tracks exist only up to 25. An index row can be written for an id
    // without a track, and such a row must not disturb the pending list.
    auto some_track = [&] { return std::to_string(any(kTracks + 3) + 1); };  // a few never exist
    // Empty when the drawn track was deleted earlier. The step then writes nothing, which keeps
    // lyrics from being inserted for, or moved to, a track that is gone.
    auto live_track = [&]() -> std::optional<std::string> {
        const auto id = any(kTracks) + 1;
        return present[id] ? std::optional(std::to_string(id)) : std::nullopt;
    };
    auto indexed = [&](const std::string& id) {
        return one(db(), "SELECT COUNT(*) FROM lyrics_fts WHERE rowid = " + id) != "0";
    };
    for (int step = 0; step < 800; ++step) {
        std::string what;
        switch (any(12)) {
            case 0:
            case 1:
                if (const auto id = live_track()) {
                    // A row of the same source is replaced inside the insert. SQLite fires delete
                    // triggers for a row removed by REPLACE only when recursive triggers are on,
                    // so this path can't be taken for a delete followed by an insert.
                    what =
                        "INSERT OR REPLACE INTO lyrics (track_id, source, kind, content) VALUES (" +
                        *id + ", " + sources[any(4)] + ", 'plain', " + texts[any(3)] + ")";
                }
                break;
            case 2:
                if (const auto id = live_track()) {
                    const domain::LyricsSource stored[] = {
                        domain::LyricsSource::User, domain::LyricsSource::Sidecar,
                        domain::LyricsSource::Embedded, domain::LyricsSource::Online};
                    put(std::stoll(*id), stored[any(4)], StoredLyricsKind::Plain, "words");
                }
                break;
            case 3:
                if (const auto to = live_track()) {
                    // The move touches two tracks at once: if track 4's only row goes to track 9,
                    // then 4 has no lyrics left and can't be pending, while 9 now has some. OR
                    // IGNORE leaves the row where it is when the target already has one of that
                    // source.
                    what = "UPDATE OR IGNORE lyrics SET track_id = " + *to +
                           " WHERE track_id = " + some_track() + " AND source = " + sources[any(4)];
                }
                break;
            case 4:
                // One statement changes the rows of all the track's sources, possibly to the text
                // they already hold, and possibly no row at all.
                what = "UPDATE lyrics SET content = " + std::string(texts[any(3)]) +
                       " WHERE track_id = " + some_track();
                break;
            case 5:
                // Half of the deletes name one source, so that another source's row may remain and
                // the track still counts as having lyrics. The other half remove all of its rows.
                what = "DELETE FROM lyrics WHERE track_id = " + some_track() +
                       (any(2) == 0 ? " AND source = " + std::string(sources[any(4)]) : "");
                break;
            case 6:
            case 7:
                // The target may have no lyrics, or no track. An index row made in advance like
                // this also means that lyrics arriving later meet an existing row.
                what = "INSERT OR REPLACE INTO lyrics_fts (rowid, text) VALUES (" + some_track() +
                       ", " + texts[any(3)] + ")";
                break;
            case 8:
                what = "DELETE FROM lyrics_fts WHERE rowid = " + some_track();
                break;
            case 9: {
                // Renumbering takes the index row from one track and gives it to another, so both
                // may change state. It needs an existing source row and a free target id, or the
                // statement would do nothing or fail on the duplicate id. Otherwise, also when
                // both ids are the same, only the text is rewritten.
                const auto from = some_track();
                const auto to = some_track();
                if (indexed(from) && !indexed(to)) {
                    what = "UPDATE lyrics_fts SET rowid = " + to + " WHERE rowid = " + from;
                } else {
                    what = "UPDATE lyrics_fts SET text = 'again' WHERE rowid = " + from;
                }
                break;
            }
            case 10:
                if (const auto id = live_track()) {
                    index(std::stoll(*id), "words", read(std::stoll(*id)));
                }
                break;
            default:
                // With `any(12)` this branch is case 11 alone. The whole index is emptied about
                // once in 240 steps, some three times in the run, and a track is deleted about
                // once in 100 steps.
                if (any(20) == 0) {
                    what = "DELETE FROM lyrics_fts";
                } else if (const auto id = live_track(); id && any(8) == 0) {
                    what = "DELETE FROM tracks WHERE id = " + *id;
                    present[static_cast<std::size_t>(std::stoll(*id))] = false;
                }
                break;
        }
        // `what` is empty when the step went through the store or its track was gone. The
        // comparison below runs all the same.
        if (!what.empty()) {
            exec(db(), what);
        }
        std::vector<std::int64_t> expected;
        for (const auto& row : rows(db(), kPendingByDefinition)) {
            expected.push_back(std::stoll(row));
        }
        ASSERT_EQ(pending(), expected) << "step " << step << ": " << what;
        auto count = count_pending_lyrics(store_);
        ASSERT_TRUE(count) << count.error().debug();
        ASSERT_EQ(std::to_string(*count), one(db(), kCountByDefinition))
            << "step " << step << ": " << what;
    }
}

TEST_F(LyricsSearchStore, AnIndexRowIsWrittenOnlyOverTheRowsItWasBuiltFrom) {
    using Source = domain::LyricsSource;
    // Each case gives the change made between reading the rows and writing the index text, then
    // the expected answer and whether the track is pending afterwards.
    const struct {
        std::function<void(std::int64_t)> change;
        LyricsIndexWrite result;
        bool pending_after;
        const char* reason;
    } cases[] = {
        {[](std::int64_t) {}, LyricsIndexWrite::Written, false, "unchanged"},
        {[this](std::int64_t id) {
             put(id, Source::Sidecar, StoredLyricsKind::Plain, "new words");
         },
         LyricsIndexWrite::RowsChanged, true, "the text changed: the track stays pending"},
        {[this](std::int64_t id) {
             put(id, Source::Sidecar, StoredLyricsKind::Synced, "old words");
         },
         LyricsIndexWrite::RowsChanged, true, "the kind changed"},
        {[this](std::int64_t id) { put(id, Source::User, StoredLyricsKind::Plain, "mine"); },
         LyricsIndexWrite::RowsChanged, true, "a new source's row came in"},
        {[this](std::int64_t id) {
             // The offset isn't part of the indexed text, so a text built before the correction is
             // still right and may be written.
             ASSERT_TRUE(set_lyrics_offset(store_, id, Source::Sidecar, 300));
         },
         LyricsIndexWrite::Written, false, "only the timing correction changed"},
        {[this](std::int64_t id) {
             ASSERT_TRUE(delete_lyrics_source(store_, id, Source::Sidecar));
         },
         LyricsIndexWrite::RowsChanged, false, "every row went: no row, and not pending"},
        {[this](std::int64_t id) {
             // The table's check refuses the source 'scan', so checks are off for this one insert.
             // `read` skips the row, and the comparison on write must skip it too: otherwise the
             // two would differ on each attempt and the track would stay pending for good.
             exec(db(), "PRAGMA ignore_check_constraints = ON");
             exec(db(), "INSERT INTO lyrics (track_id, source, kind, content) VALUES (" +
                            std::to_string(id) + ", 'scan', 'plain', 'odd')");
             exec(db(), "PRAGMA ignore_check_constraints = OFF");
         },
         LyricsIndexWrite::Written, false,
         "a row of an unknown source is left out, as the read leaves it out"},
    };
    std::int64_t id = 0;
    for (const auto& c : cases) {
        ++id;
        add_track(id, "/m/" + std::to_string(id));
        put(id, Source::Sidecar, StoredLyricsKind::Plain, "old words");
        // An earlier index row is put in place first. Without it, "none" at the end would not show
        // that the change dropped a row, and a successful write would not show that it replaces
        // one.
        index(id, "older words", read(id));
        // The snapshot has to be taken before the change, as it stands for what an indexer read
        // before someone else wrote.
        const auto rows_read = read(id);
        c.change(id);
        EXPECT_EQ(index(id, "old words", rows_read), c.result) << c.reason;
        // Asks for the first pending id past `id - 1` and checks that it is this track. For id 3
        // that is one id after 2, so track 2, left pending by its own case, doesn't get in the
        // way. The list may be empty, hence the test before `front`.
        const bool is_pending = !pending(1, id - 1).empty() && pending(1, id - 1).front() == id;
        EXPECT_EQ(is_pending, c.pending_after) << c.reason;
        if (c.result == LyricsIndexWrite::Written) {
            EXPECT_EQ(index_row(id), "old words") << c.reason;
        } else {
            EXPECT_EQ(index_row(id), "none")
                << c.reason << ": the changed rows dropped the old row";
        }
    }
}

TEST_F(LyricsSearchStore, TheTriggersDropARowOnlyForARealChange) {
    using Source = domain::LyricsSource;
    // `kept` tells whether the index row is still there right after the change, with no index
    // write in between, so a missing row can only have been dropped by that change.
    const struct {
        std::function<void(std::int64_t)> change;
        bool kept;
        const char* reason;
    } cases[] = {
        {[this](std::int64_t id) {
             ASSERT_TRUE(set_lyrics_offset(store_, id, Source::Sidecar, -400));
         },
         true, "an offset change"},
        {[this](std::int64_t id) { put(id, Source::Sidecar, StoredLyricsKind::Plain, "words"); },
         true, "the same text written again, as a rescan does"},
        {[this](std::int64_t id) {
             put(id, Source::Sidecar, StoredLyricsKind::Plain, "other words");
         },
         false, "a text change"},
        {[this](std::int64_t id) { put(id, Source::Sidecar, StoredLyricsKind::Word, "words"); },
         false, "a kind change"},
        {[this](std::int64_t id) { put(id, Source::Online, StoredLyricsKind::Plain, "net"); },
         false, "another source's row added"},
        {[this](std::int64_t id) {
             ASSERT_TRUE(delete_lyrics_source(store_, id, Source::Sidecar));
         },
         false, "the row deleted"},
        {[this](std::int64_t id) {
             // Nothing here names the lyrics or the index: deleting the track alone has to take
             // the index row along.
             exec(db(), "DELETE FROM tracks WHERE id = " + std::to_string(id));
         },
         false, "the track deleted"},
    };
    std::int64_t id = 0;
    for (const auto& c : cases) {
        ++id;
        add_track(id, "/m/" + std::to_string(id));
        put(id, Source::Sidecar, StoredLyricsKind::Plain, "words");
        // Asserted, because a case that expects the row to be gone would pass without any trigger
        // if the row had not been written in the first place.
        ASSERT_EQ(index(id, "words", read(id)), LyricsIndexWrite::Written);
        c.change(id);
        EXPECT_EQ(index_row(id) != "none", c.kept) << c.reason;
    }
    // `lyrics_fts_docsize` is a table that FTS5 keeps beside the index. Equal counts after all the
    // cases show that the dropped rows left nothing behind in it.
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM lyrics_fts_docsize"),
              one(db(), "SELECT COUNT(*) FROM lyrics_fts"))
        << "one small row per index row, which the pending statements read";
}

TEST_F(LyricsSearchStore, AnEmptyTextIsARowAndClearingEmptiesAll) {
    add_track(1, "/m/1");
    add_track(2, "/m/2");
    put(1, domain::LyricsSource::Embedded, StoredLyricsKind::Plain, "[ti:Only tags]");
    put(2, domain::LyricsSource::Sidecar, StoredLyricsKind::Plain, "words");
    EXPECT_EQ(pending(), (std::vector<std::int64_t>{1, 2}));
    // Lyrics made only of tags give no words to index. The empty row records that the track was
    // handled; without it the track would be listed as pending again and again.
    EXPECT_EQ(index(1, "", read(1)), LyricsIndexWrite::Written);
    EXPECT_EQ(index(2, "words", read(2)), LyricsIndexWrite::Written);
    EXPECT_TRUE(pending().empty()) << "an empty text is a row: the track is not pending";
    // Clearing removes only index rows. The lyrics stay, so both tracks go back to pending.
    ASSERT_TRUE(clear_lyrics_index(store_));
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM lyrics_fts"), "0");
    EXPECT_EQ(pending(), (std::vector<std::int64_t>{1, 2}));
}

// The count each reader connection remembers: counted again only once something was committed,
// by the store's writer or by any other connection to the file, and never a stale figure.
TEST(LyricsPendingCount, IsCountedAgainOnlyAfterACommit) {
    testing::TempFolder folder;
    // Atomic, so that the figure holds whichever thread a statement is run on.
    std::atomic<int> counts = 0;
    OpenOptions options;
    // The observer recognises the count by a piece of its SQL. That piece has to stay in step with
    // the store's statement, as the limit on recounts below rests on this counter.
    options.hooks.statement_observer = [&](std::string_view sql) {
        if (sql.find("COUNT(*) FROM lyrics_pending") != std::string_view::npos) {
            ++counts;
        }
    };
    auto opened = open_store(folder.path() / "library.db", options);
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store store = opened->store;
    // Opened after the store, which has set up the tables by then. Commits made here bypass the
    // store's writer, so the store can't learn of them from its own writes.
    auto other = testing::connect(folder.path() / "library.db");
    exec(other, "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    for (int id = 1; id <= 3; ++id) {
        exec(other, "INSERT INTO tracks (id, root_id, path, title, added_at, updated_at) VALUES (" +
                        std::to_string(id) + ", 1, '/m/" + std::to_string(id) + "', 't', 1, 1)");
    }
    // On failure it gives -1, which none of the steps expects.
    auto pending_now = [&] {
        auto count = count_pending_lyrics(store);
        EXPECT_TRUE(count) << count.error().debug();
        return count ? *count : -1;
    };
    auto counts_during = [&](const std::function<void()>& calls) {
        const int before = counts.load();
        calls();
        return counts.load() - before;
    };
    // Has to equal the number of reader connections the store opens, since both the number of
    // calls and the allowed recounts below are derived from it.
    constexpr int kReaders = 4;  // the store's reader connections

    // The steps build on one another and must run in this order: track 1 gets lyrics (1 pending),
    // track 2 too (2), track 1 is indexed (1), the index is emptied (2), and a title change leaves
    // the count at 2.
    const struct {
        std::function<void()> change;
        std::int64_t pending;
        const char* reason;
    } steps[] = {
        {[] {}, 0, "an empty library"},
        {[&] {
             exec(other,
                  "INSERT INTO lyrics (track_id, source, kind, content) VALUES (1, 'user', "
                  "'plain', 'a')");
         },
         1, "a row written by another connection"},
        {[&] {
             ASSERT_TRUE(upsert_lyrics(
                 store, 2,
                 {domain::LyricsSource::Sidecar, StoredLyricsKind::Plain, "b", std::nullopt}));
         },
         2, "a row written by the store's writer"},
        {[&] {
             auto rows = list_stored_lyrics(store, 1);
             ASSERT_TRUE(rows);
             ASSERT_TRUE(write_lyrics_index_row(store, 1, "a", *rows));
         },
         1, "an index row written"},
        {[&] { exec(other, "DELETE FROM lyrics_fts"); }, 2,
         "the index emptied by another connection"},
        {[&] { exec(other, "UPDATE tracks SET title = 'u' WHERE id = 3"); }, 2,
         "a commit that changes nothing the count reads"},
    };
    for (const auto& step : steps) {
        step.change();
        // The first call after the change must already give the new figure, whichever reader
        // answers it. A remembered figure from before the commit would fail here.
        EXPECT_EQ(pending_now(), step.pending) << step.reason;
        // 16 calls follow with nothing committed. One reader has counted in the call above, so at
        // most the other three still have to, which gives the limit of 3. Without a remembered
        // count there would be 16.
        const int again = counts_during([&] {
            for (int i = 0; i < 4 * kReaders; ++i) {
                EXPECT_EQ(pending_now(), step.pending) << step.reason;
            }
        });
        EXPECT_LE(again, kReaders - 1)
            << step.reason << ": with nothing committed, each connection counts at most once";
    }
    close_store_pools(store);
}

// A library an older program left, with lyrics and an index in every mix (tracks with several
// rows, rows with no index row, index rows of tracks without lyrics, a track with no row at all):
// the upgrade finds the pending tracks from those rows, and the kept ones follow from there on.
TEST(LyricsPendingUpgrade, TheUpgradeFindsThePendingTracksAlreadyThere) {
    testing::TempFolder folder;
    const auto path = folder.path() / "library.db";
    // The database is built one migration short of the full list, so that `open_store` below has
    // the last one to run over rows that already exist.
    testing::make_database_at(path,
                              static_cast<std::int64_t>(migrations::all_migrations().size()) - 1);
    {
        auto older = testing::connect(path);
        exec(older, "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        std::mt19937_64 random(7);
        for (int id = 1; id <= 40; ++id) {
            const auto n = std::to_string(id);
            exec(older,
                 "INSERT INTO tracks (id, root_id, path, title, added_at, updated_at) "
                 "VALUES (" +
                     n + ", 1, '/m/" + n + "', 't', 1, 1)");
            // 0 leaves the track without lyrics, 1 gives it a sidecar row, and 2 and 3 give it a
            // user row as well. The index row is decided by a separate draw, so each mix can occur
            // with and without one.
            const auto shape = random() % 4;  // no rows, one, two, and index rows on their own
            if (shape >= 1) {
                exec(older, "INSERT INTO lyrics (track_id, source, kind, content) VALUES (" + n +
                                ", 'sidecar', 'plain', 'a')");
            }
            if (shape >= 2) {
                exec(older, "INSERT INTO lyrics (track_id, source, kind, content) VALUES (" + n +
                                ", 'user', 'plain', 'b')");
            }
            if (random() % 2 == 0) {
                exec(older, "INSERT INTO lyrics_fts (rowid, text) VALUES (" + n + ", 'a b')");
            }
        }
        // An index row with neither track nor lyrics: the upgrade must not take it for anything
        // pending.
        exec(older, "INSERT INTO lyrics_fts (rowid, text) VALUES (99, 'no track')");
    }
    auto opened = open_store(path);
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store store = opened->store;
    auto db = testing::connect(path);
    // Compares both the count and the list with the definition. It is called again after later
    // writes, so it covers what the upgrade filled in as well as what is kept up from there.
    auto expect_definition = [&](const char* when) {
        auto count = count_pending_lyrics(store);
        ASSERT_TRUE(count) << count.error().debug();
        EXPECT_EQ(std::to_string(*count), one(db, kCountByDefinition)) << when;
        auto ids = pending_lyrics_track_ids(store, 1'000, 0);
        ASSERT_TRUE(ids) << ids.error().debug();
        std::vector<std::string> listed;
        for (const auto id : *ids) {
            listed.push_back(std::to_string(id));
        }
        EXPECT_EQ(listed, rows(db, kPendingByDefinition)) << when;
    };
    // If nothing were pending, the comparisons would hold even for an upgrade that found no
    // tracks.
    ASSERT_NE(one(db, kCountByDefinition), "0") << "the older library has pending tracks";
    expect_definition("right after the upgrade");
    // Takes the index rows of tracks 3, 6, 9 and so on, which makes those with lyrics pending.
    exec(db, "DELETE FROM lyrics_fts WHERE rowid % 3 = 0");
    // Takes the sidecar rows of tracks 5, 10, 15 and so on. A track with only that row can no
    // longer be pending, while one that also has a user row keeps its state as a track with
    // lyrics.
    exec(db, "DELETE FROM lyrics WHERE track_id % 5 = 0 AND source = 'sidecar'");
    expect_definition("after writes on the upgraded library");
    close_store_pools(store);
}

// The characters the lyrics search splits a query at, and two that look blank but are not
// white space (they stay inside a word).
TEST(LyricsQueryWords, SplitAtEveryWhiteSpaceCharacterOfTheList) {
    // These 14 characters and the 11 from U+2000 to U+200A added below make 25 in all.
    std::vector<char32_t> white = {0x09, 0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                   0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char32_t c = 0x2000; c <= 0x200A; ++c) {
        white.push_back(c);
    }
    // The words are copied into strings of their own, so the result doesn't depend on `text` or on
    // the splitter once the lambda returns.
    auto words_of = [](const std::string& text) {
        std::vector<std::string> out;
        SearchWords words(text);
        while (auto word = words.next()) {
            out.emplace_back(*word);
        }
        return out;
    };
    for (const char32_t c : white) {
        std::string blank;
        domain::text::append_utf8(blank, c);
        // Blanks at the start, doubled in the middle and at the end must give no empty words:
        // exactly two words come out. Most of these characters take two or three bytes in UTF-8,
        // so a split at single bytes would leave remains in the words.
        EXPECT_EQ(words_of(blank + "love" + blank + blank + "you" + blank),
                  (std::vector<std::string>{"love", "you"}))
            << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
    // U+200B comes right after the last character of the range above, so a range one too long
    // would split here.
    for (const char32_t c : {char32_t{0x200B}, char32_t{0x180E}}) {
        std::string mark;
        domain::text::append_utf8(mark, c);
        EXPECT_EQ(words_of("love" + mark + "you"),
                  (std::vector<std::string>{"love" + mark + "you"}))
            << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
}

}  // namespace
}  // namespace zuno::store
