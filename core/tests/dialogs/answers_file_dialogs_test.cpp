// The answers file that a run under the testing switch takes its dialogs' answers from.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "zuno/core/app/automation_dialogs.hpp"
#include "zuno/core/dialogs/answers_file_dialog_service.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::dialogs {
namespace {

// Checks the dialog service that answers from the lines of a file, and the function that decides
// whether a run uses it. Folder, save, open and message dialogs share one position in the file, so
// what a dialog gets depends on how many came before it, and lines may be added while the service
// is in use. With no line left a dialog is cancelled and a message logged, which the recording
// sink catches. The callbacks have run by the time the call returns, so the tests read the answers
// at once. write_answers replaces the file by default and extends it when given the append mode.
void write_answers(const std::filesystem::path& file, std::string_view text,
                   std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(file, std::ios::binary | mode);
    out << text;
}

TEST(AnswersFileDialogs, EachDialogTakesTheNextLineAndLinesAddedLaterAnswerLaterDialogs) {
    zuno::testing::ScopedRecordingSink sink;
    zuno::testing::TempFolder folder("zuno-answers");
    const auto file = folder / "answers.txt";
    // A line is taken whole, so the space in the first path needs no quoting.
    write_answers(file, "/music/a b\ncancel\n/lists/mix.m3u\n");
    AnswersFileDialogService dialogs(file);
    std::vector<DialogAnswer> answers;
    const auto keep = [&](DialogAnswer answer) { answers.push_back(std::move(answer)); };

    // Three lines for four dialogs: the folder gets "/music/a b", the save dialog "cancel", the
    // open dialog the playlist, and the fourth finds nothing left.
    dialogs.pick_folder({"Add a music folder"}, keep);
    dialogs.pick_save_file({"Export", "ledger.csv", {{"CSV", {"csv"}}}}, keep);
    dialogs.pick_open_file({"Import playlist", {{"M3U", {"m3u8", "m3u"}}}}, keep);
    dialogs.pick_folder({"Past the end"}, keep);
    EXPECT_TRUE(sink->has_message("No scripted dialog answer left; cancelling"));
    // The cancel for want of a line took none: the line written now answers the next dialog.
    write_answers(file, "/exports/ledger.json\n", std::ios::app);
    dialogs.pick_save_file({"Export", "ledger.json", {{"JSON", {"json"}}}}, keep);

    ASSERT_EQ(answers.size(), 5u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->local_path, std::filesystem::path("/music/a b"));
    // An empty answer means cancelled; a choice carries an entry with its path.
    EXPECT_EQ(answers[1], std::nullopt);
    ASSERT_TRUE(answers[2]);
    EXPECT_EQ(answers[2]->local_path, std::filesystem::path("/lists/mix.m3u"));
    EXPECT_EQ(answers[3], std::nullopt);
    ASSERT_TRUE(answers[4]);
    EXPECT_EQ(answers[4]->local_path, std::filesystem::path("/exports/ledger.json"));
    // Every request is kept, by form.
    EXPECT_EQ(dialogs.folder_requests().size(), 2u);
    // The cancelled save dialog is counted like the answered one, just as the folder dialog past
    // the end is.
    EXPECT_EQ(dialogs.save_requests().size(), 2u);
    ASSERT_EQ(dialogs.open_requests().size(), 1u);
    EXPECT_EQ(dialogs.open_requests()[0],
              (OpenDialogRequest{"Import playlist", {{"M3U", {"m3u8", "m3u"}}}}));
}

TEST(AnswersFileDialogs, MessageDialogsTakeTheirWordsFromTheSameFile) {
    zuno::testing::ScopedRecordingSink sink;
    zuno::testing::TempFolder folder("zuno-answers");
    const auto file = folder / "answers.txt";
    write_answers(file, "yes\nno\n/music\nok\ncancel\n");
    AnswersFileDialogService dialogs(file);
    std::vector<MessageAnswer> answers;
    const auto keep = [&](MessageAnswer answer) { answers.push_back(answer); };
    // Six dialogs for five lines. The path in third place closes its dialog and is used up, so the
    // fourth gets "ok"; that word yields Ok although the buttons are Yes, No and Cancel, so words
    // are not matched against the buttons.
    for (int i = 0; i < 6; ++i) {
        dialogs.show_message(
            {MessageKind::Information, "Open a folder", "body", MessageButtons::YesNoCancel, {}},
            keep);
    }
    EXPECT_EQ(answers, (std::vector<MessageAnswer>{MessageAnswer::Yes, MessageAnswer::No,
                                                   MessageAnswer::Closed, MessageAnswer::Ok,
                                                   MessageAnswer::Cancel, MessageAnswer::Cancel}))
        << "a path closes a message dialog; past the end it is cancelled";
    // The last two answers are both Cancel, and only this message tells the missing line from the
    // written word.
    EXPECT_TRUE(sink->has_message("No scripted dialog answer left; cancelling"));

    // A word meant for a message dialog cancels a chooser.
    write_answers(file, "yes\n", std::ios::app);
    // Two layers: the outer optional tells whether the callback ran at all, the inner one whether
    // anything was chosen.
    std::optional<DialogAnswer> picked;
    dialogs.pick_folder({"Add a music folder"}, [&](DialogAnswer a) { picked = std::move(a); });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, std::nullopt);
}

TEST(AnswersFileDialogs, AMissingFileCancelsEveryDialog) {
    zuno::testing::ScopedRecordingSink sink;
    zuno::testing::TempFolder folder("zuno-answers");
    // The file is never created, and constructing the service on it must still work.
    AnswersFileDialogService dialogs(folder / "none.txt");
    std::optional<DialogAnswer> answer;
    dialogs.pick_folder({"Add a music folder"}, [&](DialogAnswer a) { answer = std::move(a); });
    ASSERT_TRUE(answer.has_value()) << "the dialog was answered";
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_TRUE(sink->has_message("No scripted dialog answer left; cancelling"));
}

TEST(AutomationDialogs, OnlyTheSwitchAndTheVariableTogetherAnswerFromTheFile) {
    zuno::testing::TempFolder folder("zuno-answers");
    const auto file = folder / "answers.txt";
    write_answers(file, "/music\n");
    struct Row {
        std::vector<std::string> args;
        // No value stands for a variable that is not set, an empty string for one that is set to
        // nothing; both must leave the service out.
        std::optional<std::string> variable;
        bool scripted;
        const char* why;
    };
    const Row rows[] = {
        {{"zuno", "--automation"}, file.string(), true, "the switch and a file"},
        {{"zuno"}, file.string(), false, "without the switch the variable is ignored"},
        {{"zuno", "--safe-mode"}, file.string(), false, "another switch"},
        {{"zuno", "--automation"}, std::nullopt, false, "the switch without the variable"},
        {{"zuno", "--automation"}, "", false, "an empty variable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Other names read as unset, so the first row passes only if this exact variable is looked
        // up. The row is captured by reference, which holds because the lookup is used only within
        // this turn of the loop.
        const app::EnvLookup env = [&row](std::string_view name) -> std::optional<std::string> {
            return name == "ZUNO_AUTOMATION_DIALOGS" ? row.variable : std::nullopt;
        };
        auto service = app::automation_dialogs(env, row.args);
        ASSERT_EQ(service != nullptr, row.scripted);
        if (service) {
            // Having a service is not enough: it must also answer from the file named by the
            // variable. Each scripted row would start again at the first line.
            std::optional<DialogAnswer> answer;
            service->pick_folder({"Choose"}, [&](DialogAnswer a) { answer = std::move(a); });
            // Both layers are checked before the path is read: the callback ran, and it brought an
            // entry.
            ASSERT_TRUE(answer && *answer);
            EXPECT_EQ((*answer)->local_path, std::filesystem::path("/music"));
        }
    }
}

}  // namespace
}  // namespace zuno::core::dialogs
