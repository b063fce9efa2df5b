// Creating, renaming, opening and closing, and listing folders through the headless host: the
// checks in their fixed order before any statement, the names as stored and answered, the limit
// and the depth, positions at the end of a container, one event per change and none per
// refusal, and the collapsed state kept across a reopening of the database.
#include <gtest/gtest.h>

#include "playlists/playlist_tree_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;

// Every row of the argument table expects this one code, so only the message tells which check
// refused the call.
const std::string kFolderArgInvalid = "IPC_INVALID_ARGUMENT";

// Adds nothing to its base; it gives these tests their own suite name, while helpers such as
// answer, refusal, sql and changes are inherited.
class FolderCommands : public PlaylistTreeLibrary {};

TEST_F(FolderCommands, CreateCleansTheNameAndAnswersTheNewFolder) {
    // Exactly at the limit, so it must be stored unchanged; the next test refuses 101 characters.
    const std::string hundred(100, 'x');
    const struct {
        const char* why;
        std::string name;
        std::string stored;
    } cases[] = {
        {"the ends are trimmed", "  Road trips  ", "Road trips"},
        {"an inner tab or line break becomes a space", "Late\tnight\nmix", "Late night mix"},
        {"inner runs of spaces stay", "A  B", "A  B"},
        {"100 characters are accepted", hundred, hundred},
        {"a direction mark goes", "Mi\u200Fx", "Mix"},
        {"the same name twice is allowed", "Road trips", "Road trips"},
    };
    // The rows share one database and run in order, so the six folders pile up at the top level
    // and the position check after the loop depends on it.
    for (const auto& c : cases) {
        const auto made = answer("playlist_folder_create", {{"name", c.name}});
        // The id is copied from the answer because it is not known beforehand. Comparing whole
        // objects also fails on a missing or an extra field.
        EXPECT_EQ(made, (json{{"id", made["id"]},
                              {"name", c.stored},
                              {"parentId", nullptr},
                              {"collapsed", false}}))
            << c.why;
        // The row is read back separately, so a name cleaned only in the answer and not in the
        // table would be caught.
        EXPECT_EQ(sql().one("SELECT name FROM playlist_folders WHERE id = " + made["id"].dump()),
                  c.stored)
            << c.why;
        // Each call counts only the events since the previous call; otherwise the second row would
        // already see 2.
        EXPECT_EQ(changes(), 1u) << c.why;
    }
    const auto listed = answer("playlist_folder_list");
    // An assertion that ends the test, because back() on an empty list would be invalid.
    ASSERT_EQ(listed.size(), std::size(cases));
    EXPECT_EQ(listed.back()["name"], "Road trips") << "a new folder ends its container";
    EXPECT_EQ(folder_positions(folder_order(std::nullopt)),
              (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(changes(), 0u) << "the list emits nothing";
}

TEST_F(FolderCommands, ArgumentChecksRunInOrderBeforeAnyStatement) {
    // Both long names exceed 100 characters, yet 401 gets its own message, which shows that the
    // length as received is checked ahead of the ordinary name rule.
    const std::string too_long(401, 'x');
    const std::string hundred_one(101, 'x');
    // A real id, so that the rename row with a tab for a name can fail on the name alone: the tab
    // becomes a space and is then trimmed to nothing.
    const auto existing = folder("Existing");
    // Discards what the setup ran, so the loop sees only statements caused by the commands under
    // test.
    statements();
    const struct {
        const char* why;
        const char* command;
        json args;
        std::string message;
    } cases[] = {
        {"only spaces",
         "playlist_folder_create",
         {{"name", "   "}},
         "Invalid argument: folder name"},
        {"101 characters",
         "playlist_folder_create",
         {{"name", hundred_one}},
         "Invalid argument: folder name"},
        {"401 characters as received",
         "playlist_folder_create",
         {{"name", too_long}},
         "Invalid argument: folder name is too long"},
        {"parentId 0",
         "playlist_folder_create",
         {{"name", "ok"}, {"parentId", 0}},
         "Invalid argument: folder id"},
        {"parentId -5",
         "playlist_folder_create",
         {{"name", "ok"}, {"parentId", -5}},
         "Invalid argument: folder id"},
        {"the name comes before the parent id",
         "playlist_folder_create",
         {{"name", ""}, {"parentId", 0}},
         "Invalid argument: folder name"},
        {"rename: the id comes before the name",
         "playlist_folder_rename",
         {{"id", 0}, {"name", ""}},
         "Invalid argument: folder id"},
        {"rename: an empty name",
         "playlist_folder_rename",
         {{"id", existing}, {"name", "\t"}},
         "Invalid argument: folder name"},
        {"collapse: id 0",
         "playlist_folder_set_collapsed",
         {{"id", 0}, {"collapsed", true}},
         "Invalid argument: folder id"},
        {"delete: id -1", "playlist_folder_delete", {{"id", -1}}, "Invalid argument: folder id"},
    };
    // Rows with two bad arguments pin the order: create reports the name before parentId, while
    // rename reports the id before the name.
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.command, c.args), std::make_pair(kFolderArgInvalid, c.message))
            << c.why;
        EXPECT_EQ(own_statements(), std::vector<std::string>{}) << c.why << ": nothing read";
        EXPECT_EQ(changes(), 0u) << c.why;
    }
}

TEST_F(FolderCommands, ParentIdNullOrAbsentIsTheTopLevel) {
    // The null is sent explicitly here and the key is left out in the next call; both must land in
    // the same container, in order of creation.
    const auto null_parent =
        answer("playlist_folder_create", {{"name", "a"}, {"parentId", nullptr}});
    const auto absent = answer("playlist_folder_create", {{"name", "b"}});
    EXPECT_EQ(null_parent["parentId"], nullptr);
    EXPECT_EQ(absent["parentId"], nullptr);
    EXPECT_EQ(folder_order(std::nullopt),
              (std::vector<std::int64_t>{null_parent["id"], absent["id"]}));
}

TEST_F(FolderCommands, TheLimitCountsEveryFolderWhateverTheParent) {
    const auto top = folder("top");
    // The recursion stops once k reaches 197, so 197 children at positions 1 to 197 plus the
    // parent itself make 198 folders.
    sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 197) "
        "INSERT INTO playlist_folders (name, parent_id, position) SELECT 'f' || k, " +
        std::to_string(top) + ", k FROM n");
    // These rows were inserted by plain SQL rather than through folder(), so each id is passed on
    // here; rows come back as text, hence the conversion.
    for (const auto& id :
         sql().rows("SELECT id FROM playlist_folders WHERE id <> " + std::to_string(top))) {
        allow_known_folder(std::stoll(id));
    }
    // 198 folders: the 199th and the 200th get in, the 201st does not.
    answer("playlist_folder_create", {{"name", "199th"}});
    // This one goes under the parent while the 199th went to the top level, so the limit must be a
    // total over both containers.
    answer("playlist_folder_create", {{"name", "200th"}, {"parentId", top}});
    // Also resets the count, so that the refusals below start from zero.
    EXPECT_EQ(changes(), 2u);
    const auto before = stored_state();
    const struct {
        const char* why;
        json args;
    } cases[] = {
        {"at the top level", {{"name", "201st"}}},
        {"under a folder", {{"name", "201st"}, {"parentId", top}}},
        {"under a missing parent: the limit is checked first",
         {{"name", "201st"}, {"parentId", 9999}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal("playlist_folder_create", c.args),
                  std::make_pair(std::string("PLAYLIST_FOLDER_LIMIT_REACHED"),
                                 std::string("The folder limit was reached")))
            << c.why;
        EXPECT_EQ(stored_state(), before) << c.why;
        EXPECT_EQ(changes(), 0u) << c.why;
    }
}

TEST_F(FolderCommands, ParentsAtDepthOneAndTwoTakeChildrenAndDepthThreeDoesNot) {
    const auto one = folder("one");
    const auto two = folder("two", one);
    const auto three = folder("three", two);
    // The new folder sits at depth two here and at depth three in the next call, the deepest level
    // allowed.
    EXPECT_EQ(
        answer("playlist_folder_create", {{"name", "under one"}, {"parentId", one}})["parentId"],
        one);
    EXPECT_EQ(
        answer("playlist_folder_create", {{"name", "under two"}, {"parentId", two}})["parentId"],
        two);
    // Taken after the two accepted creations, so any difference later comes from a refused call.
    const auto before = stored_state();
    // Drops the two events of those creations; without this the final check for zero would fail.
    changes();
    EXPECT_EQ(refusal("playlist_folder_create", {{"name", "under three"}, {"parentId", three}}),
              std::make_pair(std::string("PLAYLIST_FOLDER_TOO_DEEP"),
                             std::string("Folders can be nested three levels deep at most")));
    // A missing parent has its own code, distinct from a parent that exists but is too deep.
    EXPECT_EQ(refusal("playlist_folder_create", {{"name", "under none"}, {"parentId", 9999}}),
              std::make_pair(std::string("PLAYLIST_FOLDER_NOT_FOUND"),
                             std::string("This folder no longer exists")));
    EXPECT_EQ(stored_state(), before);
    EXPECT_EQ(changes(), 0u);
}

TEST_F(FolderCommands, ANewFolderGoesAfterTheLargestPositionOfItsContainer) {
    const auto parent = folder("parent");
    folder("at 0", parent, 0);
    folder("at 5", parent, 5);
    // A decoy in another container: a maximum taken over the whole table would give 41 instead of
    // 6.
    folder("elsewhere", std::nullopt, 40);
    const auto first_child =
        answer("playlist_folder_create", {{"name", "c"}, {"parentId", parent}});
    // With 0 and 5 taken the answer is 6; counting the children would give 2, and filling the gap
    // would give 1.
    EXPECT_EQ(folder_positions({first_child["id"]}), std::vector<std::int64_t>{6})
        << "the gap stays; the new one is the largest plus one";
    const auto empty_parent = folder("empty");
    const auto only = answer("playlist_folder_create", {{"name", "d"}, {"parentId", empty_parent}});
    // With no siblings there is no largest position, and numbering starts at 0.
    EXPECT_EQ(folder_positions({only["id"]}), std::vector<std::int64_t>{0});
}

TEST_F(FolderCommands, RenameAndCollapseFindTheirRowOrAnswerNotFound) {
    const auto id = folder("Same");
    // The rows act on one folder in sequence, so each expectation includes what earlier rows left
    // behind; reordering them breaks the later ones.
    const struct {
        const char* why;
        const char* command;
        json args;
        const char* name;
        const char* collapsed;
    } cases[] = {
        {"renaming to the same name",
         "playlist_folder_rename",
         {{"id", id}, {"name", "Same"}},
         "Same",
         "0"},
        {"renaming",
         "playlist_folder_rename",
         {{"id", id}, {"name", " New\tname "}},
         "New name",
         "0"},
        {"closing",
         "playlist_folder_set_collapsed",
         {{"id", id}, {"collapsed", true}},
         "New name",
         "1"},
        {"closing a closed folder",
         "playlist_folder_set_collapsed",
         {{"id", id}, {"collapsed", true}},
         "New name",
         "1"},
        {"opening",
         "playlist_folder_set_collapsed",
         {{"id", id}, {"collapsed", false}},
         "New name",
         "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answer(c.command, c.args), nullptr) << c.why;
        EXPECT_EQ(changes(), 1u) << c.why << ": the same value again is a change too";
        // Both columns are compared together, so a rename that reset the collapsed state, or a
        // toggle that touched the name, would fail.
        EXPECT_EQ(sql().one("SELECT name || '|' || collapsed FROM playlist_folders WHERE id = " +
                            std::to_string(id)),
                  std::string(c.name) + "|" + c.collapsed)
            << c.why;
    }
    // Id 9999 passes the argument check, being positive, so the refusal must come from finding no
    // such row. Delete is held to the same rule.
    for (const auto& [command, args] :
         {std::pair{"playlist_folder_rename", json{{"id", 9999}, {"name", "x"}}},
          std::pair{"playlist_folder_set_collapsed", json{{"id", 9999}, {"collapsed", true}}},
          std::pair{"playlist_folder_delete", json{{"id", 9999}}}}) {
        EXPECT_EQ(refused_code(command, args), "PLAYLIST_FOLDER_NOT_FOUND") << command;
        EXPECT_EQ(changes(), 0u) << command;
    }
}

TEST_F(FolderCommands, TheListIsTopLevelFirstThenGroupedByParentId) {
    EXPECT_EQ(answer("playlist_folder_list"), json::array()) << "no folders: an empty array";
    // A (1, top, 0), B (2, top, 1), C (3, under B, 0), D (4, under A, 0): A, B, D, C.
    const auto a = folder("A", std::nullopt, 0);
    const auto b = folder("B", std::nullopt, 1);
    const auto c = folder("C", b, 0);
    const auto d = folder("D", a, 0);
    // Ties of one parent are listed by id.
    const auto e = folder("E", a, 0);
    // Writing straight to the table bypasses the cleaning done on creation. Character 8238 is the
    // right-to-left override, so the list itself has to remove it when reading, turning the stored
    // name into Dx.
    sql().exec(
        "UPDATE playlist_folders SET collapsed = 1, name = 'D' || char(8238) || 'x' "
        "WHERE id = " +
        std::to_string(d));
    const auto listed = answer("playlist_folder_list");
    // C has a smaller id than D and E but comes last, because its parent B has a larger id than
    // their parent A.
    EXPECT_EQ(listed, (json{{{"id", a}, {"name", "A"}, {"parentId", nullptr}, {"collapsed", false}},
                            {{"id", b}, {"name", "B"}, {"parentId", nullptr}, {"collapsed", false}},
                            {{"id", d}, {"name", "Dx"}, {"parentId", a}, {"collapsed", true}},
                            {{"id", e}, {"name", "E"}, {"parentId", a}, {"collapsed", false}},
                            {{"id", c}, {"name", "C"}, {"parentId", b}, {"collapsed", false}}}))
        << "the name is cleaned for display";
}

TEST_F(FolderCommands, ParentsAreGroupedByIdNotByTreeOrder) {
    // Parents with ids 5 and 12, the one with the larger id first in the sidebar.
    sql().exec(
        "INSERT INTO playlist_folders (id, name, position) VALUES (12, 'twelve', 0), "
        "(5, 'five', 1)");
    allow_known_folder(12);
    allow_known_folder(5);
    // Created before the child of 5, so listing children by their own id would put it first and
    // fail.
    const auto under_twelve = folder("under twelve", 12);
    const auto under_five = folder("under five", 5);
    std::vector<std::int64_t> order;
    for (const auto& row : answer("playlist_folder_list")) {
        order.push_back(row["id"]);
    }
    // Top-level folders follow position, 12 then 5, while the children follow the parent id, 5
    // then 12. Following the sidebar order would swap the last two.
    EXPECT_EQ(order, (std::vector<std::int64_t>{12, 5, under_five, under_twelve}));
}

TEST_F(FolderCommands, TheCollapsedStateOutlivesAReopening) {
    const auto id = answer("playlist_folder_create", {{"name", "Kept"}})["id"];
    answer("playlist_folder_set_collapsed", {{"id", id}, {"collapsed", true}});
    reopen_store();
    // The outer braces make an array holding one object, so this also checks that the reopened
    // database has no second folder and that id and name survived.
    EXPECT_EQ(answer("playlist_folder_list"),
              (json{{{"id", id}, {"name", "Kept"}, {"parentId", nullptr}, {"collapsed", true}}}));
}

}  // namespace
}  // namespace zuno::core::playlists
