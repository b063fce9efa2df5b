// Pinning playlists and moving them between folders through the headless host: live playlists
// only, the target container renumbered and no other, the codes of a missing folder and a
// missing playlist told apart, and one event per change.
#include <gtest/gtest.h>

#include "playlists/playlist_tree_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;
using Ids = std::vector<std::int64_t>;

// Seeds folders and playlists with plain SQL, sends playlist_set_pinned and playlist_move to the
// host, and reads the order and positions back from the tables. Seeding goes through folder() and
// playlist() because they record the new ids: answer() and refusal() check the tree after the
// command and fail on any row they do not know. changes() empties the event log when it counts, so
// a count covers just the commands since the previous call.
class PlaylistOrder : public PlaylistTreeLibrary {};

TEST_F(PlaylistOrder, PinningSetsTheFlagAndNothingElse) {
    const auto folder_id = folder("f");
    const auto id = playlist("p", folder_id, 4);
    // updated_at is part of the comparison, so pinning must not count as an edit; the seeded value
    // is 6, far from the fixture's clock.
    const auto before = sql().one(
        "SELECT folder_id, position, updated_at FROM playlists WHERE id = " + std::to_string(id));
    // Each value is sent twice, which covers both a real switch and a repeat in either direction.
    for (const bool pinned : {true, true, false, false}) {
        EXPECT_EQ(answer("playlist_set_pinned", {{"id", id}, {"pinned", pinned}}), nullptr);
        EXPECT_EQ(changes(), 1u) << "the same flag again is a change too";
        EXPECT_EQ(sql().one("SELECT pinned FROM playlists WHERE id = " + std::to_string(id)),
                  pinned ? "1" : "0");
    }
    EXPECT_EQ(sql().one("SELECT folder_id, position, updated_at FROM playlists WHERE id = " +
                        std::to_string(id)),
              before);
}

TEST_F(PlaylistOrder, ArgumentChecksComeBeforeAnyStatement) {
    // No playlist or folder is seeded here, so id 1 does not exist either; getting the folder id
    // message for it shows that arguments are checked before any lookup.
    const struct {
        const char* why;
        const char* command;
        json args;
        const char* message;
    } cases[] = {
        {"pin id 0",
         "playlist_set_pinned",
         {{"id", 0}, {"pinned", true}},
         "Invalid argument: playlist id"},
        {"move id -5",
         "playlist_move",
         {{"id", -5}, {"index", 0}},
         "Invalid argument: playlist id"},
        {"move folderId 0",
         "playlist_move",
         {{"id", 1}, {"folderId", 0}, {"index", 0}},
         "Invalid argument: folder id"},
        {"both wrong: the playlist id first",
         "playlist_move",
         {{"id", 0}, {"folderId", 0}, {"index", 0}},
         "Invalid argument: playlist id"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.command, c.args),
                  std::make_pair(std::string("IPC_INVALID_ARGUMENT"), std::string(c.message)))
            << c.why;
        // Reading the statements also clears them, so each case answers for its own command only.
        // An empty list means the refusal came without touching the database, not even to begin a
        // transaction.
        EXPECT_EQ(own_statements(), std::vector<std::string>{}) << c.why;
    }
    // Invoked directly because only the rejection is asserted here, not its code or message.
    EXPECT_FALSE(host().invoke("playlist_move", json{{"id", 1}, {"index", -1}}).resolved())
        << "a negative index does not decode";
    EXPECT_FALSE(host().invoke("playlist_move", json{{"id", 1}, {"index", 1.5}}).resolved());
    EXPECT_EQ(changes(), 0u);
}

TEST_F(PlaylistOrder, MovesReorderTheTargetContainerOnly) {
    // Places stand for playlists: 0, 1, 2 are a, b, c and 3 is d. The index counts after the moved
    // playlist is taken out: a to index 2 leaves b, c and lands behind them, giving 1, 2, 0. A
    // larger index is cut to the end, so 99 gives the same result.
    const struct {
        const char* why;
        int moved;  // place among the first folder's playlists a, b, c
        bool into_second;
        std::uint32_t index;
        Ids first;   // the first folder's live playlists afterwards, by place
        Ids second;  // the second folder's, by place (3: the one already there)
    } cases[] = {
        {"a to index 2", 0, false, 2, {1, 2, 0}, {3}},
        {"a to index 1", 0, false, 1, {1, 0, 2}, {3}},
        {"a to index 0 renumbers in place", 0, false, 0, {0, 1, 2}, {3}},
        {"a to index 99 goes last", 0, false, 99, {1, 2, 0}, {3}},
        {"b into the second folder first", 1, true, 0, {0, 2}, {1, 3}},
        {"b into the second folder past its end", 1, true, 7, {0, 2}, {3, 1}},
    };
    for (const auto& c : cases) {
        // Each case on two folders of its own.
        const auto first = folder("first " + std::string(c.why));
        const auto second = folder("second " + std::string(c.why));
        // d starts at 9, a position no renumbering of these small folders produces, so a second
        // folder that was wrongly renumbered is noticed.
        const Ids places = {playlist("a", first, 0), playlist("b", first, 1),
                            playlist("c", first, 2), playlist("d", second, 9)};
        // The folder is sent even for a move within the first one, since leaving it out would mean
        // the top level.
        EXPECT_EQ(answer("playlist_move", {{"id", places[c.moved]},
                                           {"folderId", c.into_second ? second : first},
                                           {"index", c.index}}),
                  nullptr)
            << c.why;
        EXPECT_EQ(changes(), 1u) << c.why;
        // The ids differ from case to case, so the places in the table are turned into this case's
        // ids before comparing.
        Ids first_expected;
        for (const auto place : c.first) {
            first_expected.push_back(places[place]);
        }
        Ids second_expected;
        for (const auto place : c.second) {
            second_expected.push_back(places[place]);
        }
        EXPECT_EQ(playlist_order(first), first_expected) << c.why;
        EXPECT_EQ(playlist_order(second), second_expected) << c.why;
        if (c.into_second) {
            // a stays at 0 and c at 2 once b has left, because only the folder moved into is
            // renumbered.
            EXPECT_EQ(playlist_positions(first_expected), (Ids{0, 2}))
                << c.why << ": the folder left keeps its gap";
            // d drops from 9 to 0 or 1 here, depending on whether b went in before or behind it.
            EXPECT_EQ(playlist_positions(second_expected), (Ids{0, 1})) << c.why;
        } else {
            EXPECT_EQ(playlist_positions(first_expected), (Ids{0, 1, 2})) << c.why;
            EXPECT_EQ(playlist_positions(second_expected), (Ids{9})) << c.why << ": untouched";
        }
    }
}

TEST_F(PlaylistOrder, NullOrAbsentFolderIsTheTopLevel) {
    const auto from = folder("from");
    const auto top = playlist("top", std::nullopt, 0);
    const auto x = playlist("x", from, 0);
    const auto y = playlist("y", from, 1);
    // Moving x to 0 gives x, top. Then y asks for index 5 with two playlists there, so it is cut
    // to 2 and goes last.
    answer("playlist_move", {{"id", x}, {"folderId", nullptr}, {"index", 0}});
    answer("playlist_move", {{"id", y}, {"index", 5}});
    EXPECT_EQ(playlist_order(std::nullopt), (Ids{x, top, y}));
    EXPECT_EQ(playlist_positions({x, top, y}), (Ids{0, 1, 2}));
    // Both moves are counted together, one event each.
    EXPECT_EQ(changes(), 2u);
}

TEST_F(PlaylistOrder, TheBinTakesNoPlaceAndKeepsItsPosition) {
    const auto target = folder("target");
    const auto binned = playlist("binned", target, 0, true);
    const auto live = playlist("live", target, 3);
    const auto moved = playlist("moved", std::nullopt, 0);
    // Only live playlists count towards the index: with one of them there, 7 is cut to 1. live is
    // renumbered from 3 to 0 and moved gets 1.
    answer("playlist_move", {{"id", moved}, {"folderId", target}, {"index", 7}});
    // Asks for live ones only, since the order otherwise includes the bin, where binned now shares
    // position 0 with live.
    EXPECT_EQ(playlist_order(target, true), (Ids{live, moved}));
    EXPECT_EQ(playlist_positions({live, moved, binned}), (Ids{0, 1, 0}))
        << "the playlist in the bin keeps its position, equal to a live one now";

    const auto empty = folder("empty");
    playlist("only binned", empty, 4, true);
    answer("playlist_move", {{"id", moved}, {"folderId", empty}, {"index", 7}});
    // The binned playlist at 4 neither takes up a place nor pushes the new one behind it, so the
    // first live playlist gets 0.
    EXPECT_EQ(playlist_positions({moved}), (Ids{0})) << "index 7 in a folder without live ones";
}

TEST_F(PlaylistOrder, AMovedPlaylistStaysPinned) {
    const auto target = folder("target");
    const auto id = playlist("p");
    answer("playlist_set_pinned", {{"id", id}, {"pinned", true}});
    answer("playlist_move", {{"id", id}, {"folderId", target}, {"index", 0}});
    // One string checks both columns: the move has to write the folder and leave the pin set by
    // the earlier command.
    EXPECT_EQ(sql().one("SELECT pinned || '|' || folder_id FROM playlists WHERE id = " +
                        std::to_string(id)),
              "1|" + std::to_string(target));
}

TEST_F(PlaylistOrder, MissingPlaylistsAndFoldersGiveTheirCodes) {
    const auto there = folder("there");
    const auto live = playlist("live", there, 0);
    const auto binned = playlist("binned", std::nullopt, 0, true);
    const std::string playlist_gone = "PLAYLIST_NOT_FOUND";
    const std::string folder_gone = "PLAYLIST_FOLDER_NOT_FOUND";
    const struct {
        const char* why;
        const char* command;
        json args;
        // A reference to one of the two strings above, which therefore have to be declared before
        // the table and outlive it.
        const std::string& code;
    } cases[] = {
        {"pin a missing playlist",
         "playlist_set_pinned",
         {{"id", 9999}, {"pinned", true}},
         playlist_gone},
        {"pin one in the bin",
         "playlist_set_pinned",
         {{"id", binned}, {"pinned", true}},
         playlist_gone},
        {"move one in the bin to the top",
         "playlist_move",
         {{"id", binned}, {"index", 0}},
         playlist_gone},
        {"move one in the bin into a folder",
         "playlist_move",
         {{"id", binned}, {"folderId", there}, {"index", 0}},
         playlist_gone},
        {"move a missing playlist into a folder",
         "playlist_move",
         {{"id", 9999}, {"folderId", there}, {"index", 0}},
         playlist_gone},
        {"move into a missing folder",
         "playlist_move",
         {{"id", live}, {"folderId", 9999}, {"index", 0}},
         folder_gone},
        {"both missing: the folder's code",
         "playlist_move",
         {{"id", 9998}, {"folderId", 9999}, {"index", 0}},
         folder_gone},
    };
    // Taken once for all cases: since no refusal may write, the same rows have to be found after
    // every one of them.
    const auto before = stored_state();
    for (const auto& c : cases) {
        EXPECT_EQ(refused_code(c.command, c.args), c.code) << c.why;
        EXPECT_EQ(stored_state(), before) << c.why;
        EXPECT_EQ(changes(), 0u) << c.why;
    }
    // The loop compares codes only, so the messages for a missing folder and a missing playlist
    // are checked here. The second call also shows that unpinning a missing playlist is refused
    // like pinning it.
    EXPECT_EQ(refusal("playlist_move", {{"id", live}, {"folderId", 9999}, {"index", 0}}).second,
              "This folder no longer exists");
    EXPECT_EQ(refusal("playlist_set_pinned", {{"id", 9999}, {"pinned", false}}).second,
              "This playlist no longer exists");
}

}  // namespace
}  // namespace zuno::core::playlists
