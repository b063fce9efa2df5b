// The one-dialog turn of the theme import and export: while one holds it the other answers at
// once and shows nothing, the background pick opens regardless, and every way a dialog can end
// gives the turn back.
#include <gtest/gtest.h>

#include "theme/theme_dialog_rig.hpp"
#include "theme/theme_text_fixture.hpp"

namespace zuno::core::theme {
namespace {

using testing::put_file;

// The rig is built once for the suite and deleted after the last test, so all tests here talk to
// the same host and the same scripted dialog service. What a test leaves in the service can
// therefore be seen by the next one unless reset() clears it.
class ThemeDialogTurn : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { rig_ = new testing::ThemeDialogRig(); }
    static void TearDownTestSuite() {
        delete rig_;
        rig_ = nullptr;
    }
    // A test that stops at a failed ASSERT may leave its dialog held. reset() answers held dialogs
    // with no path before the next test starts.
    void SetUp() override { rig().reset(); }
    static testing::ThemeDialogRig& rig() { return *rig_; }
    static testing::ThemeDialogRig* rig_;
};

testing::ThemeDialogRig* ThemeDialogTurn::rig_ = nullptr;

TEST_F(ThemeDialogTurn, AnOpenImportDialogHoldsTheTurnButNotTheBackgroundPick) {
    // The recorded requests are compared with this starting count, because the service outlives a
    // single test.
    const auto opens_before = rig().dialogs().open_requests().size();
    // start_held() returns once the service reports one more held dialog, so the turn is already
    // taken when the next line looks at it.
    const auto held = rig().start_held("theme_import_open");
    EXPECT_FALSE(rig().turn_is_free());

    // No dialog step is queued for this call, as none should be asked for. The refused import
    // resolves to null, the same answer a cancelled one gives.
    const auto second = rig().call("theme_import_open");
    EXPECT_TRUE(second.resolved());
    EXPECT_EQ(second.json, "null");
    EXPECT_EQ(rig().dialogs().open_requests().size(), opens_before + 1) << "one request recorded";
    // An export that finds the turn taken answers false, where the import answers null.
    const auto exporting = rig().call("theme_export", {{"id", "rirev"}});
    EXPECT_EQ(exporting.json, "false");
    EXPECT_TRUE(rig().dialogs().save_requests().empty());

    // A cancelled pick also answers null, so the answer alone would not tell an opened dialog from
    // a refused one. The request count below does: one for the held import and one for this pick.
    const auto background =
        rig().with_dialog(dialogs::DialogStep::cancel(), "select_custom_background");
    EXPECT_EQ(background.json, "null");
    EXPECT_EQ(rig().dialogs().open_requests().size(), opens_before + 2) << "its dialog opened";
    EXPECT_EQ(rig().dialogs().open_requests().back(),
              (dialogs::OpenDialogRequest{
                  "Select an image",
                  {{"Images (*.png;*.jpg;*.jpeg;*.webp)", {"png", "jpg", "jpeg", "webp"}}}}));

    // Answering with no path ends the held import as a cancel. The reply arrives only while
    // wait_for() runs the main thread, so the held result must not be read before that.
    ASSERT_TRUE(rig().dialogs().answer_held(std::nullopt));
    ASSERT_TRUE(rig().wait_for(held));
    EXPECT_EQ(*held.json, "null");
    EXPECT_TRUE(rig().turn_is_free());
}

TEST_F(ThemeDialogTurn, AHeldExportDialogKeepsTheImportOut) {
    const auto held = rig().start_held("theme_export", {{"id", "rirev"}});
    EXPECT_EQ(rig().call("theme_import_open").json, "null");
    // A different theme id is used here: the turn is one for the program and not one per theme.
    EXPECT_EQ(rig().call("theme_export", {{"id", "linen"}}).json, "false");
    EXPECT_EQ(rig().dialogs().save_requests().size(), 1u);
    ASSERT_TRUE(rig().dialogs().answer_held(std::nullopt));
    ASSERT_TRUE(rig().wait_for(held));
    EXPECT_EQ(*held.json, "false");
    EXPECT_TRUE(rig().turn_is_free());
}

// The cases run one after another without a reset between them, so a turn that stayed taken would
// also spoil the cases that follow.
TEST_F(ThemeDialogTurn, EveryEndOfADialogGivesTheTurnBack) {
    const auto picks = rig().outside("turn-picks");
    const auto taken = picks / "taken";
    // With a regular file at this path no folder can be made there, which is what makes the export
    // to a path below it fail.
    put_file(taken, "x");
    struct Case {
        const char* why;
        const char* command;
        dialogs::DialogStep step;
        const char* code;  // "resolved" for an answer
        const char* message;
    };
    const Case cases[] = {
        {"an import cancelled", "theme_import_open", dialogs::DialogStep::cancel(), "resolved", ""},
        {"an import answer that is no local path", "theme_import_open",
         dialogs::DialogStep::no_local_path(), "DIALOG_PATH_ERROR",
         "Failed to process the selected file path"},
        {"an import answer dropped", "theme_import_open", dialogs::DialogStep::drop(), "resolved",
         ""},
        {"an import read that fails", "theme_import_open",
         dialogs::DialogStep::choose(picks / "missing.toml"), "THEME_IMPORT_REJECTED",
         "The theme file was refused: not a readable regular file"},
        {"an export cancelled", "theme_export", dialogs::DialogStep::cancel(), "resolved", ""},
        {"an export answer that is no local path", "theme_export",
         dialogs::DialogStep::no_local_path(), "DIALOG_PATH_ERROR",
         "Failed to process the selected file path"},
        {"an export answer dropped", "theme_export", dialogs::DialogStep::drop(), "resolved", ""},
        {"an export write that fails", "theme_export",
         dialogs::DialogStep::choose(taken / "below-a-file.zuno-theme"), "THEME_EXPORT_FAILED",
         "Could not write the theme file"},
    };
    for (const auto& c : cases) {
        // The export needs the id of a theme that exists, or it would be refused before its dialog
        // opens.
        const auto args = std::string_view(c.command) == "theme_export"
                              ? nlohmann::json{{"id", "rirev"}}
                              : nlohmann::json::object();
        const auto outcome = rig().with_dialog(c.step, c.command, args);
        EXPECT_EQ(rig().code_of(outcome), c.code) << c.why << ": " << outcome.json;
        if (!outcome.resolved()) {
            EXPECT_EQ(rig().message_of(outcome), c.message) << c.why;
        }
        // Checked for resolved and refused outcomes alike, since a cancelled import and one kept
        // out by a taken turn both answer null.
        EXPECT_TRUE(rig().turn_is_free()) << c.why;
    }
}

}  // namespace
}  // namespace zuno::core::theme
