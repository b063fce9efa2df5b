// Deleting folders through the headless host: the content moves up to the parent in place of
// the folder, the parent's two containers end numbered 0, 1, 2, ..., the bin moves too, and the
// row goes only once nothing refers to it, so the schema's cascade and set-null never fire.
#include <gtest/gtest.h>

#include <numeric>

#include "playlists/playlist_tree_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;
using Ids = std::vector<std::int64_t>;

class FolderDelete : public PlaylistTreeLibrary {
  protected:
    void remove(std::int64_t id) {
        EXPECT_EQ(answer("playlist_folder_delete", {{"id", id}}), nullptr);
        EXPECT_EQ(changes(), 1u);
    }
};

TEST_F(FolderDelete, TheWorkedExample) {
    // P holds folders A, F, B and playlists p1, p2; F holds folders C, D and playlists q1, q2
    // (q2 in the bin); C holds E.
    const auto p = folder("P");
    const auto a = folder("A", p, 0);
    const auto f = folder("F", p, 1);
    const auto b = folder("B", p, 2);
    const auto c = folder("C", f, 0);
    const auto d = folder("D", f, 1);
    const auto e = folder("E", c, 4);
    const auto p1 = playlist("p1", p, 0);
    const auto p2 = playlist("p2", p, 1);
    const auto q1 = playlist("q1", f, 0);
    const auto q2 = playlist("q2", f, 1, true);
    remove(f);
    EXPECT_EQ(folder_order(p), (Ids{a, c, d, b}));
    EXPECT_EQ(folder_positions({a, c, d, b}), (Ids{0, 1, 2, 3}));
    EXPECT_EQ(playlist_order(p), (Ids{p1, p2, q1, q2}));
    EXPECT_EQ(playlist_positions({p1, p2, q1, q2}), (Ids{0, 1, 2, 3}));
    EXPECT_EQ(sql().one("SELECT deleted_at FROM playlists WHERE id = " + std::to_string(q2)), "7")
        << "q2 stays in the bin";
    EXPECT_EQ(parent_of(e), c) << "below the hoisted folders nothing changes";
    EXPECT_EQ(folder_positions({e}), (Ids{4}));
    Ids listed;
    for (const auto& row : answer("playlist_folder_list")) {
        listed.push_back(row["id"]);
    }
    EXPECT_EQ(listed, (Ids{p, a, c, d, b, e}));
}

TEST_F(FolderDelete, ContainersEndDenseWhateverTheyHeldBefore) {
    const struct {
        const char* why;
        bool top_level;
        bool empty;
    } cases[] = {
        {"a top-level folder", true, false},
        {"an empty folder", false, true},
        {"a folder whose parent had gaps and ties", false, false},
    };
    for (const auto& c : cases) {
        const std::optional<std::int64_t> parent =
            c.top_level ? std::nullopt : std::optional(folder(c.why));
        // Gaps and ties: positions 5, 5, 9 beside the folder at 5.
        const auto s1 = folder("s1", parent, 5);
        const auto doomed = folder("doomed", parent, 5);
        const auto s2 = folder("s2", parent, 9);
        const auto r1 = playlist("r1", parent, 4);
        const auto r2 = playlist("r2", parent, 4, true);
        const auto pinned = playlist("pinned", parent, 8);
        sql().exec("UPDATE playlists SET pinned = 1 WHERE id = " + std::to_string(pinned));
        Ids inner_folders;
        Ids inner_playlists;
        if (!c.empty) {
            inner_folders = {folder("i2", doomed, 1), folder("i1", doomed, 0)};
            std::swap(inner_folders[0], inner_folders[1]);
            inner_playlists = {playlist("j", doomed, 3)};
        }
        remove(doomed);
        Ids folders = {s1};
        folders.insert(folders.end(), inner_folders.begin(), inner_folders.end());
        folders.push_back(s2);
        Ids playlists = {r1, r2, pinned};
        playlists.insert(playlists.end(), inner_playlists.begin(), inner_playlists.end());
        EXPECT_EQ(folder_order(parent), folders) << c.why;
        EXPECT_EQ(playlist_order(parent), playlists) << c.why;
        Ids dense_folders(folders.size());
        std::iota(dense_folders.begin(), dense_folders.end(), 0);
        Ids dense_playlists(playlists.size());
        std::iota(dense_playlists.begin(), dense_playlists.end(), 0);
        EXPECT_EQ(folder_positions(folders), dense_folders) << c.why;
        EXPECT_EQ(playlist_positions(playlists), dense_playlists) << c.why;
        // Clear the top level for the next case.
        for (const auto id : folders) {
            if (c.top_level) {
                answer("playlist_folder_delete", {{"id", id}});
            }
        }
        changes();
    }
}

TEST_F(FolderDelete, DepthsAfterAHoist) {
    // A depth-3 folder's playlists go to its depth-2 parent.
    const auto one = folder("one");
    const auto two = folder("two", one);
    const auto three = folder("three", two);
    const auto deep = playlist("deep", three, 0);
    remove(three);
    EXPECT_EQ(playlist_order(two), (Ids{deep}));
    // A depth-1 folder holding a depth-2 folder with depth-3 children: they end at depth 2.
    const auto grandchild = folder("grandchild", two);
    remove(one);
    EXPECT_EQ(parent_of(two), std::nullopt);
    EXPECT_EQ(parent_of(grandchild), two);
}

TEST_F(FolderDelete, TheRowGoesOnlyOnceNothingRefersToIt) {
    // Fails the delete if a folder or a playlist still refers to the row: the cascade or the
    // set-null would have fired.
    sql().exec(
        "CREATE TRIGGER folder_still_referred BEFORE DELETE ON playlist_folders "
        "WHEN EXISTS (SELECT 1 FROM playlist_folders WHERE parent_id = OLD.id) "
        "OR EXISTS (SELECT 1 FROM playlists WHERE folder_id = OLD.id) "
        "BEGIN SELECT RAISE(ABORT, 'still referred to'); END");
    const auto parent = folder("parent");
    const auto doomed = folder("doomed", parent);
    const auto child = folder("child", doomed);
    folder("grandchild", child);
    playlist("inside", doomed, 0);
    playlist("binned inside", doomed, 1, true);
    remove(doomed);
    EXPECT_EQ(parent_of(child), parent);
}

TEST_F(FolderDelete, AMissingFolderWritesNothing) {
    folder("kept");
    const auto before = stored_state();
    EXPECT_EQ(refusal("playlist_folder_delete", {{"id", 9999}}),
              std::make_pair(std::string("PLAYLIST_FOLDER_NOT_FOUND"),
                             std::string("This folder no longer exists")));
    EXPECT_EQ(stored_state(), before);
    EXPECT_EQ(changes(), 0u);
}

}  // namespace
}  // namespace zuno::core::playlists
