// export_backup through the headless host with the scripted save dialog, a real library.db, a
// real themes folder and real destinations: the dialog and its one-at-a-time flag, what the
// written document holds, and the destinations that are refused.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "backup/backup_rig.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/theme/theme_toml_writer.hpp"
#include "zuno/core/version.hpp"

namespace zuno::core::backup {
namespace {

namespace stdfs = std::filesystem;
using dialogs::DialogStep;
using fixtures::BackupRig;
using fixtures::read_text_file;
using fixtures::write_text_file;
using nlohmann::json;

// Drives the export_backup command through the rig's host: a test scripts the save dialog's
// answer, invokes the command, then checks the reply, the dialog requests and the file at the
// chosen path. A dialog step has to be pushed before the call that uses it. The service's
// dialog_open flag links the calls: one that finds it set answers false without a dialog, so every
// finished call must leave it clear.
class ExportBackup : public ::testing::Test {
  protected:
    ExportBackup() {
        // Beside the rig's folders, outside every protected one.
        out = rig.roots.disk().parent_path() / "out";
        stdfs::create_directories(out);
    }
    // Returns the outcome as it is, resolved or not, so refusals can be checked through the same
    // helper.
    ipc::InvokeOutcome export_backup(bool include_history = true) {
        return rig.call("export_backup", json{{"includeHistory", include_history}});
    }
    // The document written to `target` by one export with that switch.
    json exported_to(const stdfs::path& target, bool include_history = true) {
        rig.dialogs->push(DialogStep::choose(target));
        const auto outcome = export_backup(include_history);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a failed export the parse below throws if the target is missing, because an
        // unreadable file reads as empty text.
        EXPECT_EQ(outcome.json, "true") << outcome.json;
        return json::parse(read_text_file(target));
    }
    void put_theme(const std::string& file_name, const std::string& text) {
        write_text_file(rig.folders().themes / file_name, text);
    }

    BackupRig rig;
    stdfs::path out;
};

TEST_F(ExportBackup, ACancelAnswersFalseWithoutReadingAnything) {
    // 23:30 UTC on 6 March is already 7 March in Tokyo.
    rig.stand_at(std::chrono::sys_days{std::chrono::year{2025} / 3 / 6} + std::chrono::hours(23) +
                     std::chrono::minutes(30),
                 "Asia/Tokyo");
    // A read would fail: the cancel must not get that far.
    rig.roots.sql().exec("DROP TABLE labels");
    rig.dialogs->push(DialogStep::cancel());
    const auto outcome = export_backup();
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // A cancel is a normal reply of false, not an error.
    EXPECT_EQ(outcome.json, "false");
    ASSERT_EQ(rig.dialogs->save_requests().size(), 1u);
    // A name built from the UTC day would say 2025-03-06, so this also pins that the clock's zone
    // decides the date.
    EXPECT_EQ(rig.dialogs->save_requests()[0],
              (dialogs::SaveDialogRequest{
                  "Save data backup", "zuno-backup-2025-03-07.json", {{"JSON", {"json"}}}}));
    // If the cancel path left the flag set, every later export would answer false at once.
    EXPECT_FALSE(rig.service->dialog_open.load());
}

TEST(ExportBackupTitle, TheTitleFollowsTheLanguage) {
    // The fixture's rig is built with the default language "en", so this test makes its own.
    BackupRig rig("pt-BR");
    rig.dialogs->push(DialogStep::cancel());
    ASSERT_TRUE(rig.call("export_backup", json{{"includeHistory", false}}).resolved());
    ASSERT_EQ(rig.dialogs->save_requests().size(), 1u);
    EXPECT_EQ(rig.dialogs->save_requests()[0].title, "Salvar backup dos dados");
}

TEST_F(ExportBackup, AMissingSwitchIsRefusedBeforeAnyDialog) {
    // One call lacks the key and the other gives it a string; both must fail, with no default put
    // in place of the switch.
    for (const auto& args : {json::object(), json{{"includeHistory", "yes"}}}) {
        EXPECT_FALSE(rig.call("export_backup", args).resolved()) << args.dump();
    }
    EXPECT_TRUE(rig.dialogs->save_requests().empty());
}

TEST_F(ExportBackup, WhileABackupDialogIsOpenACallAnswersFalseAtOnce) {
    rig.dialogs->push(DialogStep::hold());
    // The callback holds its own shares of both pointers, so they outlive an ASSERT that leaves
    // the test early. It stores the text before the atomic flag, so once the flag reads true the
    // string is complete.
    auto first = std::make_shared<std::atomic<bool>>(false);
    auto first_json = std::make_shared<std::string>();
    // Invoked on the router directly, because rig.call returns a finished outcome and this call
    // cannot finish until its dialog is answered.
    rig.host.router().invoke({"export_backup",
                              json{{"includeHistory", true}},
                              {},
                              [first, first_json](ipc::ReplyKind, std::string text) {
                                  *first_json = std::move(text);
                                  *first = true;
                              }});
    // The second call must come after the first has opened its dialog; sent earlier, it could be
    // the one that takes the flag.
    ASSERT_TRUE(library::testing::holds_within([&] { return rig.dialogs->held() == 1; }));
    EXPECT_EQ(export_backup().json, "false");
    EXPECT_EQ(rig.dialogs->save_requests().size(), 1u) << "no second dialog";

    const auto target = out / "held.json";
    ASSERT_TRUE(
        rig.dialogs->answer_held(dialogs::DialogEntry{target, "file://" + target.string()}));
    ASSERT_TRUE(
        rig.host.main_thread().run_until([&] { return first->load(); }, std::chrono::seconds(30)));
    EXPECT_EQ(*first_json, "true");
    EXPECT_TRUE(stdfs::exists(target));

    // The opening dialog holds the same flag.
    rig.service->dialog_open.store(true);
    // No step is pushed for this call, as the flag turns it away before it asks for a dialog.
    EXPECT_EQ(export_backup().json, "false");
    EXPECT_EQ(rig.dialogs->save_requests().size(), 1u);
    EXPECT_TRUE(rig.service->dialog_open.load()) << "a call that did not set it leaves it";
    rig.service->dialog_open.store(false);

    // A cancelled call and a blocked one both answer false, so only the request count rising to 2
    // shows that this call got through.
    rig.dialogs->push(DialogStep::cancel());
    EXPECT_EQ(export_backup().json, "false");
    EXPECT_EQ(rig.dialogs->save_requests().size(), 2u) << "a new call shows the dialog";
}

TEST_F(ExportBackup, TheDocumentHoldsTheRowsAndTheSettingsWithoutTheOnlineGroupOrTheFolder) {
    const auto track = rig.library.add(zuno::testing::TrackSpec("Song", "Ann", "First"));
    rig.library.like("track", track, 5);
    rig.library.play(track, 100);
    auto settings = *rig.state->settings->snapshot();
    // Set so that the missing "path" checked below means the export left it out, not that there
    // was none to write.
    settings.library.path = rig.roots.folder("Library").string();
    rig.state->settings->replace(std::move(settings));

    const auto doc = exported_to(out / "with.json", true);
    EXPECT_EQ(doc["format"], "zuno-data");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["appVersion"], std::string(core::kVersion));
    EXPECT_GT(doc["createdAtMs"].get<std::int64_t>(), 0);
    ASSERT_EQ(doc["tracks"].size(), 1u);
    EXPECT_EQ(doc["tracks"][0]["title"], "Song");
    EXPECT_EQ(doc["likes"].size(), 1u);
    EXPECT_EQ(doc["history"].size(), 1u);
    // nlohmann::json iterates object keys in sorted order, so the expected list is alphabetical.
    // It names every group, so an online group would make the comparison fail.
    std::vector<std::string> groups;
    for (const auto& [name, value] : doc["settings"].items()) {
        groups.push_back(name);
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"advanced", "appearance", "audio", "general",
                                                "layout", "library", "lyrics", "playback"}));
    EXPECT_FALSE(doc["settings"]["library"].contains("path"));
    EXPECT_TRUE(doc["settings"]["library"].contains("autoBackupHistory"));
    EXPECT_TRUE(doc["themes"].empty()) << "an empty themes folder";

    // The switch empties only the history; the like stays in the document.
    const auto without = exported_to(out / "without.json", false);
    EXPECT_TRUE(without["history"].empty());
    EXPECT_EQ(without["likes"].size(), 1u);
    EXPECT_FALSE(rig.service->dialog_open.load());
}

TEST_F(ExportBackup, OnlyThemesThatDifferFromTheBuiltInOnesGoIn) {
    const auto& builtin = theme::builtin_theme_files();
    // Every built-in file is written with its own text, so one that failed to compare equal would
    // appear in the document.
    for (const auto& file : builtin) {
        put_theme(std::string(file.file_name), std::string(file.text));
    }
    EXPECT_TRUE(exported_to(out / "unchanged.json")["themes"].empty())
        << "unchanged built-in themes are left out";

    auto original = theme::parse_theme_text(builtin[0].text);
    ASSERT_TRUE(original);
    // Each row changes a different part of the theme: colours, layout or typography. A comparison
    // that overlooked one of them would leave that row's export without themes.
    struct Case {
        const char* why;
        void (*change)(domain::Theme&);
    };
    const Case cases[] = {
        {"one colour token", [](domain::Theme& t) { t.colors.ring = "#123456"; }},
        {"the sidebars' panels swapped",
         [](domain::Theme& t) { std::swap(t.layout.left_sidebar, t.layout.right_sidebar); }},
        {"a mono font set", [](domain::Theme& t) { t.typography.mono = "Iosevka"; }},
    };
    for (const auto& c : cases) {
        // Each row starts from a new clone, so changes do not add up and original stays the
        // reference.
        auto changed = theme::clone_theme(*original);
        c.change(changed);
        // Guards the row itself: swapping two equal sidebars, for example, would change nothing,
        // and the export would rightly leave the theme out.
        ASSERT_NE(changed, *original) << c.why;
        auto text = theme::theme_to_toml_text(changed);
        ASSERT_TRUE(text) << c.why;
        // Overwrites the same built-in file each time while the others keep their own text, so
        // exactly one theme is expected.
        put_theme(std::string(builtin[0].file_name), *text);
        const auto themes = exported_to(out / "changed.json")["themes"];
        ASSERT_EQ(themes.size(), 1u) << c.why;
        EXPECT_EQ(themes[0]["id"], original->id) << c.why;
    }
    auto own = theme::clone_theme(*original);
    own.id = "my-own";
    own.name = "Mine";
    // The last row's changed theme is put back to the built-in text first; otherwise it would be
    // exported too and the count would be 2.
    put_theme(std::string(builtin[0].file_name), std::string(builtin[0].text));
    put_theme("my-own.toml", *theme::theme_to_toml_text(own));
    const auto themes = exported_to(out / "own.json")["themes"];
    ASSERT_EQ(themes.size(), 1u) << "a theme of the user's own goes in";
    EXPECT_EQ(themes[0]["id"], "my-own");
}

TEST_F(ExportBackup, ProtectedAndAudioDestinationsAreRefusedAndNothingIsWritten) {
    const auto root = rig.roots.folder("Root");
    rig.roots.add_root_row(root);
    const auto library_folder = rig.roots.folder("Library");
    auto settings = *rig.state->settings->snapshot();
    // The library folder is known only from the settings and the root only from its database row,
    // so the two rows below test separate sources of protection.
    settings.library.path = library_folder.string();
    rig.state->settings->replace(std::move(settings));
    struct Row {
        const char* reason;
        stdfs::path target;
        std::string source;
    };
    const std::string inside = "the destination is inside the music library or Zuno's own folders";
    const std::vector<Row> rows{
        {"inside a root", root / "backup.json", inside},
        {"inside the library folder", library_folder / "backup.json", inside},
        {"inside the configuration folder", rig.folders().config / "backup.json", inside},
        {"an audio file name", out / "backup.flac",
         "audio files are never overwritten or created"}};
    std::size_t dialogs = 0;
    for (const auto& row : rows) {
        // The path is known only once the dialog has answered, so even a refused destination costs
        // one dialog.
        rig.dialogs->push(DialogStep::choose(row.target));
        const auto outcome = export_backup();
        ++dialogs;
        ASSERT_EQ(rig.code_of(outcome), "BACKUP_EXPORT_FAILED") << row.reason;
        EXPECT_EQ(outcome.value()["message"], "Could not write the backup") << row.reason;
        EXPECT_FALSE(stdfs::exists(row.target)) << row.reason;
        // save_requests grows over the whole loop, so after the third row, for example, it must
        // hold 3.
        EXPECT_EQ(rig.dialogs->save_requests().size(), dialogs)
            << row.reason << ": each call shows its dialog, the flag being free again";
        EXPECT_FALSE(rig.service->dialog_open.load()) << row.reason;
    }
}

TEST_F(ExportBackup, AnExistingFileIsReplacedWhole) {
    const auto target = out / "backup.json";
    // If any of these bytes survived behind the new document, the parse in exported_to would throw
    // on the trailing text.
    write_text_file(target, std::string(100'000, 'x'));
    const auto doc = exported_to(target);
    EXPECT_EQ(doc["format"], "zuno-data");
    for (const auto& entry : stdfs::directory_iterator(out)) {
        EXPECT_EQ(entry.path(), target) << "no temporary file is left";
    }
}

TEST_F(ExportBackup, FailuresAfterTheDialogAnswerAsErrorsAndFreeTheFlag) {
    rig.dialogs->push(DialogStep::no_local_path());
    const auto no_path = export_backup();
    EXPECT_EQ(rig.code_of(no_path), "DIALOG_PATH_ERROR");
    EXPECT_EQ(no_path.value()["message"], "Failed to process the selected file path");

    // Makes the database read fail after a valid path was chosen, so the error has to come before
    // any file is created.
    rig.roots.sql().exec("DROP TABLE labels");
    rig.dialogs->push(DialogStep::choose(out / "unread.json"));
    const auto unread = export_backup();
    EXPECT_EQ(rig.code_of(unread), "DB_BACKUP_READ_FAILED");
    EXPECT_EQ(unread.value()["message"], "database operation failed (DB_BACKUP_READ_FAILED)");
    EXPECT_FALSE(stdfs::exists(out / "unread.json"));

    // The labels table is recreated below, so the missing themes folder is the only cause of
    // failure left.
    stdfs::remove_all(rig.folders().themes);
    rig.roots.sql().exec(
        "CREATE TABLE labels (id INTEGER PRIMARY KEY, name TEXT, color TEXT, position INTEGER, "
        "created_at INTEGER)");
    rig.dialogs->push(DialogStep::choose(out / "no-themes.json"));
    EXPECT_EQ(rig.code_of(export_backup()), "THEME_READ_DIR_FAILED");
    EXPECT_FALSE(rig.service->dialog_open.load());
    // Three requests for three calls: a flag left set by an earlier failure would have kept a
    // later dialog from showing.
    EXPECT_EQ(rig.dialogs->save_requests().size(), 3u);
}

}  // namespace
}  // namespace zuno::core::backup
