// Adding, removing and moving entries through the headless host: the argument checks, the
// positions each edit writes (and only those), the duplicate policies and the entry limit, the
// renumbering of a gap grown too small, when `updated_at` moves and an event is sent, playlists
// that cannot be edited, and random runs of edits checked against a plain list after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <unordered_set>

#include "playlists/playlist_items_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;

// Start of the statement that renumbers a whole playlist. The write of a single entry's position
// starts with "SET position = ?2" instead, so this prefix tells the two apart.
constexpr std::string_view kRenumbering = "UPDATE playlist_items SET position = r.rn";

// Each helper sends a command by name with JSON arguments, so the command's own argument checks
// run as well. They return the success answer; tests that expect a refusal call refusal() or
// refused_code() with the raw arguments instead.
class PlaylistEditing : public PlaylistItemsLibrary {
  protected:
    // A null `at` appends. The default policy "add" keeps repeats, so a test about positions may
    // reuse a track freely.
    json add(std::int64_t id, const std::vector<std::int64_t>& ids, json at = nullptr,
             const std::string& policy = "add") {
        return answer("playlist_add_tracks",
                      {{"id", id}, {"trackIds", ids}, {"at", at}, {"onDuplicate", policy}});
    }
    json move(std::int64_t id, const std::vector<std::int64_t>& ids, std::uint32_t to) {
        return answer("playlist_move_items", {{"id", id}, {"itemIds", ids}, {"toIndex", to}});
    }
    json remove(std::int64_t id, const std::vector<std::int64_t>& ids) {
        return answer("playlist_remove_items", {{"id", id}, {"itemIds", ids}});
    }
    // Works on a list the caller has already fetched, because the tests call own_statements() once
    // per edit, and also on its own to drop what came before.
    static bool renumbered(const std::vector<std::string>& seen) {
        return std::ranges::any_of(
            seen, [](const std::string& sql) { return sql.starts_with(kRenumbering); });
    }
};

// Pins the order of the checks: the playlist id, then the length of the list, then the single ids.
// The first case breaks the first two rules at once and must be refused for the playlist id.
TEST_F(PlaylistEditing, ChecksRunInOrderBeforeAnyStatement) {
    // Each element is 1, a valid id, so nothing but the length of the list can cause the refusal.
    const json too_many(std::vector<std::int64_t>(50'001, 1));
    const json most(std::vector<std::int64_t>(50'000, 1));
    const struct {
        const char* why;
        const char* command;
        json args;
        const char* label;
    } cases[] = {
        {"the id first, also with a list too long",
         "playlist_add_tracks",
         {{"id", 0}, {"trackIds", too_many}, {"onDuplicate", "add"}},
         "playlist id"},
        {"50,001 track ids",
         "playlist_add_tracks",
         {{"id", 1}, {"trackIds", too_many}, {"onDuplicate", "skip"}},
         "too many ids"},
        {"an id of 0 among the tracks",
         "playlist_add_tracks",
         {{"id", 1}, {"trackIds", {4, 0}}, {"onDuplicate", "add"}},
         "id"},
        {"50,001 item ids to remove",
         "playlist_remove_items",
         {{"id", 1}, {"itemIds", too_many}},
         "too many ids"},
        {"a negative item id to move",
         "playlist_move_items",
         {{"id", 1}, {"itemIds", {-2}}, {"toIndex", 0}},
         "id"},
        {"a negative playlist id to move",
         "playlist_move_items",
         {{"id", -1}, {"itemIds", {1}}, {"toIndex", 0}},
         "playlist id"},
    };
    // The code is the same for every case, so the label after "Invalid argument: " is what shows
    // which check refused.
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.command, c.args),
                  (std::pair<std::string, std::string>{
                      "IPC_INVALID_ARGUMENT", std::string("Invalid argument: ") + c.label}))
            << c.why;
    }
    // Read before the playlist below is made, so that any statement found could only come from the
    // refused commands.
    EXPECT_TRUE(own_statements().empty()) << "no refusal reaches the database";
    const auto id = playlist();
    // The limit is inclusive. The playlist is empty, so id 1 matches none of its entries and the
    // answer is 0 instead of a refusal.
    EXPECT_EQ(answer("playlist_remove_items", {{"id", id}, {"itemIds", most}}), 0)
        << "50,000 ids pass";
}

// Between two entries the gap is split evenly: three tracks between 1 and 2 use steps of 1/4 and
// get 1.25, 1.5 and 1.75. Outside the entries the steps are whole: after 2.5 come 3.5, 4.5 and
// 5.5, and before 1 come -2, -1 and 0. The existing positions must stay as they were.
TEST_F(PlaylistEditing, AddedTracksTakeTheGapTheyAreGiven) {
    const auto t = tracks(3);
    const struct {
        const char* why;
        std::vector<double> existing;
        json at;
        std::vector<double> expected;  // every position afterwards, in order
    } cases[] = {
        {"an empty playlist", {}, nullptr, {1, 2, 3}},
        {"between the first two", {1, 2}, 1, {1, 1.25, 1.5, 1.75, 2}},
        {"before the first", {1, 2}, 0, {-2, -1, 0, 1, 2}},
        {"at the end (null)", {1, 2.5}, nullptr, {1, 2.5, 3.5, 4.5, 5.5}},
        {"an index past the end appends", {1, 2.5}, 40, {1, 2.5, 3.5, 4.5, 5.5}},
    };
    for (const auto& c : cases) {
        const auto id = playlist(c.why);
        std::vector<std::int64_t> held;
        for (std::size_t i = 0; i < c.existing.size(); ++i) {
            // The existing entries all hold t[0], which is also the first track added, so these
            // cases rely on the "add" policy to get three new entries.
            held.push_back(item(id, t[0], c.existing[i]));
        }
        EXPECT_EQ(add(id, t, c.at), (json{{"added", 3}, {"skipped", 0}})) << c.why;
        EXPECT_EQ(positions(id), c.expected) << c.why;
        auto order = track_order(id);
        // Where the new entries should begin: null means after the held ones, and an index of 40
        // with two held entries is cut to 2.
        const std::size_t index = c.at.is_null()
                                      ? held.size()
                                      : std::min<std::size_t>(c.at.get<std::size_t>(), held.size());
        // Positions alone would not show which track got which place, so the three new entries are
        // cut out of the playlist and compared with the request.
        EXPECT_EQ(std::vector<std::int64_t>(order.begin() + static_cast<long>(index),
                                            order.begin() + static_cast<long>(index + 3)),
                  t)
            << c.why << ": in the order given, at the index given";
    }
    const auto two = playlist("two");
    items(two, {t[0], t[1], t[2]});
    EXPECT_EQ(add(two, {t[0], t[1]}, 0), (json{{"added", 2}, {"skipped", 0}}));
    // The number of tracks decides how far below the first position the block starts: two before 1
    // take -1 and 0, where three would start at -2.
    EXPECT_EQ(positions(two), (std::vector<double>{-1, 0, 1, 2, 3})) << "two before A at 1";
}

TEST_F(PlaylistEditing, DuplicatePoliciesAndTheEntryLimit) {
    const auto five = track("five");
    const auto nine = track("nine");
    const auto gone = track("gone");
    // Gives the track a missing file while its row stays, which sets it apart from the id 4242
    // used below, for which no track was made.
    sql().exec("UPDATE tracks SET missing_since = 5 WHERE id = " + std::to_string(gone));
    const auto skip = playlist("skip");
    item(skip, nine, 1);
    // The clock moves so that the times written by the add can be told from those written while
    // the playlist was set up.
    set_now(kItemsNow + 1);
    // "skip" compares with the playlist and also with the earlier ids of the same request: nine is
    // held already and the second five repeats the first, so one is added and two are skipped.
    EXPECT_EQ(add(skip, {five, nine, five}, nullptr, "skip"), (json{{"added", 1}, {"skipped", 2}}))
        << "the held track and the repeat are left out";
    EXPECT_EQ(track_order(skip), (std::vector<std::int64_t>{nine, five}));
    EXPECT_EQ(updated_at(skip), std::to_string(kItemsNow + 1));
    // Finds the entry by its track alone, so it must run while `five` has a single entry; the next
    // playlist adds more of them.
    EXPECT_EQ(
        sql().one("SELECT added_at FROM playlist_items WHERE track_id = " + std::to_string(five)),
        std::to_string(kItemsNow + 1));
    EXPECT_EQ(changes(), 1u);

    const auto again = playlist("add");
    item(again, nine, 1);
    // Of five ids only 4242 is dropped. The "add" policy lets five in twice and nine in again
    // beside the held entry.
    EXPECT_EQ(add(again, {five, nine, five, 4242, gone}), (json{{"added", 4}, {"skipped", 1}}))
        << "every occurrence is added, the unknown id skipped, the missing file added";
    EXPECT_EQ(track_order(again), (std::vector<std::int64_t>{nine, five, nine, five, gone}));
    // Drops the event of the add above, so that the count of 0 further down covers just the two
    // adds that change nothing.
    changes();

    const auto before = updated_at(again);
    EXPECT_EQ(add(again, {}), (json{{"added", 0}, {"skipped", 0}}));
    EXPECT_EQ(add(again, {4242}, nullptr, "skip"), (json{{"added", 0}, {"skipped", 1}}));
    EXPECT_EQ(updated_at(again), before) << "adding nothing touches nothing";
    EXPECT_EQ(changes(), 0u);

    const auto full = playlist("full");
    // Writes 99,998 entries directly in SQL, which leaves two free places below the limit of
    // 100,000 without sending that many ids through the command.
    sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 99998) "
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) SELECT " +
        std::to_string(full) + ", " + std::to_string(nine) + ", k, 1 FROM n");
    const auto t = tracks(5);
    // Tracks over the limit are counted as skipped, just like duplicates: of five, two fit and
    // three are reported.
    EXPECT_EQ(add(full, t), (json{{"added", 2}, {"skipped", 3}})) << "room for two";
    auto order = track_order(full);
    EXPECT_EQ(std::vector<std::int64_t>(order.end() - 2, order.end()),
              (std::vector<std::int64_t>{t[0], t[1]}))
        << "the first ones are kept";
    changes();
    const auto at_limit = updated_at(full);
    EXPECT_EQ(add(full, {t[2]}), (json{{"added", 0}, {"skipped", 1}}))
        << "a full playlist skips without an error";
    EXPECT_EQ(updated_at(full), at_limit);
    EXPECT_EQ(changes(), 0u);
}

// Each round inserts at index 1, between the entry at position 1 and its current neighbour, so the
// gap there halves every time: 1.5, 1.25, 1.125 and so on. Once it is too small the playlist is
// renumbered to 1, 2, 3 … and then the new entry is placed.
TEST_F(PlaylistEditing, AGapTooSmallRenumbersThePlaylistFirstKeepingItsOrder) {
    const auto a = track("a");
    const auto b = track("b");
    const auto id = playlist();
    item(id, a, 1);
    item(id, b, 2);
    std::vector<std::int64_t> expected{a, b};
    // Drops the statements of the setup, so that the first round sees only its own.
    own_statements();
    int renumberings = 0;
    for (int round = 0; round < 45; ++round) {
        const auto t = track("n" + std::to_string(round));
        add(id, {t}, 1);
        // The newest track always stands second, directly after `a`, and pushes the earlier ones
        // back.
        expected.insert(expected.begin() + 1, t);
        const auto seen = own_statements();
        if (renumbered(seen)) {
            ++renumberings;
            const auto now = positions(id);
            // After the renumbering the new entry took the middle of 1 and 2.
            EXPECT_EQ(now[0], 1) << round;
            EXPECT_EQ(now[1], 1.5) << round;
            EXPECT_EQ(now[2], 2) << round;
            // n old entries were renumbered 1 to n and the new one took 1.5, so the last position
            // is one less than the number of entries.
            EXPECT_EQ(now.back(), static_cast<double>(now.size() - 1)) << round;
        }
        // Stops at the first difference, since each later round builds on this order.
        ASSERT_EQ(track_order(id), expected) << "after round " << round;
    }
    // 45 rounds are enough for two cycles of about 20 halvings and too few for a third. Another
    // count means that the smallest allowed gap or the way a gap is split has changed.
    EXPECT_EQ(renumberings, 2) << "the gap halves about 20 times before it is too small";
}

TEST_F(PlaylistEditing, RemovingTakesOnlyThisPlaylistsEntries) {
    const auto t = tracks(3);
    const auto id = playlist();
    const auto mine = items(id, t);
    const auto other = playlist("other");
    const auto theirs = items(other, t);
    const auto untouched = updated_at(id);
    // The item ids exist but belong to the other playlist. Neither playlist may lose an entry, and
    // the named one may not count as changed.
    EXPECT_EQ(remove(id, theirs), 0) << "another playlist's items";
    EXPECT_EQ(item_order(other), theirs);
    EXPECT_EQ(updated_at(id), untouched);
    EXPECT_EQ(changes(), 0u);

    // Moves the clock, so that the new updated_at differs from the value the playlist had before.
    set_now(kItemsNow + 9);
    // The answer counts the entries deleted, not the ids asked for: three ids, one entry gone.
    EXPECT_EQ(remove(id, {mine[1], mine[1], 777}), 1) << "a repeat and an unknown id add nothing";
    EXPECT_EQ(item_order(id), (std::vector<std::int64_t>{mine[0], mine[2]}));
    EXPECT_EQ(positions(id), (std::vector<double>{1, 3})) << "the gap is not closed";
    EXPECT_EQ(updated_at(id), std::to_string(kItemsNow + 9));
    EXPECT_EQ(changes(), 1u);
    // An empty list is accepted, answers 0 and sends no event.
    EXPECT_EQ(remove(id, {}), 0);
    EXPECT_EQ(changes(), 0u);
}

// The target index counts in the list without the moved items, and the moved ones keep their
// playlist order whatever order the request has. Moving A and D to 2 leaves B, C, E; the pair goes
// in after C and gives B, C, A, D, E.
TEST_F(PlaylistEditing, MovesPlaceTheFoundItemsTogetherInTheirOrder) {
    const auto t = tracks(5);
    const struct {
        const char* why;
        std::vector<int> moved;  // indexes into A…E
        std::uint32_t to;
        std::vector<int> expected;
    } cases[] = {
        {"the worked example: C to 1", {2}, 1, {0, 2, 1, 3, 4}},
        {"[E, B] keeps B before E", {4, 1}, 0, {1, 4, 0, 2, 3}},
        {"into the middle of the rest", {0, 3}, 2, {1, 2, 0, 3, 4}},
        {"an index past the rest: the end", {1}, 99, {0, 2, 3, 4, 1}},
        {"every item: the old order", {4, 0, 2, 1, 3}, 3, {0, 1, 2, 3, 4}},
    };
    // Each case starts from a new playlist with the entries A to E, so no move builds on the one
    // before.
    for (const auto& c : cases) {
        const auto id = playlist(c.why);
        const auto ids = items(id, t);
        std::vector<std::int64_t> asked;
        for (int index : c.moved) {
            asked.push_back(ids[static_cast<std::size_t>(index)]);
        }
        std::vector<std::int64_t> expected;
        for (int index : c.expected) {
            expected.push_back(ids[static_cast<std::size_t>(index)]);
        }
        EXPECT_EQ(move(id, asked, c.to), static_cast<std::int64_t>(asked.size())) << c.why;
        EXPECT_EQ(item_order(id), expected) << c.why;
    }
    const auto whole = playlist("whole");
    const auto ids = items(whole, t);
    // With every item moved no entry is left to fit between, so the positions start again from 1.
    move(whole, {ids[3], ids[1], ids[0], ids[4], ids[2]}, 0);
    EXPECT_EQ(positions(whole), (std::vector<double>{1, 2, 3, 4, 5}))
        << "moving everything gives 1 … n";
    const auto example = playlist("example");
    const auto abc = items(example, {t[0], t[1], t[2]});
    // Without C the rest is A at 1 and B at 2, so index 1 lies between them and C takes the
    // middle, 1.5.
    move(example, {abc[2]}, 1);
    EXPECT_EQ(positions(example), (std::vector<double>{1, 1.5, 2}));
}

// The first half moves B to the place it already has. Its neighbours are A at 1 and C at 3, so it
// is given their middle, 2, again. The value is the same, yet the write happens, updated_at moves
// and an event is sent.
TEST_F(PlaylistEditing, AMoveInPlaceStillWritesAndAMoveOfNothingDoesNot) {
    const auto t = tracks(3);
    const auto id = playlist();
    const auto ids = items(id, t);
    own_statements();
    changes();
    set_now(kItemsNow + 5);
    EXPECT_EQ(move(id, {ids[1]}, 1), 1);
    EXPECT_EQ(item_order(id), ids);
    EXPECT_EQ(positions(id), (std::vector<double>{1, 2, 3})) << "rewritten between its neighbours";
    EXPECT_TRUE(std::ranges::any_of(own_statements(), [](const std::string& sql) {
        return sql.starts_with("UPDATE playlist_items SET position = ?2");
    }));
    EXPECT_EQ(updated_at(id), std::to_string(kItemsNow + 5));
    EXPECT_EQ(changes(), 1u);

    // The clock moves past the last edit, so that a wrongly touched updated_at would show in the
    // comparison of stored_state() below.
    set_now(kItemsNow + 6);
    const auto other = playlist("other");
    const auto theirs = items(other, {t[0]});
    const auto state = stored_state();
    // One list is empty; the other holds an item of another playlist and an unknown id. Both find
    // nothing to move in this playlist.
    for (const auto& asked :
         {std::vector<std::int64_t>{}, std::vector<std::int64_t>{theirs[0], 999}}) {
        // Drops earlier statements, so that `seen` holds those of this one move.
        own_statements();
        EXPECT_EQ(move(id, asked, 0), 0);
        const auto seen = own_statements();
        EXPECT_FALSE(std::ranges::any_of(seen, [](const std::string& sql) {
            return sql.starts_with("UPDATE") || sql == "COMMIT";
        })) << "ends without writing or committing";
    }
    EXPECT_EQ(stored_state(), state);
    EXPECT_EQ(changes(), 0u);
}

// Covers a live smart playlist, a smart playlist that is a snapshot, a deleted one and an id that
// does not exist. All answer the same code, also for empty lists, so the playlist is checked
// before the shortcut for an edit with nothing to do.
TEST_F(PlaylistEditing, PlaylistsThatCannotBeEditedAreNotFoundAndKeepEverything) {
    const auto t = tracks(2);
    const auto live = smart_playlist(title_rules("t"));
    const auto snapshot = smart_playlist(title_rules("t", false));
    const auto snapshot_items = items(snapshot, t);
    const auto deleted = playlist("deleted");
    const auto deleted_items = items(deleted, t);
    soft_delete(deleted);
    const auto before = stored_state();
    for (const std::int64_t id : {live, snapshot, deleted, std::int64_t{999}}) {
        // The lists include the entries the snapshot and the deleted playlist really hold, so a
        // refusal cannot come from unknown item ids.
        for (const auto& ids : {std::vector<std::int64_t>{}, deleted_items, snapshot_items}) {
            EXPECT_EQ(refused_code("playlist_add_tracks",
                                   {{"id", id}, {"trackIds", t}, {"onDuplicate", "add"}}),
                      "PLAYLIST_NOT_FOUND");
            EXPECT_EQ(
                refused_code("playlist_add_tracks",
                             {{"id", id}, {"trackIds", json::array()}, {"onDuplicate", "add"}}),
                "PLAYLIST_NOT_FOUND");
            EXPECT_EQ(refused_code("playlist_remove_items", {{"id", id}, {"itemIds", ids}}),
                      "PLAYLIST_NOT_FOUND");
            EXPECT_EQ(
                refused_code("playlist_move_items", {{"id", id}, {"itemIds", ids}, {"toIndex", 0}}),
                "PLAYLIST_NOT_FOUND");
        }
    }
    EXPECT_EQ(stored_state(), before);
    EXPECT_EQ(changes(), 0u);
}

// Random runs of adds, removes and moves, checked after every step against a list of
// (item id, track id): the page the command answers must equal it. Runs of steps hammer one gap
// so that renumberings happen inside the runs.
TEST_F(PlaylistEditing, RandomEditsMatchAPlainList) {
    const auto library_tracks = tracks(6);
    int renumberings = 0;
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        // A fixed seed makes a failing run repeatable; the failure text names the seed and the
        // step.
        std::mt19937 random(seed);
        // Draws from 0 to n - 1. n must be at least 1, since n - 1 would wrap around for 0.
        const auto pick = [&random](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        const auto id = playlist("run " + std::to_string(seed));
        std::vector<std::pair<std::int64_t, std::int64_t>> model;  // (item id, track id)
        own_statements();
        for (int step = 0; step < 120; ++step) {
            // Steps 18 to 39 of every 40 all add into the second gap, which then needs a
            // renumbering; the other steps are drawn at random.
            const bool hammer = step % 40 >= 18;
            // Kinds 0 to 3 add, 4 and 5 remove, 6 to 9 move, and 9 always moves to index 1, which
            // wears down the same gap as the hammering.
            const auto kind = hammer ? std::size_t{3} : pick(10);
            std::ostringstream what;
            // With fewer than two entries the step adds whatever was drawn, so the other branches
            // always have an entry to pick.
            if (kind < 4 || model.size() < 2) {
                // Add 1 to 3 tracks (an unknown one now and then), at a random place, the end,
                // or hammered into the second gap.
                std::vector<std::int64_t> asked;
                for (std::size_t n = 1 + pick(3); n > 0; --n) {
                    asked.push_back(pick(8) == 0 ? 4242 : library_tracks[pick(6)]);
                }
                // Hammering never skips duplicates: with only six tracks the playlist would soon
                // hold them all and nothing more would be written into the gap.
                const bool skip = !hammer && pick(3) == 0;
                json at = nullptr;
                std::size_t index = model.size();
                if (hammer || pick(2) == 0) {
                    // pick(size + 2) can give size + 1, an index past the end. The command gets it
                    // unchanged, while the model uses the cut value.
                    index =
                        hammer ? std::min<std::size_t>(1, model.size()) : pick(model.size() + 2);
                    at = index;
                    index = std::min(index, model.size());
                }
                std::vector<std::int64_t> kept;
                std::unordered_set<std::int64_t> held;
                for (const auto& entry : model) {
                    held.insert(entry.second);
                }
                for (const auto track_id : asked) {
                    // The unknown id is tested first, so it never enters `held`. Under "skip" the
                    // insert fails for a track already in the playlist and for a repeat within the
                    // request: with 7 held, asking for 7, 8, 8 keeps a single 8.
                    if (track_id == 4242 || (skip && !held.insert(track_id).second)) {
                        continue;
                    }
                    kept.push_back(track_id);
                }
                // The highest item id before the add marks where the new rows begin. MAX gives
                // NULL on an empty table, which stoll cannot read, hence the 0 for an empty
                // playlist.
                const auto newest =
                    item_order(id).empty()
                        ? std::int64_t{0}
                        : std::stoll(sql().one("SELECT MAX(id) FROM playlist_items"));
                const auto added = add(id, asked, at, skip ? "skip" : "add");
                what << "add " << json(asked).dump() << " at " << at.dump();
                ASSERT_EQ(added["added"], kept.size()) << what.str();
                // The command answers counts and no item ids, so the new ids are read from the
                // table. Ordered by id, they are paired with the kept tracks in the order of the
                // request.
                const auto fresh = sql().rows(
                    "SELECT id FROM playlist_items WHERE playlist_id = " + std::to_string(id) +
                    " AND id > " + std::to_string(newest) + " ORDER BY id");
                ASSERT_EQ(fresh.size(), kept.size());
                for (std::size_t k = 0; k < kept.size(); ++k) {
                    model.insert(model.begin() + static_cast<long>(index + k),
                                 {std::stoll(fresh[k]), kept[k]});
                }
            } else if (kind < 6) {
                // The second id matches no entry, so the answer must be 1.
                std::vector<std::int64_t> asked{model[pick(model.size())].first, 999'999};
                what << "remove " << json(asked).dump();
                ASSERT_EQ(remove(id, asked), 1) << what.str();
                std::erase_if(model, [&](const auto& entry) { return entry.first == asked[0]; });
            } else {
                std::vector<std::int64_t> asked;
                for (std::size_t n = 1 + pick(3); n > 0; --n) {
                    asked.push_back(model[pick(model.size())].first);
                }
                // The same entry may be drawn twice. The set removes repeats, and the expected
                // count is that of the distinct entries, not of the ids asked for.
                std::unordered_set<std::int64_t> chosen(asked.begin(), asked.end());
                decltype(model) moving;
                decltype(model) rest;
                // Walking the model instead of the request keeps the moved entries in playlist
                // order, which is the rule the command follows.
                for (const auto& entry : model) {
                    (chosen.contains(entry.first) ? moving : rest).push_back(entry);
                }
                const auto to = static_cast<std::uint32_t>(kind == 9 ? 1 : pick(model.size() + 1));
                what << "move " << json(asked).dump() << " to " << to;
                ASSERT_EQ(move(id, asked, to), static_cast<std::int64_t>(moving.size()))
                    << what.str();
                // The index counts in the rest, which is shorter than the model the index was
                // drawn for, so it may lie past the end.
                const auto target = std::min<std::size_t>(to, rest.size());
                rest.insert(rest.begin() + static_cast<long>(target), moving.begin(), moving.end());
                model = std::move(rest);
            }
            if (renumbered(own_statements())) {
                ++renumberings;
            }
            // 120 steps add at most 3 tracks each, 360 in all, so a limit of 500 always returns
            // the whole playlist.
            const auto page = answer("playlist_items", {{"id", id}, {"offset", 0}, {"limit", 500}});
            decltype(model) answered;
            for (const auto& row : page["rows"]) {
                answered.emplace_back(row["itemId"].get<std::int64_t>(),
                                      row["track"]["id"].get<std::int64_t>());
            }
            ASSERT_EQ(answered, model)
                << "seed " << seed << ", step " << step << ": " << what.str();
            ASSERT_EQ(page["total"], model.size());
        }
    }
    // Guards the test itself: without a renumbering the runs would not cover the case the
    // hammering is there for.
    EXPECT_GT(renumberings, 0) << "the runs include renumberings";
}

}  // namespace
}  // namespace zuno::core::playlists
