// select_library_folder through the headless host with the scripted folder dialog, a real
// library.db and real folders.
#include <gtest/gtest.h>

#include "library/folder_ledger_rig.hpp"

namespace zuno::core::library {
namespace {

using dialogs::DialogStep;
using nlohmann::json;
using testing::FolderLedgerRig;
using testing::FolderLedgerRigOptions;

// Library settings with four keys set by hand, so that a save which rebuilt the group from the
// defaults would show. The path is left as the defaults have it, unset, which the cancel test
// relies on.
domain::LibrarySettings library_with_own_values() {
    auto library = domain::library_settings_default();
    library.artist_separators = {" & "};
    library.cover_cache_mb = 123;
    library.ledger_snapshots_keep = 7;
    library.auto_backup_history = false;
    return library;
}

class SelectLibraryFolder : public ::testing::Test {
  protected:
    SelectLibraryFolder() : rig(FolderLedgerRigOptions{"en", library_with_own_values(), {}}) {}
    // Empty while the settings table has no library row: the rig's starting values are in the
    // settings snapshot alone until a command saves them. The quotes around group are needed
    // because GROUP is an SQL keyword.
    std::string stored_library_group() {
        const auto rows =
            rig.roots.sql().rows("SELECT json FROM settings WHERE \"group\" = 'library'");
        return rows.empty() ? "" : rows.front();
    }
    FolderLedgerRig rig;
};

TEST_F(SelectLibraryFolder, ACancelAnswersNullAndChangesNothing) {
    // Answers are used in the order they are pushed, so the first call gets the cancel and the
    // second the dropped answer, matching the two reasons in the loop.
    rig.dialogs->push(DialogStep::cancel());
    rig.dialogs->push(DialogStep::drop());
    for (const char* reason : {"cancelled", "the answer was dropped"}) {
        const auto outcome = rig.call("select_library_folder");
        ASSERT_TRUE(outcome.resolved()) << reason;
        EXPECT_EQ(outcome.json, "null") << reason;
    }
    EXPECT_EQ(rig.roots.root_count(), 0);
    EXPECT_EQ(stored_library_group(), "");
    EXPECT_FALSE(rig.state->settings->snapshot()->library.path);
    EXPECT_EQ(rig.library_changes(), 0u);
}

TEST_F(SelectLibraryFolder, AFolderBecomesARootAndTheLibraryFolderOnlyThatKeyChanging) {
    const auto music = rig.roots.folder("Music");  // empty: accepted
    rig.dialogs->push(DialogStep::choose(music));
    const auto outcome = rig.call("select_library_folder");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.value(), json(music.string()));

    const auto listed = rig.roots.sql().rows("SELECT path FROM library_roots");
    EXPECT_EQ(listed, (std::vector<std::string>{music.string()}));
    // Comparing the entire group, not just the path, shows that the four values set by the fixture
    // survive the save.
    auto expected = library_with_own_values();
    expected.path = music.string();
    EXPECT_EQ(rig.state->settings->snapshot()->library, expected);
    // Looks for the path as plain text in the JSON, which works while the path holds nothing that
    // JSON escapes, such as a quote or a backslash.
    EXPECT_NE(stored_library_group().find(music.string()), std::string::npos)
        << stored_library_group();
    EXPECT_EQ(rig.library_changes(), 1u);

    rig.dialogs->push(DialogStep::choose(music));
    const auto again = rig.call("select_library_folder");
    ASSERT_TRUE(again.resolved()) << again.json;
    EXPECT_EQ(again.value(), json(music.string()));
    EXPECT_EQ(rig.roots.root_count(), 1) << "the same folder is the same root";
    // The second choice adds no root but still emits a change.
    EXPECT_EQ(rig.library_changes(), 2u);
}

TEST_F(SelectLibraryFolder, AnswersThatCannotBecomeARootLeaveTheSettingAlone) {
    const auto music = rig.roots.folder("Music");
    rig.dialogs->push(DialogStep::choose(music));
    ASSERT_TRUE(rig.call("select_library_folder").resolved());
    struct Row {
        const char* reason;
        DialogStep step;
        std::string code;
    };
    // The first two rows name folders that exist, so they fail on the overlap with Music alone.
    // Nowhere is joined to the disk path by hand because folder() would create it.
    const std::vector<Row> rows{
        {"inside the root", DialogStep::choose(rig.roots.folder("Music/Rock")),
         "LIBRARY_ROOT_OVERLAPS"},
        {"around the root", DialogStep::choose(rig.roots.disk()), "LIBRARY_ROOT_OVERLAPS"},
        {"not a local file", DialogStep::no_local_path(), "DIALOG_PATH_ERROR"},
        {"no such folder", DialogStep::choose(rig.roots.disk() / "Nowhere"),
         "LIBRARY_PATH_NOT_FOUND"},
    };
    for (const auto& row : rows) {
        rig.dialogs->push(row.step);
        const auto outcome = rig.call("select_library_folder");
        EXPECT_EQ(rig.code_of(outcome), row.code) << row.reason;
        // An unset path would not compare equal either, so this also shows that the setting was
        // not cleared.
        EXPECT_EQ(rig.state->settings->snapshot()->library.path, music.string()) << row.reason;
        EXPECT_EQ(rig.roots.root_count(), 1) << row.reason;
    }
    // This one comes from registering Music at the start; the four refused answers emit nothing.
    EXPECT_EQ(rig.library_changes(), 1u);
}

TEST_F(SelectLibraryFolder, ALinkToAFolderRegistersItsTarget) {
    const auto music = rig.roots.folder("Music");
    const auto link = rig.roots.disk() / "Link";
    std::filesystem::create_directory_symlink(music, link);
    rig.dialogs->push(DialogStep::choose(link));
    const auto outcome = rig.call("select_library_folder");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // Canonical on the expected side too, because the temporary folder may itself lie behind a
    // link.
    EXPECT_EQ(outcome.value(), json(std::filesystem::canonical(music).string()));
    EXPECT_EQ(rig.state->settings->snapshot()->library.path,
              std::filesystem::canonical(music).string());
}

TEST(SelectLibraryFolderRecheck, AFolderGoneAfterItsRegistrationFailsAndTheRootStays) {
    FolderLedgerRigOptions options;
    // Called once the root is registered and before the setting is saved, so the folder vanishes
    // between the two steps. The removal works because the folder is empty; remove throws on a
    // folder with content.
    options.folder_command.after_root_registered = [](const domain::RootDto& root) {
        std::filesystem::remove(root.path);
    };
    FolderLedgerRig rig(std::move(options));
    rig.dialogs->push(DialogStep::choose(rig.roots.folder("Music")));
    const auto outcome = rig.call("select_library_folder");
    EXPECT_EQ(rig.code_of(outcome), "LIBRARY_PATH_NOT_FOUND");
    EXPECT_EQ(rig.roots.root_count(), 1) << "the registered root stays";
    EXPECT_FALSE(rig.state->settings->snapshot()->library.path);
    EXPECT_EQ(rig.library_changes(), 0u);
}

TEST(SelectLibraryFolderTitle, TheDialogsTitleFollowsTheLanguage) {
    struct Row {
        std::string language;
        std::string title;
    };
    for (const auto& row :
         std::vector<Row>{{"en", "Select your music library folder"},
                          {"pt-BR", "Selecione a pasta da sua biblioteca de músicas"}}) {
        // A new rig for each row, since the language is given at construction; it also leaves just
        // one dialog request to read.
        FolderLedgerRig rig(FolderLedgerRigOptions{row.language, {}, {}});
        rig.dialogs->push(DialogStep::cancel());
        ASSERT_TRUE(rig.call("select_library_folder").resolved());
        const auto requests = rig.dialogs->folder_requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, row.title) << row.language;
    }
}

}  // namespace
}  // namespace zuno::core::library
