// The folder tree's building blocks on a real library.db with the tree written by plain SQL: the
// list's order, the two walks (and their end on a parent link that loops), the renumbering of a
// container, the members of a container with and without the bin, and the two list helpers of
// the moves and the delete.
#include <gtest/gtest.h>

#include "playlist_folders/folder_transaction.hpp"
#include "playlists/playlist_library.hpp"
#include "zuno/store/playlist_folders.hpp"

namespace zuno::store {
namespace {

using Ids = std::vector<std::int64_t>;

// Each test gets its own library. The functions under test need a PlaylistTransaction, so depth
// and subtree each open one through on_writer and hand the result out through a captured variable.
class FolderTree : public ::testing::Test {
  protected:
    // Writes the row as given, with no check on the parent or the position, so tests can set up
    // ties and gaps freely. No parent is stored as NULL, which is the top level.
    std::int64_t folder(const std::string& name, std::optional<std::int64_t> parent = {},
                        std::int64_t position = 0) {
        lib.sql().exec("INSERT INTO playlist_folders (name, parent_id, position) VALUES (" +
                       ::zuno::testing::sql_quote(name) + ", " +
                       (parent ? std::to_string(*parent) : std::string("NULL")) + ", " +
                       std::to_string(position) + ")");
        // SQLite keeps this id per connection, so it has to be read on the connection that ran the
        // insert, before another insert there.
        return lib.sql().last_insert_rowid();
    }
    // Runs `body` on the writer inside a transaction that commits.
    template <class Body>
    void on_writer(Body body) {
        // The body returns nothing and cannot ask for a rollback: a failed ASSERT inside it ends
        // the body early, yet the transaction still commits.
        auto done = in_playlist_transaction(
            lib.store(), [&](PlaylistTransaction& transaction) -> std::expected<void, StoreError> {
                body(transaction);
                return {};
            });
        ASSERT_TRUE(done) << done.error().debug();
    }
    std::uint64_t depth(std::int64_t id) {
        std::uint64_t out = 0;
        // value() throws on an error, so a failed walk cannot pass for depth 0, the answer for a
        // missing folder.
        on_writer([&](PlaylistTransaction& t) { out = folder_depth(t, id).value(); });
        return out;
    }
    std::vector<SubtreeFolder> subtree(std::int64_t id) {
        std::vector<SubtreeFolder> out;
        on_writer([&](PlaylistTransaction& t) { out = folder_subtree(t, id).value(); });
        return out;
    }

    testing::PlaylistLibrary lib;
};

TEST_F(FolderTree, TheListIsTopLevelFirstThenByParentIdWithTiesById) {
    // A (1, top, 0), B (2, top, 1), C (3, under B, 0), D (4, under A, 0): A, B, D, C.
    const auto a = folder("A", std::nullopt, 0);
    const auto b = folder("B", std::nullopt, 1);
    const auto c = folder("C", b, 0);
    const auto d = folder("D", a, 0);
    // Same parent and same position as D, so the id alone decides which of the two comes first.
    const auto tie = folder("D2", a, 0);
    lib.sql().exec("UPDATE playlist_folders SET collapsed = 1 WHERE id = " + std::to_string(c));
    const auto listed = list_folders(lib.store());
    ASSERT_TRUE(listed) << listed.error().debug();
    // C was created before D but is listed last: its parent B has a higher id than A, and the
    // parent's id counts before the child's own.
    EXPECT_EQ(*listed, (std::vector<FolderRow>{{a, "A", std::nullopt, false},
                                               {b, "B", std::nullopt, false},
                                               {d, "D", a, false},
                                               {tie, "D2", a, false},
                                               {c, "C", b, true}}));
}

TEST_F(FolderTree, DepthAndSubtree) {
    const auto top = folder("top");
    const auto middle = folder("middle", top);
    const auto bottom = folder("bottom", middle);
    const auto side = folder("side", top);
    EXPECT_EQ(depth(9999), 0u) << "a missing folder";
    EXPECT_EQ(depth(top), 1u);
    EXPECT_EQ(depth(bottom), 3u);
    auto rows = subtree(top);
    // Sorted by id because the order in which the walk returns its rows is not part of what is
    // checked here.
    std::ranges::sort(rows, {}, &SubtreeFolder::id);
    EXPECT_EQ(rows, (std::vector<SubtreeFolder>{{top, 1}, {middle, 2}, {bottom, 3}, {side, 2}}));
    EXPECT_EQ(subtree_height(rows), 3u);
    // Levels are counted from the folder asked about, not from the top of the tree: bottom is at
    // depth 3 but at level 1 of its own subtree.
    EXPECT_EQ(subtree(bottom), (std::vector<SubtreeFolder>{{bottom, 1}}));
    EXPECT_EQ(subtree(9999), std::vector<SubtreeFolder>{});
    EXPECT_EQ(subtree_height(subtree(9999)), 0u);
}

TEST_F(FolderTree, WalksEndOnAParentLinkThatLoops) {
    const auto x = folder("x");
    const auto y = folder("y", x);
    const auto self = folder("self");
    // The loop has to be closed by an update, since x must exist before y can name it as parent.
    // Afterwards x is under y and y under x.
    lib.sql().exec("UPDATE playlist_folders SET parent_id = " + std::to_string(y) +
                   " WHERE id = " + std::to_string(x));
    lib.sql().exec("UPDATE playlist_folders SET parent_id = id WHERE id = " + std::to_string(self));
    // A loop never reaches a folder without a parent, so the count stops at the cap and the walk
    // still returns a value, not an error.
    EXPECT_EQ(depth(x), static_cast<std::uint64_t>(kDepthWalkCap));
    EXPECT_EQ(depth(self), static_cast<std::uint64_t>(kDepthWalkCap));
    const auto rows = subtree(x);
    // Each folder in these loops has a single child, so the walk adds one row per level and ends
    // with as many rows as the cap. The same folder therefore appears in them more than once.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kDepthWalkCap));
    EXPECT_EQ(subtree_height(rows), static_cast<std::uint64_t>(kDepthWalkCap));
    EXPECT_EQ(subtree(self).size(), static_cast<std::size_t>(kDepthWalkCap));
}

TEST_F(FolderTree, RenumberingWritesOneStatementOrNone) {
    const auto a = folder("a", std::nullopt, 7);
    const auto b = folder("b", std::nullopt, 7);
    const auto untouched = folder("c", std::nullopt, 3);
    lib.statements();
    on_writer([&](PlaylistTransaction& t) {
        ASSERT_TRUE(renumber_positions(t, PositionTable::PlaylistFolders, {}));
        ASSERT_TRUE(renumber_positions(t, PositionTable::Playlists, {}));
    });
    EXPECT_FALSE(lib.wrote(lib.statements(), "UPDATE")) << "an empty list runs no statement";
    // The index in the list becomes the position: b gets 0 and a gets 1, although both started at
    // 7. The folder left out of the list keeps its 3.
    const Ids order = {b, a};
    on_writer([&](PlaylistTransaction& t) {
        ASSERT_TRUE(renumber_positions(t, PositionTable::PlaylistFolders, order));
    });
    // The earlier read emptied the log, so the one UPDATE counted here covers both rows.
    const auto seen = lib.statements();
    EXPECT_EQ(std::ranges::count_if(seen, [](const auto& s) { return s.starts_with("UPDATE"); }),
              1);
    EXPECT_EQ(lib.sql().rows("SELECT id || ':' || position FROM playlist_folders ORDER BY id"),
              (std::vector<std::string>{std::to_string(a) + ":1", std::to_string(b) + ":0",
                                        std::to_string(untouched) + ":3"}));
}

TEST_F(FolderTree, TheBinTakesNoPlaceUnderLiveOnlyAndKeepsItsPosition) {
    const auto f = folder("f");
    // The positions 2, 1 and 5 differ from the order of creation, so the expected lists can come
    // out right only if sorted by position.
    const auto live_a = lib.playlist("a", 2, "manual", std::to_string(f));
    const auto binned = lib.playlist("binned", 1, "manual", std::to_string(f));
    const auto live_b = lib.playlist("b", 5, "manual", std::to_string(f));
    const auto top = lib.playlist("top", 0);
    lib.soft_delete(binned);
    Ids live;
    Ids all;
    Ids top_level;
    on_writer([&](PlaylistTransaction& t) {
        live = folder_playlist_ids(t, f, true).value();
        all = folder_playlist_ids(t, f, false).value();
        top_level = folder_playlist_ids(t, std::nullopt, true).value();
        // Only the live ids are passed, so a goes from 2 to 0 and b from 5 to 1, the position that
        // the binned playlist still holds.
        ASSERT_TRUE(renumber_positions(t, PositionTable::Playlists, live));
    });
    EXPECT_EQ(live, (Ids{live_a, live_b}));
    EXPECT_EQ(all, (Ids{binned, live_a, live_b}));
    EXPECT_EQ(top_level, (Ids{top})) << "none is the top level";
    EXPECT_EQ(lib.sql().one("SELECT position FROM playlists WHERE id = " + std::to_string(binned)),
              "1")
        << "the binned playlist keeps its position, now equal to a live one's";
}

// The index of a move counts places after the moved id has been taken out: moving 1 to index 2 of
// {1, 2, 3} first leaves {2, 3} and then gives {2, 3, 1}. A larger index means the end, and the id
// need not be in the container beforehand.
TEST_F(FolderTree, ContainerHelpers) {
    const struct {
        const char* why;
        Ids ids;
        std::uint32_t index;
        Ids placed;
    } moves[] = {
        {"A to index 2", {1, 2, 3}, 2, {2, 3, 1}},
        {"A to index 1", {1, 2, 3}, 1, {2, 1, 3}},
        {"A to index 0", {1, 2, 3}, 0, {1, 2, 3}},
        {"A to index 99", {1, 2, 3}, 99, {2, 3, 1}},
        {"into an empty container", {}, 7, {1}},
        {"a repeated id goes once", {1, 2, 1}, 0, {1, 2}},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(folders::place_in_container(m.ids, 1, m.index), m.placed) << m.why;
    }
    // Folder 1 is replaced by its children at the place where it stood, in their own order, so the
    // entries on either side keep their order around them.
    const struct {
        const char* why;
        Ids parent;
        Ids children;
        Ids spliced;
    } splices[] = {
        {"in the middle", {10, 1, 11}, {20, 21}, {10, 20, 21, 11}},
        {"first", {1, 11}, {20}, {20, 11}},
        {"an empty folder leaves a gap closed", {10, 1, 11}, {}, {10, 11}},
    };
    for (const auto& s : splices) {
        EXPECT_EQ(splice_children(s.parent, 1, s.children), s.spliced) << s.why;
    }
}

}  // namespace
}  // namespace zuno::store
