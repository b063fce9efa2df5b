// The chosen entry's path, and the scripted dialog service that stands in for the native
// dialogs in tests and the end-to-end harness.
#include <gtest/gtest.h>

#include "zuno/core/dialogs/scripted_dialog_service.hpp"

namespace zuno::core::dialogs {
namespace {

// Checks how a chosen entry becomes a path or an error, and how the in-memory scripted service
// hands out its steps. The steps come from parsed text or from a list built in code, and each
// dialog takes the next one whatever its form, with a cancel once they run out. Paths and cancels
// are answered during the call, a held step waits for answer_held, and a dropped one is not
// answered.
TEST(DialogPathResult, ALocalPathPassesAndAnEntryWithoutOneIsADialogPathError) {
    EXPECT_EQ(dialog_path_result(DialogEntry{"/music", "file:///music"}, "unused").value(),
              std::filesystem::path("/music"));
    // The second argument is the message of the error and matters only when there is no local
    // path.
    auto refused = dialog_path_result(DialogEntry{std::nullopt, "sftp://host/music"},
                                      "Failed to process selected folder path");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), "DIALOG_PATH_ERROR");
    EXPECT_EQ(refused.error().severity(), domain::Severity::High);
    EXPECT_EQ(refused.error().message(), "Failed to process selected folder path");
    EXPECT_FALSE(refused.error().context().has_value());
    EXPECT_NE(refused.error().source_chain_text().find("sftp://host/music"), std::string::npos)
        << "the conversion's failure is its cause";
}

TEST(ScriptedDialogs, EachDialogTakesTheNextStepAndAnEmptyScriptCancels) {
    // The carriage return is stripped and the blank line is skipped, not taken as a step, so this
    // text gives four steps. The fifth dialog below therefore finds the script used up.
    ScriptedDialogService dialogs(
        parse_dialog_script("/music/a\r\n\ncancel\n/b c\n/lists/mix.m3u8\n"));
    std::vector<DialogAnswer> answers;
    const auto keep = [&](DialogAnswer answer) { answers.push_back(std::move(answer)); };
    dialogs.pick_folder({"Add a music folder"}, keep);
    dialogs.pick_save_file({"Export", "ledger.csv", {{"CSV", {"csv"}}}}, keep);
    dialogs.pick_folder({"Again"}, keep);
    dialogs.pick_open_file({"Import playlist", {{"M3U", {"m3u8", "m3u"}}}}, keep);
    dialogs.pick_folder({"Past the script"}, keep);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0]->local_path, std::filesystem::path("/music/a"));
    EXPECT_EQ(answers[1], std::nullopt);
    EXPECT_EQ(answers[2]->local_path, std::filesystem::path("/b c"));
    EXPECT_EQ(answers[3]->local_path, std::filesystem::path("/lists/mix.m3u8"));
    EXPECT_EQ(answers[4], std::nullopt);
    EXPECT_EQ(dialogs.folder_requests().size(), 3u);
    ASSERT_EQ(dialogs.save_requests().size(), 1u);
    EXPECT_EQ(dialogs.save_requests()[0],
              (SaveDialogRequest{"Export", "ledger.csv", {{"CSV", {"csv"}}}}));
    ASSERT_EQ(dialogs.open_requests().size(), 1u);
    EXPECT_EQ(dialogs.open_requests()[0],
              (OpenDialogRequest{"Import playlist", {{"M3U", {"m3u8", "m3u"}}}}));
}

TEST(ScriptedDialogs, HeldDialogsWaitForTheTestAndDroppedOnesNeverAnswer) {
    ScriptedDialogService dialogs({DialogStep::hold(), DialogStep::drop()});
    // Counts both callbacks, so a late answer to the dropped dialog would show up as well.
    int calls = 0;
    std::optional<DialogAnswer> held_answer;
    dialogs.pick_folder({"Held"}, [&](DialogAnswer answer) {
        ++calls;
        held_answer = std::move(answer);
    });
    dialogs.pick_folder({"Dropped"}, [&](DialogAnswer) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(dialogs.held(), 1u);
    // The result tells whether a dialog was waiting. This answer uses up the only held one, so the
    // next call returns false and the count stays at one.
    EXPECT_TRUE(dialogs.answer_held(DialogEntry{"/x", "file:///x"}));
    EXPECT_FALSE(dialogs.answer_held(std::nullopt)) << "none held any more";
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(held_answer && *held_answer);
    EXPECT_EQ((*held_answer)->local_path, std::filesystem::path("/x"));
}

}  // namespace
}  // namespace zuno::core::dialogs
