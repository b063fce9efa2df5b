// Every change of the folder tree is whole or nothing: for each writing command, each of its
// statements in turn (the begin and the commit included) fails for real, and afterwards both
// tables are exactly as before, no event is sent, and the answer is the write failure. With
// nothing failing, the change lands with one event. And a tree whose parent links loop, planted
// by plain SQL, still gets an answer from every command.
#include <gtest/gtest.h>

#include "playlists/playlist_tree_library.hpp"

namespace zuno::core::playlists {
namespace {

using nlohmann::json;

class TreeFailures : public PlaylistTreeLibrary {};

TEST_F(TreeFailures, AFailureAtAnyStatementLeavesTheTreeAsItWas) {
    const auto top = folder("top", std::nullopt, 0);
    const auto other = folder("other", std::nullopt, 1);
    const auto inner = folder("inner", top, 0);
    folder("innermost", inner, 0);
    const auto listed = playlist("listed", top, 0);
    playlist("binned", top, 1, true);
    const auto loose = playlist("loose", std::nullopt, 0);

    constexpr std::string_view kBegin = "BEGIN IMMEDIATE";
    constexpr std::string_view kFolderExists = "SELECT 1 FROM playlist_folders WHERE id";
    constexpr std::string_view kChildren = "SELECT id FROM playlist_folders WHERE parent_id IS";
    constexpr std::string_view kPlaylists = "SELECT id FROM playlists WHERE folder_id IS";
    // The engine starts the foreign keys' two actions on the deleted row (the subfolders'
    // cascade, the playlists' set-null) as programs of the delete, each reported with its text;
    // they find nothing to change, and a failure in either fails the delete.
    constexpr std::string_view kDelete = "DELETE FROM playlist_folders WHERE id";
    const struct {
        const char* command;
        json args;
        std::vector<std::string_view> statements;  // the beginnings of the failed statements
    } cases[] = {
        {"playlist_folder_create",
         {{"name", "new"}, {"parentId", top}},
         {kBegin, "SELECT COUNT(*) FROM playlist_folders", kFolderExists, "WITH RECURSIVE up",
          "INSERT INTO playlist_folders", "COMMIT"}},
        {"playlist_folder_rename",
         {{"id", inner}, {"name", "renamed"}},
         {"UPDATE playlist_folders SET name"}},
        {"playlist_folder_set_collapsed",
         {{"id", inner}, {"collapsed", true}},
         {"UPDATE playlist_folders SET collapsed"}},
        {"playlist_set_pinned",
         {{"id", listed}, {"pinned", true}},
         {"UPDATE playlists SET pinned"}},
        {"playlist_move",
         {{"id", loose}, {"folderId", top}, {"index", 0}},
         {kBegin, "SELECT 1 FROM playlists WHERE id", kFolderExists, kPlaylists,
          "UPDATE playlists SET folder_id", "UPDATE playlists SET position", "COMMIT"}},
        {"playlist_folder_move",
         {{"id", other}, {"parentId", top}, {"index", 0}},
         {kBegin, kFolderExists, kFolderExists, "WITH RECURSIVE down", "WITH RECURSIVE up",
          kChildren, "UPDATE playlist_folders SET parent_id",
          "UPDATE playlist_folders SET position", "COMMIT"}},
        {"playlist_folder_delete",
         {{"id", top}},
         {kBegin, "SELECT parent_id FROM playlist_folders", kChildren, kChildren, kPlaylists,
          kPlaylists, "UPDATE playlist_folders SET parent_id", "UPDATE playlists SET folder_id",
          kDelete, kDelete, kDelete, "UPDATE playlist_folders SET position",
          "UPDATE playlists SET position", "COMMIT"}},
    };
    for (const auto& c : cases) {
        const auto before = stored_state();
        changes();
        for (std::size_t n = 1; n <= c.statements.size(); ++n) {
            auto failed = std::make_shared<std::string>();
            fail_nth_statement(static_cast<int>(n), failed);
            const auto code = refused_code(c.command, c.args);
            fail_statement({});
            EXPECT_TRUE(failed->starts_with(c.statements[n - 1]))
                << c.command << " statement " << n << " is " << *failed;
            EXPECT_EQ(code, "DB_PLAYLISTS_WRITE_FAILED") << c.command << " at " << *failed;
            EXPECT_EQ(stored_state(), before) << c.command << " at " << *failed;
            EXPECT_EQ(changes(), 0u) << c.command << " at " << *failed;
        }
        auto failed = std::make_shared<std::string>();
        if (std::string_view(c.command) == "playlist_folder_create") {
            // Past the commit only the answer's read is left: the folder stays, the answer is
            // the read's failure, and no event follows.
            fail_nth_statement(static_cast<int>(c.statements.size()) + 1, failed);
            auto outcome = host().invoke(c.command, c.args);
            fail_statement({});
            ASSERT_FALSE(outcome.resolved());
            EXPECT_EQ(json::parse(outcome.json).value("code", ""), "DB_PLAYLISTS_READ_FAILED");
            EXPECT_TRUE(failed->starts_with("SELECT id, name, parent_id, collapsed")) << *failed;
            EXPECT_EQ(stored_state().size(), before.size() + 1);
            allow_known_folder(std::stoll(sql().one("SELECT MAX(id) FROM playlist_folders")));
            expect_sound_tree("the create whose answer failed");
            EXPECT_EQ(changes(), 0u);
            continue;
        }
        // One statement past the commit: nothing fails and the change lands, with one event.
        fail_nth_statement(static_cast<int>(c.statements.size()) + 1, failed);
        answer(c.command, c.args);
        fail_statement({});
        EXPECT_EQ(*failed, "") << c.command << " has more statements than listed";
        EXPECT_NE(stored_state(), before) << c.command;
        EXPECT_EQ(changes(), 1u) << c.command;
    }
}

TEST_F(TreeFailures, ALoopPlantedInTheTreeStillGetsAnswers) {
    allow_unsound_tree();
    const auto sound = folder("sound");
    const auto x = folder("x");
    const auto y = folder("y", x);
    const auto self = folder("self");
    const auto kept = folder("kept", self);
    sql().exec("UPDATE playlist_folders SET parent_id = " + std::to_string(y) +
               " WHERE id = " + std::to_string(x));
    sql().exec("UPDATE playlist_folders SET parent_id = id WHERE id = " + std::to_string(self));
    const auto inside = playlist("inside", self, 0);
    const struct {
        const char* why;
        const char* command;
        json args;
        const char* code;  // "" for success
    } cases[] = {
        {"the list", "playlist_folder_list", json::object(), ""},
        {"a folder under a looping one",
         "playlist_folder_create",
         {{"name", "n"}, {"parentId", x}},
         "PLAYLIST_FOLDER_TOO_DEEP"},
        {"a sound folder under a looping one",
         "playlist_folder_move",
         {{"id", sound}, {"parentId", y}, {"index", 0}},
         "PLAYLIST_FOLDER_TOO_DEEP"},
        {"a looping folder under its partner",
         "playlist_folder_move",
         {{"id", x}, {"parentId", y}, {"index", 0}},
         "PLAYLIST_FOLDER_INTO_ITSELF"},
        {"a looping folder under a sound one",
         "playlist_folder_move",
         {{"id", x}, {"parentId", sound}, {"index", 0}},
         "PLAYLIST_FOLDER_TOO_DEEP"},
        {"a playlist into a looping folder",
         "playlist_move",
         {{"id", inside}, {"folderId", y}, {"index", 0}},
         ""},
        {"a looping folder to the top level ends the loop",
         "playlist_folder_move",
         {{"id", x}, {"index", 0}},
         ""},
        {"a folder that is its own parent is deleted into the top level",
         "playlist_folder_delete",
         {{"id", self}},
         ""},
    };
    for (const auto& c : cases) {
        auto outcome = host().invoke(c.command, c.args);
        ASSERT_TRUE(outcome.answered) << c.why;
        if (std::string_view(c.code).empty()) {
            EXPECT_TRUE(outcome.resolved()) << c.why << ": " << outcome.json;
        } else {
            EXPECT_EQ(json::parse(outcome.json).value("code", ""), c.code) << c.why;
        }
    }
    EXPECT_EQ(parent_of(x), std::nullopt);
    EXPECT_EQ(parent_of(y), x);
    EXPECT_EQ(parent_of(kept), std::nullopt) << "nothing was lost with the self-parented folder";
}

}  // namespace
}  // namespace zuno::core::playlists
