// export_diagnostics through the headless host with the scripted save dialog: the dialog's texts
// in both languages, cancel, refused destinations, replacing a text file, the creation time in
// UTC and the failures of the path and of the job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "diagnostics/diagnostics_export_rig.hpp"
#include "zuno/core/diagnostics/write_diagnostics_file.hpp"
#include "zuno/core/version.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::diagnostics {
namespace {

using testing::DiagnosticsExportRig;
using testing::DiagnosticsExportRigOptions;
using zuno::testing::read_file;
using zuno::testing::write_file;

// Runs the export command through a headless rig and compares what must agree: the JSON reply or
// error code, the requests the scripted dialog recorded, and the file on disk. Steps pushed onto
// the scripted dialog are used up by later calls, so a step has to be queued before the call that
// opens the dialog. Cancels and refusals are checked by the missing file as well as by the reply.
// in_language changes only the language in the rig's options, which go in at construction, so the
// command sees it from the start.
DiagnosticsExportRigOptions in_language(std::string language) {
    DiagnosticsExportRigOptions options;
    options.settings.general.language = std::move(language);
    return options;
}

TEST(ExportDiagnostics, TheDialogAndTheNoticeFollowTheLanguage) {
    struct Row {
        const char* language;
        dialogs::SaveDialogRequest request;
        const char* notice;
    };
    // Built from the running version, so the expected name follows a version change without an
    // edit here.
    const std::string name = diagnostics_file_name(core::kVersion);
    // The last row differs from the first only in letter case and gets the English texts, so the
    // language is matched exactly; the Language line of the file must still show the spelling as
    // stored.
    const std::vector<Row> rows{
        {"pt-BR",
         {"Salvar o arquivo de diagnóstico", name, {{"Arquivo de texto", {"txt"}}}},
         "Leia este arquivo antes de enviá-lo."},
        {"en",
         {"Save the diagnostics file", name, {{"Text file", {"txt"}}}},
         "Read this file before"},
        {"pt-br",
         {"Save the diagnostics file", name, {{"Text file", {"txt"}}}},
         "Read this file before"},
    };
    for (const auto& row : rows) {
        // A new rig for each row keeps the request list down to this row's single dialog.
        DiagnosticsExportRig rig(in_language(row.language));
        const auto target = rig.temp.path() / "out.txt";
        const auto outcome = rig.export_to(target);
        ASSERT_TRUE(outcome.resolved()) << row.language << ": " << outcome.json;
        EXPECT_EQ(outcome.json, "true");
        ASSERT_EQ(rig.dialogs->save_requests().size(), 1u);
        EXPECT_EQ(rig.dialogs->save_requests()[0], row.request) << row.language;
        const auto text = read_file(target);
        // Joining the header and the notice in one prefix also proves that the notice is the
        // second line, with nothing between them.
        EXPECT_TRUE(text.starts_with(std::string("Zuno diagnostics\n") + row.notice)) << text;
        // The line breaks on both sides make this match a whole line, so a longer value that
        // merely begins with the language would fail.
        EXPECT_NE(text.find("\nLanguage: " + std::string(row.language) + "\n"), std::string::npos);
    }
}

TEST(ExportDiagnostics, TheProposedNameKeepsOnlyTheVersionsSafeCharacters) {
    EXPECT_EQ(diagnostics_file_name("0.1.6"), "zuno-diagnostics-0.1.6.txt");
    // Unsafe characters are dropped, not replaced: "build 7/é" loses its space, slash and accented
    // letter and becomes "build7", while dots, hyphens and the plus sign stay.
    EXPECT_EQ(diagnostics_file_name("1.2.0-rc.1+build 7/é"),
              "zuno-diagnostics-1.2.0-rc.1+build7.txt");
}

TEST(ExportDiagnostics, CancelWritesNothing) {
    DiagnosticsExportRig rig;
    // A cancel is an ordinary outcome: the command resolves with false and reports no error.
    rig.dialogs->push(dialogs::DialogStep::cancel());
    const auto outcome = rig.call();
    ASSERT_TRUE(outcome.resolved());
    EXPECT_EQ(outcome.json, "false");
    // A dropped dialog never runs its answer callback, yet the command must still reply, with the
    // same false as a cancel.
    rig.dialogs->push(dialogs::DialogStep::drop());
    EXPECT_EQ(rig.call().json, "false") << "an answer that never comes";
    // The folder has to exist for this check, because is_empty throws on a missing path.
    EXPECT_TRUE(std::filesystem::is_empty(rig.temp.path() / "owner" / ".local" / "state" / "zuno" /
                                          "logs"));
}

TEST(ExportDiagnostics, RefusedDestinationsWriteNothing) {
    DiagnosticsExportRig rig;
    const auto library = rig.temp.path() / "music";
    rig.add_root(1, library);
    // The first three rows use a .txt name, so only the folder can be the reason for the refusal;
    // the last lies outside those folders, which leaves its .mp3 extension as the reason.
    const std::vector<std::pair<const char*, std::filesystem::path>> rows{
        {"inside a library root", library / "diagnostics.txt"},
        {"inside the logs folder", rig.folders().logs / "diagnostics.txt"},
        {"inside the configuration folder", rig.folders().config / "diagnostics.txt"},
        {"an audio file name", rig.temp.path() / "diagnostics.mp3"},
    };
    for (const auto& [reason, target] : rows) {
        const auto outcome = rig.export_to(target);
        EXPECT_EQ(rig.code_of(outcome), "FS_EXPORT_REFUSED") << reason << ": " << outcome.json;
        // A refused destination is a warning, unlike the path and job failures tested below, which
        // are high.
        EXPECT_EQ(outcome.value().value("severity", ""), "warning") << reason;
        EXPECT_FALSE(std::filesystem::exists(target)) << reason;
    }
}

TEST(ExportDiagnostics, TheLibraryPathSettingIsProtectedToo) {
    // No root is added to this rig, so a refusal can come only from the path in the settings.
    DiagnosticsExportRig rig;
    const auto chosen = rig.temp.path() / "settings-library";
    std::filesystem::create_directories(chosen);
    // Dereferencing the snapshot copies it; the copy is edited and then swapped in whole, so the
    // published snapshot is not changed in place.
    auto settings = *rig.state->settings->snapshot();
    settings.library.path = chosen.string();
    rig.state->settings->replace(std::move(settings));
    const auto outcome = rig.export_to(chosen / "d.txt");
    EXPECT_EQ(rig.code_of(outcome), "FS_EXPORT_REFUSED") << outcome.json;
    EXPECT_FALSE(std::filesystem::exists(chosen / "d.txt"));
}

TEST(ExportDiagnostics, AnExistingTextFileIsReplacedWhole) {
    DiagnosticsExportRig rig;
    const auto target = rig.temp.path() / "old.txt";
    // Long on purpose: a write that did not truncate the old file would leave a tail of this
    // letter behind the new text.
    write_file(target, std::string(100'000, 'o'));
    ASSERT_TRUE(rig.export_to(target).resolved());
    const auto text = read_file(target);
    EXPECT_TRUE(text.starts_with("Zuno diagnostics\n"));
    // Searches for 51 in a row, since single ones occur in ordinary text such as the header.
    EXPECT_EQ(text.find('o' + std::string(50, 'o')), std::string::npos)
        << "nothing of the old file";
}

TEST(ExportDiagnostics, TheCreationTimeIsUtcWhateverTheZoneAndNoEngineIsNoAudio) {
    DiagnosticsExportRig rig;
    const char* before = std::getenv("TZ");
    // Copied into a string before setenv runs, because the pointer from getenv may no longer be
    // valid after the environment changes.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    // Tokyo is nine hours ahead of UTC, so a local time would read 17:15:42 where 08:15:42 is
    // expected. tzset makes the C library take up the new zone.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    const auto target = rig.temp.path() / "d.txt";
    const auto outcome = rig.export_to(target);
    // The zone is put back before the first ASSERT, which would return from the test and leave
    // Tokyo set for the tests after it. A variable that was unset is removed again, not set to an
    // empty text.
    if (saved) {
        setenv("TZ", saved->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    const auto text = read_file(target);
    EXPECT_NE(text.find("\nCreated: 2025-01-31T08:15:42Z\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nAudio output: no\n"), std::string::npos);
    EXPECT_NE(text.find("\nVersion: " + std::string(core::kVersion) + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nInstalled from: other\n"), std::string::npos);
    EXPECT_NE(text.find("\nRuntime: WebKitGTK 2.50.1\n"), std::string::npos);
}

TEST(ExportDiagnostics, AnEntryWithoutAPathAndAJobThatDies) {
    DiagnosticsExportRig rig;
    // The user did choose something here, so the reply is an error and not the false of a cancel.
    rig.dialogs->push(dialogs::DialogStep::no_local_path());
    const auto no_path = rig.call();
    EXPECT_EQ(rig.code_of(no_path), "DIALOG_PATH_ERROR");
    EXPECT_EQ(no_path.value().value("message", ""), "Failed to process the selected file path");
    EXPECT_EQ(no_path.value().value("severity", ""), "high");

    // Set only now, so that the first half fails on the path alone and this half on the job alone.
    rig.fail_task = true;
    const auto target = rig.temp.path() / "d.txt";
    const auto died = rig.export_to(target);
    EXPECT_EQ(rig.code_of(died), "DIAGNOSTICS_EXPORT_FAILED");
    EXPECT_EQ(died.value().value("message", ""), "The diagnostics export task failed");
    EXPECT_EQ(died.value().value("severity", ""), "high");
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(ExportDiagnostics, TheSettingsSnapshotIsTakenBeforeTheDialog) {
    DiagnosticsExportRig rig;
    rig.dialogs->push(dialogs::DialogStep::hold());
    // Shared with the reply callback, so a reply that arrives after a failed ASSERT has ended the
    // test still writes to a live flag.
    auto done = std::make_shared<std::atomic<bool>>(false);
    rig.host.router().invoke(
        {"export_diagnostics", nlohmann::json::object(), {}, [done](ipc::ReplyKind, std::string) {
             done->store(true);
         }});
    // The hold happens on another thread, which posts nothing: poll it while the main
    // thread's tasks run.
    ASSERT_TRUE(zuno::testing::eventually(
        [&] {
            rig.host.main_thread().run_pending();
            return rig.dialogs->held() == 1;
        },
        std::chrono::seconds(10)));
    // The language changes while the dialog is open, between the start of the command and the
    // writing of the file.
    auto changed = *rig.state->settings->snapshot();
    changed.general.language = "pt-BR";
    rig.state->settings->replace(std::move(changed));
    const auto target = rig.temp.path() / "d.txt";
    ASSERT_TRUE(
        rig.dialogs->answer_held(dialogs::DialogEntry{target, "file://" + target.string()}));
    // The main thread's tasks have to keep running here, or a reply that depends on them would not
    // arrive.
    ASSERT_TRUE(
        rig.host.main_thread().run_until([&] { return done->load(); }, std::chrono::seconds(30)));
    const auto text = read_file(target);
    EXPECT_NE(text.find("\nLanguage: en\n"), std::string::npos) << "the language of the start";
    EXPECT_TRUE(text.starts_with("Zuno diagnostics\nRead this file")) << text.substr(0, 80);
}

}  // namespace
}  // namespace zuno::core::diagnostics
