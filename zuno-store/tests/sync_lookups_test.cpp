// The lookups a scan makes: known paths of a root, a track by path, lyrics stamps, the CUE
// tracks of one audio file, tracks sharing a file key, relocation and soft deletion.
#include <gtest/gtest.h>

#include "library_fixture.hpp"
#include "zuno/store/sync_lookups.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::one;

// The tests put rows in with plain SQL through db() and then ask through store_, so the answers
// can be held against column values chosen by hand.
class SyncLookups : public testing::LibraryDatabase {};

// The byte between an audio file's path and "cue=N" in the path of a CUE track. It is a string of
// its own because a hex escape takes in every hex digit that follows: written in one literal, the
// "c" of "cue" would become part of the escape.
const std::string kUnit = "\x1f";

TEST_F(SyncLookups, ActivePathsHoldEveryRowOfTheRoot) {
    exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/other', 1)");
    // The last two arguments are a column list and the matching SQL values, both pasted as text,
    // so strings need their own single quotes inside.
    add_track(1, "/m/full.flac", "file_key, codec, size_bytes, mtime_ms, lyrics_stamp",
              "'k1', 'flac', 10, 20, 30");
    add_track(2, "/m/no-codec.flac", "file_key", "'k2'");
    add_track(3, "/m/gone.flac", "file_key, codec, missing_since", "'k3', 'mp3', 5");
    add_track(4, "/m/offline.flac", "root_offline", "1");
    // Inserted by hand because the row belongs to root 2, and add_track is given no root.
    exec(db(),
         "INSERT INTO tracks (root_id, path, title, added_at, updated_at) VALUES "
         "(2, '/other/x.flac', 'x', 1, 1)");

    auto paths = list_active_paths(store_, 1);
    ASSERT_TRUE(paths) << paths.error().debug();
    ASSERT_EQ(paths->size(), 4u) << "missing and offline rows are listed; other roots are not";
    // The fields follow the row: id 1, size 10, modification time 20, complete, not missing,
    // lyrics stamp 30.
    EXPECT_EQ(paths->at("/m/full.flac"), (ActivePath{1, 10, 20, true, false, 30}));
    EXPECT_FALSE(paths->at("/m/no-codec.flac").complete) << "a key without a codec is incomplete";
    EXPECT_TRUE(paths->at("/m/gone.flac").missing);
    // Offline and missing are separate states: a row whose root is offline is not reported as
    // missing.
    EXPECT_FALSE(paths->at("/m/offline.flac").missing);

    auto empty = list_active_paths(store_, 99);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(SyncLookups, TrackByPathFindsMissingTracksToo) {
    add_track(1, "/m/gone.flac", "missing_since, root_offline", "1500, 1");
    auto found = find_track_by_path(store_, "/m/gone.flac");
    ASSERT_TRUE(found) << found.error().debug();
    // Two layers: the outer result says whether the query worked, the inner optional whether a row
    // has that path. An unknown path is therefore a success with nothing in it.
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->id, 1);
    ASSERT_TRUE((*found)->missing_since);
    EXPECT_EQ((*found)->missing_since->unix_ms(), 1500);

    auto none = find_track_by_path(store_, "/m/never.flac");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());
}

TEST_F(SyncLookups, LyricsStampOfPath) {
    add_track(1, "/m/a.flac");
    add_track(2, "/m/b.flac", "lyrics_stamp", "77");
    // A row without a stamp answers 0 and a path without a row answers nothing, so callers can
    // tell the two apart.
    EXPECT_EQ(*lyrics_stamp_of_path(store_, "/m/a.flac"), std::optional<std::int64_t>(0));
    EXPECT_EQ(*lyrics_stamp_of_path(store_, "/m/b.flac"), std::optional<std::int64_t>(77));
    EXPECT_EQ(*lyrics_stamp_of_path(store_, "/m/c.flac"), std::nullopt);

    // Renaming the column makes the engine reject the statement. It comes last because the lookup
    // cannot work on this table afterwards.
    exec(db(), "ALTER TABLE tracks RENAME COLUMN lyrics_stamp TO stamp_gone");
    auto failed = lyrics_stamp_of_path(store_, "/m/a.flac");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "DB_LIST_ACTIVE_PATHS_FAILED") << "it has no code of its own";
}

TEST_F(SyncLookups, CueTracksAreTheVirtualPathsOfOneFile) {
    add_track(1, "/m/path");
    add_track(2, "/m/path" + kUnit + "cue=1");
    add_track(3, "/m/path" + kUnit + "cue=2");
    add_track(4, "/m/path2.flac");
    add_track(5, "/m/path" + kUnit + "cue=3", "missing_since", "9");
    // A space (0x20) is the byte right after the separator (0x1f), which makes this path the
    // closest neighbour that a range over path text could take in by mistake.
    add_track(6, "/m/path ");
    add_track(7, "/m/pat" + kUnit + "cue=1");

    auto cue = cue_tracks_of_file(store_, "/m/path");
    ASSERT_TRUE(cue) << cue.error().debug();
    std::vector<std::int64_t> ids;
    for (const auto& [id, path] : *cue)
        ids.push_back(id);
    // Sorted here because the order of the answer is not part of what is checked.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3}))
        << "not the audio path itself, not path2.flac, not a missing CUE track, not a path "
           "followed by a space, not another file's CUE tracks";
}

TEST_F(SyncLookups, TracksByFileKeyLowestIdFirst) {
    add_track(12, "/m/b.flac", "file_key, root_offline", "'same', 1");
    add_track(5, "/m/a.flac", "file_key, missing_since", "'same', 3");
    add_track(6, "/m/c.flac", "file_key", "'other'");
    // One after another, as a scan asks: each answer is its own key's, whatever came before.
    struct Lookup {
        const char* key;
        std::vector<FileKeyMatch> matches;
    };
    // Missing and offline tracks both match. The last field follows root_offline and not
    // missing_since: track 5 is missing and has false, track 12 is offline and has true.
    const std::vector<FileKeyMatch> same{{5, "/m/a.flac", false}, {12, "/m/b.flac", true}};
    // "same" is asked again after another key and a key without matches, so a value or row left
    // over from an earlier lookup would show.
    const Lookup lookups[] = {
        {"same", same}, {"other", {{6, "/m/c.flac", false}}}, {"none", {}}, {"same", same},
        {"", {}},
    };
    for (const auto& lookup : lookups) {
        auto matches = find_tracks_by_file_key(store_, lookup.key);
        ASSERT_TRUE(matches) << lookup.key << ": " << matches.error().debug();
        EXPECT_EQ(*matches, lookup.matches) << lookup.key;
    }
    // A track written after the first look-ups is found by the next one.
    add_track(3, "/m/d.flac", "file_key", "'same'");
    auto matches = find_tracks_by_file_key(store_, "same");
    ASSERT_TRUE(matches) << matches.error().debug();
    EXPECT_EQ(*matches,
              (std::vector<FileKeyMatch>{
                  {3, "/m/d.flac", false}, {5, "/m/a.flac", false}, {12, "/m/b.flac", true}}));
}

TEST_F(SyncLookups, RelocateMovesOnlyToAFreePath) {
    exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
    add_track(1, "/m/old/a.flac", "missing_since, root_offline, dir", "5, 1, '/m/old/'");
    add_track(2, "/m/taken.flac");

    struct Row {
        std::int64_t id;
        std::string path;
        bool moved;
        const char* reason;
    };
    // The rows run in order against the same track. The successful move stands last, so the
    // refusals before it are tried while track 1 is still at its old path.
    const std::vector<Row> rows = {
        {1, "/m/taken.flac", false, "another row has the path"},
        {1, "/m/old/a.flac", false, "its own path counts as taken"},
        {99, "/n/free.flac", false, "no such track is false, not an error"},
        {1, "/n/sub/new.flac", true, "a free path"},
    };
    for (const auto& row : rows) {
        // Root and relative path are the same for each row; only the id and the full path decide
        // whether the move happens.
        auto moved = relocate_track(store_, row.id, TrackLocation{2, "sub/new.flac"}, row.path);
        ASSERT_TRUE(moved) << row.reason << ": " << moved.error().debug();
        EXPECT_EQ(*moved, row.moved) << row.reason;
    }
    // One move rewrites root, path, relative path and dir together and clears both the missing
    // stamp and the offline flag. The dir is the new path up to its last separator:
    // "/n/sub/new.flac" gives "/n/sub/". COALESCE is needed because joining a NULL would turn the
    // whole line into NULL.
    EXPECT_EQ(one(db(),
                  "SELECT root_id || '|' || path || '|' || rel_path || '|' || dir || '|' || "
                  "COALESCE(missing_since, 'none') || '|' || root_offline FROM tracks WHERE "
                  "id = 1"),
              "2|/n/sub/new.flac|sub/new.flac|/n/sub/|none|0");
    EXPECT_EQ(one(db(), "SELECT path FROM tracks WHERE id = 2"), "/m/taken.flac");
}

TEST_F(SyncLookups, SoftDeleteKeepsTheFirstStamp) {
    add_track(1, "/m/a.flac");
    ASSERT_TRUE(soft_delete_track(store_, 1));
    const std::string first = one(db(), "SELECT missing_since FROM tracks WHERE id = 1");
    EXPECT_NE(first, "NULL");
    // A planted value makes a rewrite visible. Two real stamps taken this close together could be
    // equal and would prove nothing.
    exec(db(), "UPDATE tracks SET missing_since = 123 WHERE id = 1");
    ASSERT_TRUE(soft_delete_track(store_, 1));
    EXPECT_EQ(one(db(), "SELECT missing_since FROM tracks WHERE id = 1"), "123")
        << "a second call leaves the first stamp";
    EXPECT_TRUE(soft_delete_track(store_, 42)) << "no such track is not an error";
}

}  // namespace
}  // namespace zuno::store
