// Soft delete, restore and the copy of a playlist through the headless host: what each changes
// and keeps, the refusals (twice, live, absent, limits before the source is known), and one
// `collections:changed` (playlists) per change, none per failure.
#include <gtest/gtest.h>

#include "playlists/playlist_items_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;

// Checks playlist_delete, playlist_restore and playlist_duplicate by sending them through the host
// and comparing both their answers and the stored rows. Each test seeds tables first, partly with
// plain SQL, then moves the clock with set_now wherever a new timestamp must stand out from the
// seeded ones. changes() counts the events since it was last asked, so the order of those calls
// matters: a zero after several refusals covers all of them at once. The two constants pair a code
// with its message, so a refusal is compared on both.
const std::pair<std::string, std::string> kNotFound{"PLAYLIST_NOT_FOUND",
                                                    "This playlist no longer exists"};
const std::pair<std::string, std::string> kLimit{"PLAYLIST_LIMIT_REACHED",
                                                 "The playlist limit was reached"};

class PlaylistLifecycle : public PlaylistItemsLibrary {
  protected:
    // Joins the columns with '|' into one string, so a single comparison pins all of them. A null
    // folder or deletion stamp is read as the text NULL, which keeps it visible in the expected
    // value.
    std::string row(std::int64_t id) {
        return sql().one(
            "SELECT name, IFNULL(folder_id, 'NULL'), position, pinned, created_at, "
            "updated_at, IFNULL(deleted_at, 'NULL') FROM playlists WHERE id = " +
            std::to_string(id));
    }
    // `count` rows of that kind in one statement.
    void fill_playlists(int count, const std::string& kind) {
        // The recursion emits k = 1 before it tests the bound, so a count of 48 gives 48 rows, but
        // a count of 0 would still insert one.
        sql().exec("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                   std::to_string(count) +
                   ") INSERT INTO playlists (name, kind, position, created_at, updated_at) "
                   "SELECT 'filler', " +
                   zuno::testing::sql_quote(kind) + ", 0, 1, 1 FROM n");
    }
};

TEST_F(PlaylistLifecycle, DeleteThenRestoreBringsBackEverything) {
    const auto t = tracks(3);
    sql().exec("INSERT INTO playlist_folders (id, name, position) VALUES (7, 'f', 1)");
    const auto id = playlist("keep");
    // Folder 7, the pin and position 12 are set so that a delete or restore that resets any of
    // them shows up in row().
    sql().exec("UPDATE playlists SET folder_id = 7, pinned = 1, position = 12 WHERE id = " +
               std::to_string(id));
    // One track appears twice, and the ids of the entries are kept rather than the tracks, so
    // entries removed and inserted again would not pass as the same ones.
    const auto entries = items(id, {t[2], t[0], t[2]});
    const auto listed_before = answer("playlist_get", {{"id", id}});

    set_now(kItemsNow + 100);
    EXPECT_EQ(answer("playlist_delete", {{"id", id}}), nullptr);
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(row(id), "keep|7|12|1|10|20|" + std::to_string(kItemsNow + 100))
        << "only the deletion stamp is written";
    EXPECT_EQ(item_order(id), entries) << "the entries stay";
    EXPECT_EQ(refusal("playlist_delete", {{"id", id}}), kNotFound) << "deleting twice";
    EXPECT_EQ(refusal("playlist_get", {{"id", id}}), kNotFound);
    EXPECT_EQ(answer("playlist_list"), json::array());
    // Covers the two refusals and the empty list above, since the delete's own event was already
    // taken.
    EXPECT_EQ(changes(), 0u);

    set_now(kItemsNow + 200);
    EXPECT_EQ(answer("playlist_restore", {{"id", id}}), nullptr);
    EXPECT_EQ(changes(), 1u);
    // Starting from the answer before the delete and changing one field makes any other difference
    // a failure, including fields not named here.
    auto expected = listed_before;
    expected["updatedAt"] = kItemsNow + 200;
    EXPECT_EQ(answer("playlist_get", {{"id", id}}), expected)
        << "same id, folder, pin and entries; updatedAt at the restore";
    EXPECT_EQ(row(id), "keep|7|12|1|10|" + std::to_string(kItemsNow + 200) + "|NULL");
    EXPECT_EQ(item_order(id), entries);
    EXPECT_EQ(refusal("playlist_restore", {{"id", id}}), kNotFound) << "restoring a live one";
    EXPECT_EQ(refusal("playlist_restore", {{"id", 999}}), kNotFound);
    // Id 0 is refused as an argument, unlike 999, which is a valid id that matches no playlist.
    EXPECT_EQ(refusal("playlist_delete", {{"id", 0}}),
              (std::pair<std::string, std::string>{"IPC_INVALID_ARGUMENT",
                                                   "Invalid argument: playlist id"}));
    EXPECT_EQ(changes(), 0u);
}

TEST_F(PlaylistLifecycle, ACopyHasTheSameEntriesAddedNowAndNoPin) {
    const auto t = tracks(3);
    sql().exec("INSERT INTO playlist_folders (id, name, position) VALUES (3, 'f', 1)");
    const auto id = playlist("source");
    sql().exec(
        "UPDATE playlists SET folder_id = 3, pinned = 1, description = 'd', position = 40 "
        "WHERE id = " +
        std::to_string(id));
    // Positions are given out of order, negative and fractional: sorted, -1, 0.5, 2, 7 give t[0],
    // t[1], t[1], t[2]. A copy that renumbers its entries, or follows insertion order, fails
    // below.
    item(id, t[1], 2);
    item(id, t[0], -1);
    item(id, t[1], 0.5);
    item(id, t[2], 7);
    const auto source_positions = positions(id);
    set_now(kItemsNow + 3);
    // The padded name also checks trimming: the stored name is expected without the outer spaces.
    const auto copy = answer("playlist_duplicate", {{"id", id}, {"name", "  Copy  "}});
    EXPECT_EQ(changes(), 1u);
    const auto copy_id = copy["id"].get<std::int64_t>();
    EXPECT_NE(copy_id, id);
    EXPECT_EQ(copy["name"], "Copy");
    EXPECT_EQ(copy["description"], "d");
    EXPECT_EQ(copy["folderId"], 3);
    EXPECT_EQ(copy["pinned"], false) << "the pin is not copied";
    EXPECT_EQ(copy["trackCount"], 4);
    EXPECT_EQ(copy["createdAt"], kItemsNow + 3);
    EXPECT_EQ(copy["updatedAt"], kItemsNow + 3);
    EXPECT_EQ(track_order(copy_id), track_order(id)) << "the same order, the repeat kept";
    EXPECT_EQ(positions(copy_id), source_positions) << "the same positions";
    const auto copied_items = item_order(copy_id);
    // The source's entries were not inserted in list order, so the copy's ids rise only if its
    // rows are written in the order of the list.
    EXPECT_TRUE(std::is_sorted(copied_items.begin(), copied_items.end()))
        << "new item ids rise along the list";
    EXPECT_EQ(
        sql().one("SELECT COUNT(*) FROM playlist_items WHERE playlist_id = " +
                  std::to_string(copy_id) + " AND added_at = " + std::to_string(kItemsNow + 3)),
        "4");
    // The source sits at position 40, so a copy placed by counting playlists, at 1 or 2 for
    // example, would not hold the maximum.
    EXPECT_EQ(sql().one("SELECT MAX(position) FROM playlists"),
              sql().one("SELECT position FROM playlists WHERE id = " + std::to_string(copy_id)))
        << "after every other playlist";
    EXPECT_EQ(answer("playlist_duplicate", {{"id", id}, {"name", "source"}})["name"], "source")
        << "names need not be unique";
    EXPECT_EQ(refusal("playlist_duplicate", {{"id", id}, {"name", " \t "}}),
              (std::pair<std::string, std::string>{"IPC_INVALID_ARGUMENT",
                                                   "Invalid argument: playlist name"}));
}

TEST_F(PlaylistLifecycle, ASmartCopyKeepsItsRulesAndASnapshotItsMatches) {
    const auto t = tracks(2);
    const auto live = smart_playlist(title_rules("t"));
    const auto snapshot = smart_playlist(title_rules("t", false));
    // The entries are stored as t[1], t[0], so the copy has to keep this order instead of falling
    // back to that of the track ids.
    items(snapshot, {t[1], t[0]});
    for (const auto id : {live, snapshot}) {
        const auto copy = answer("playlist_duplicate", {{"id", id}, {"name", "again"}});
        const auto copy_id = std::to_string(copy["id"].get<std::int64_t>());
        // Kind, rules and sort are compared as stored text, so the copy has to stay smart and
        // carry the same rules, live or not.
        EXPECT_EQ(sql().one("SELECT kind || rules_json || sort_json FROM playlists WHERE id = " +
                            copy_id),
                  sql().one("SELECT kind || rules_json || sort_json FROM playlists WHERE id = " +
                            std::to_string(id)));
        EXPECT_EQ(track_order(std::stoll(copy_id)), track_order(id));
    }
}

TEST_F(PlaylistLifecycle, TheLimitsComeBeforeTheSourceAndRefusalsLeaveNoRow) {
    const auto manual = playlist("manual");
    const auto smart = smart_playlist(title_rules("t"));
    // With the two playlists above and the one deleted below, the fill stops one short of both
    // limits: 1 + 48 = 49 smart rows, and 49 + 1 + 948 + 1 = 999 rows in all.
    fill_playlists(48, "smart");
    fill_playlists(948, "manual");
    const auto gone = playlist("gone");
    items(gone, tracks(2));
    soft_delete(gone);
    // 999 rows, 49 of them smart, one soft-deleted.
    ASSERT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "999");
    const auto rows_before = stored_state();
    // At 999 rows there is still room, so the answer comes from looking up the source and not from
    // a limit.
    EXPECT_EQ(refusal("playlist_duplicate", {{"id", gone}, {"name", "x"}}), kNotFound)
        << "a deleted source leaves no partial row";
    EXPECT_EQ(refusal("playlist_duplicate", {{"id", 5000}, {"name", "x"}}), kNotFound);
    EXPECT_EQ(stored_state(), rows_before);
    EXPECT_EQ(changes(), 0u);

    // This one copy reaches both limits together: 50 smart rows and 1,000 rows in all.
    answer("playlist_duplicate", {{"id", smart}, {"name", "the 50th smart"}});
    EXPECT_EQ(changes(), 1u);
    EXPECT_EQ(sql().one("SELECT COUNT(*) FROM playlists"), "1000");
    EXPECT_EQ(refusal("playlist_duplicate", {{"id", manual}, {"name", "x"}}), kLimit)
        << "1,000 rows, the deleted one counted";
    EXPECT_EQ(refusal("playlist_duplicate", {{"id", 5000}, {"name", "x"}}), kLimit)
        << "at the limit, a missing source answers the limit";
    // Removes exactly one manual filler, back to 999 rows with 50 still smart, so the next refusal
    // can come only from the smart limit. Plain SQL sends no event, which keeps the zero below
    // valid.
    sql().exec(
        "DELETE FROM playlists WHERE name = 'filler' AND kind = 'manual' AND id = (SELECT "
        "MAX(id) FROM playlists WHERE name = 'filler' AND kind = 'manual')");
    EXPECT_EQ(refusal("playlist_duplicate", {{"id", smart}, {"name", "x"}}), kLimit)
        << "50 smart rows: no smart copy";
    EXPECT_EQ(changes(), 0u);
    EXPECT_EQ(answer("playlist_duplicate", {{"id", manual}, {"name", "x"}})["name"], "x")
        << "a manual copy still fits";
    EXPECT_EQ(changes(), 1u);
}

}  // namespace
}  // namespace zuno::core::playlists
