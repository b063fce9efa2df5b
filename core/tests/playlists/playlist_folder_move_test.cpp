// Moving folders through the headless host: the refusals in their fixed order (missing, into
// itself, too deep), the depth rule on a tree that is built up step by step, the reordering of
// the target parent alone, and a refused move that leaves every position as it was.
#include <gtest/gtest.h>

#include "playlists/playlist_tree_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;
using Ids = std::vector<std::int64_t>;

// The codes are named objects because the table of follow-up moves points at them, which leaves a
// null pointer free to mean that the move is accepted.
const std::string kMoveTooDeep = "PLAYLIST_FOLDER_TOO_DEEP";
const std::string kMoveIntoItself = "PLAYLIST_FOLDER_INTO_ITSELF";
const std::string kMoveNotFound = "PLAYLIST_FOLDER_NOT_FOUND";

class FolderMoves : public PlaylistTreeLibrary {
  protected:
    // Builds the arguments and sends nothing. Without a parent the key is left out altogether, so
    // a top-level move made through this helper tests the absent key, not a null one.
    json move(std::int64_t id, std::optional<std::int64_t> parent, std::uint32_t index = 0) {
        json args{{"id", id}, {"index", index}};
        if (parent) {
            args["parentId"] = *parent;
        }
        return args;
    }
};

TEST_F(FolderMoves, ArgumentChecksComeBeforeAnyStatement) {
    const auto a = folder("a");
    statements();
    // A bad folder id alone, a bad parent alone, then both. All three give the same message, and
    // the code is the argument one, not the not-found one: 0 and -1 are turned down as values
    // before any folder is looked up.
    for (const auto& args :
         {json{{"id", 0}, {"index", 0}}, json{{"id", a}, {"parentId", -1}, {"index", 0}},
          json{{"id", 0}, {"parentId", -1}, {"index", 0}}}) {
        EXPECT_EQ(refusal("playlist_folder_move", args),
                  std::make_pair(std::string("IPC_INVALID_ARGUMENT"),
                                 std::string("Invalid argument: folder id")))
            << args.dump();
        EXPECT_EQ(own_statements(), std::vector<std::string>{}) << args.dump();
    }
}

TEST_F(FolderMoves, TheDepthRuleOnATreeBuiltStepByStep) {
    // Top-level A, C and D; B inside A. A under C: depth 1 + height 2 = 3, B goes along.
    const auto a = folder("A", std::nullopt, 0);
    const auto b = folder("B", a, 0);
    const auto c = folder("C", std::nullopt, 1);
    const auto d = folder("D", std::nullopt, 2);
    // The index defaults to 0. The subtree is taken along by its parent link alone: B still names
    // A as its parent, and its own depth goes from 2 to 3.
    EXPECT_EQ(answer("playlist_folder_move", move(a, c)), nullptr);
    EXPECT_EQ(parent_of(a), c);
    EXPECT_EQ(parent_of(b), a);
    // Each call counts the changes since the call before, so the four folders made above add none
    // and the later rows start again from zero.
    EXPECT_EQ(changes(), 1u);
    const auto after_first = stored_state();
    // The tree is now C > A > B, with D beside it at the top. Each sum is the depth of the new
    // parent plus the height of the moved subtree, and 3 is the most allowed. C under B would also
    // be too deep (3 + 3 = 6), so its code proves that the into-itself check comes first. The
    // accepted row has to stay last, because it alters the state that the refused rows are
    // compared with.
    const struct {
        const char* why;
        std::int64_t id;
        std::int64_t parent;
        const std::string* refused;  // none: accepted
    } follow_ups[] = {
        {"D under B: 3 + 1 = 4", d, b, &kMoveTooDeep},
        {"C under D: 1 + 3 = 4", c, d, &kMoveTooDeep},
        {"C under B, its grandchild: into itself, never too deep", c, b, &kMoveIntoItself},
        {"A under itself", a, a, &kMoveIntoItself},
        {"under a missing parent", d, 9999, &kMoveNotFound},
        {"a missing folder", 9999, c, &kMoveNotFound},
        {"D under A: 2 + 1 = 3", d, a, nullptr},
    };
    for (const auto& f : follow_ups) {
        if (f.refused != nullptr) {
            EXPECT_EQ(refused_code("playlist_folder_move", move(f.id, f.parent)), *f.refused)
                << f.why;
            EXPECT_EQ(stored_state(), after_first) << f.why;
            EXPECT_EQ(changes(), 0u) << f.why;
        } else {
            EXPECT_EQ(answer("playlist_folder_move", move(f.id, f.parent)), nullptr) << f.why;
            EXPECT_EQ(parent_of(d), a) << f.why;
            // B was A's only child; index 0 puts D ahead of it.
            EXPECT_EQ(folder_order(a), (Ids{d, b})) << f.why;
            EXPECT_EQ(changes(), 1u) << f.why;
        }
    }
}

TEST_F(FolderMoves, ToTheTopLevelIsNeverTooDeepNorIntoItself) {
    // A three-level subtree moves to the top level with or without the key.
    const auto a = folder("A");
    const auto b = folder("B", a);
    const auto c = folder("C", b);
    folder("Top", std::nullopt, 1);
    // The helper leaves the key out here, while the next call sends an explicit null; both have to
    // mean the top level.
    EXPECT_EQ(answer("playlist_folder_move", move(b, std::nullopt, 0)), nullptr);
    EXPECT_EQ(answer("playlist_folder_move", {{"id", a}, {"parentId", nullptr}, {"index", 1}}),
              nullptr);
    EXPECT_EQ(parent_of(b), std::nullopt);
    EXPECT_EQ(parent_of(c), b);
    // The second move found A already at the top level, yet it counts as a change like the first.
    EXPECT_EQ(changes(), 2u);
}

TEST_F(FolderMoves, OnlyTheTargetParentIsRenumbered) {
    // The index counts among the siblings without the moved folder: taking a out of a, b, c leaves
    // b, c, and index 1 then gives b, a, c. An index past the end is cut to the end instead of
    // being refused.
    const struct {
        const char* why;
        std::uint32_t index;
        Ids order;  // places of a, b, c afterwards
    } cases[] = {
        {"index 0 to 1", 1, {1, 0, 2}},
        {"index 50 appends", 50, {1, 2, 0}},
        {"the same place still rewrites the positions", 0, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        const auto parent = folder(std::string("parent ") + c.why);
        // Positions 3, 3 and 8 hold a tie and a gap, so 0, 1, 2 can come only from a rewrite of
        // all three rows, even where the order stays the same.
        const Ids places = {folder("a", parent, 3), folder("b", parent, 3), folder("c", parent, 8)};
        EXPECT_EQ(answer("playlist_folder_move", move(places[0], parent, c.index)), nullptr)
            << c.why;
        EXPECT_EQ(changes(), 1u) << c.why;
        Ids expected;
        for (const auto place : c.order) {
            expected.push_back(places[place]);
        }
        EXPECT_EQ(folder_order(parent), expected) << c.why;
        EXPECT_EQ(folder_positions(expected), (Ids{0, 1, 2})) << c.why;
    }
    // Out of a parent of three from the middle: the two left keep 0 and 2.
    const auto from = folder("from");
    const auto to = folder("to");
    const Ids three = {folder("x", from, 0), folder("y", from, 1), folder("z", from, 2)};
    answer("playlist_folder_move", move(three[1], to));
    EXPECT_EQ(folder_positions({three[0], three[2]}), (Ids{0, 2}));
    EXPECT_EQ(folder_positions({three[1]}), (Ids{0}));
}

TEST_F(FolderMoves, UnderAFolderDeletedAMomentBefore) {
    const auto moved = folder("moved", std::nullopt, 0);
    const auto doomed = folder("doomed", std::nullopt, 1);
    answer("playlist_folder_delete", {{"id", doomed}});
    // Drops the change counted for the delete, so that the zero at the end speaks for the refused
    // move alone.
    changes();
    const auto before = stored_state();
    EXPECT_EQ(refused_code("playlist_folder_move", move(moved, doomed)), kMoveNotFound);
    EXPECT_EQ(stored_state(), before);
    EXPECT_EQ(parent_of(moved), std::nullopt);
    EXPECT_EQ(changes(), 0u);
}

}  // namespace
}  // namespace zuno::core::playlists
