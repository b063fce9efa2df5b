// get_ledger_info and export_ledger through the headless host with the scripted save dialog, a
// real library.db, real snapshot files and real export destinations.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "library/folder_ledger_rig.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::ledger {
namespace {

namespace stdfs = std::filesystem;
using dialogs::DialogStep;
using library::testing::FolderLedgerRig;
using library::testing::FolderLedgerRigOptions;
using library::testing::holds_within;
using nlohmann::json;

// The key and status go into the SQL text as they are, so callers pass plain words without quotes.
// The path follows from the key: p1 gives /m/p1.flac, which the export tests search for.
void add_ledger_row(FolderLedgerRig& rig, const std::string& key, const std::string& status) {
    rig.roots.sql().exec(
        "INSERT INTO library_ledger (file_key, last_path, title, first_seen_at, last_seen_at, "
        "status) VALUES ('" +
        key + "', '/m/" + key + ".flac', 'Song " + key + "', 1, 2, '" + status + "')");
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the caller goes on. An existing file is truncated first.
void write_file(const stdfs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, not an error, so a check that some text is
// absent proves something only beside a check that other text is there.
std::string read_file(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---------------------------------------------------------------- get_ledger_info

TEST(GetLedgerInfo, CountsByStatusAndTheNewestSnapshotsDay) {
    struct Row {
        const char* reason;
        int present, missing, forgotten;
        std::vector<std::string> snapshot_files;
        json expected;
    };
    // In the second row total is 3 + 2 + 4 = 9 and missing is 2 + 4 = 6. Two of its four files
    // count: notes.txt has another kind of name, and ledger-2024-5-2.csv lacks the zero padding;
    // were it accepted, the count would be 3 and the newest day 2 May.
    const std::vector<Row> rows{
        {"an empty ledger and no snapshot",
         0,
         0,
         0,
         {},
         json{{"total", 0},
              {"present", 0},
              {"missing", 0},
              {"snapshotCount", 0},
              {"lastSnapshotAtMs", nullptr}}},
        {"missing counts forgotten rows too; the newest day at 00:00 UTC",
         3,
         2,
         4,
         {"ledger-2024-04-29.csv", "ledger-2024-05-01.csv", "notes.txt", "ledger-2024-5-2.csv"},
         json{{"total", 9},
              {"present", 3},
              {"missing", 6},
              {"snapshotCount", 2},
              {"lastSnapshotAtMs", 1714521600000}}},
    };
    for (const auto& row : rows) {
        FolderLedgerRig rig;
        // The counter runs on across the three statuses so that no key repeats: for 3, 2 and 4
        // rows, k0 to k2 are present, k3 and k4 missing, k5 to k8 forgotten.
        int n = 0;
        for (const auto& [count, status] :
             std::vector<std::pair<int, std::string>>{{row.present, "present"},
                                                      {row.missing, "missing"},
                                                      {row.forgotten, "forgotten"}}) {
            for (int i = 0; i < count; ++i) {
                add_ledger_row(rig, "k" + std::to_string(n++), status);
            }
        }
        for (const auto& name : row.snapshot_files) {
            // The content is no CSV and the files are written now, so the expected count and day
            // can only come from the names.
            write_file(rig.folders().backups / name, "x");
        }
        const auto outcome = rig.call("get_ledger_info");
        ASSERT_TRUE(outcome.resolved()) << row.reason << ": " << outcome.json;
        EXPECT_EQ(outcome.value(), row.expected) << row.reason;
    }
}

TEST(GetLedgerInfo, AFailingCountIsALedgerReadFailure) {
    FolderLedgerRig rig;
    add_ledger_row(rig, "a", "present");
    // Installed after the row is in, so that the command's own read meets the failure and the
    // set-up does not.
    zuno::testing::fail_reads(rig.roots.sql(), "library_ledger", "status");
    const auto outcome = rig.call("get_ledger_info");
    ASSERT_EQ(rig.code_of(outcome), "DB_LEDGER_READ_FAILED") << outcome.json;
    EXPECT_EQ(outcome.value()["message"], "database operation failed (DB_LEDGER_READ_FAILED)");
}

// ---------------------------------------------------------------- export_ledger

class ExportLedger : public ::testing::Test {
  protected:
    ExportLedger() {
        add_ledger_row(rig, "p1", "present");
        add_ledger_row(rig, "m1", "missing");
        add_ledger_row(rig, "f1", "forgotten");
        // Beside the rig's folders, outside every protected one.
        out = rig.roots.disk().parent_path() / "out";
        stdfs::create_directories(out);
    }
    ipc::InvokeOutcome export_as(const std::string& format, const std::string& filter) {
        return rig.call("export_ledger", json{{"format", format}, {"filter", filter}});
    }
    FolderLedgerRig rig;
    stdfs::path out;
};

TEST_F(ExportLedger, AnM3u8ExportHoldsOnlyPresentFilesWhateverTheFilter) {
    const auto target = out / "list.m3u8";
    rig.dialogs->push(DialogStep::choose(target));
    // The filter asks for missing rows, the opposite of what the export must hold: if it were
    // obeyed, m1 would be in the file and p1 would not.
    const auto outcome = export_as("m3u8", "missing");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.json, "true");
    const auto text = read_file(target);
    EXPECT_NE(text.find("/m/p1.flac"), std::string::npos) << text;
    EXPECT_EQ(text.find("/m/m1.flac"), std::string::npos) << text;
    EXPECT_EQ(text.find("/m/f1.flac"), std::string::npos) << text;
}

TEST_F(ExportLedger, ArgumentsOutsideTheListsAreRefusedBeforeAnyDialog) {
    // An unknown format, an absent filter and an unknown filter. No dialog step is pushed for
    // them, and the empty request list after the loop shows that none got as far as the dialog.
    const std::vector<json> calls{json{{"format", "pdf"}, {"filter", "all"}},
                                  json{{"format", "csv"}},
                                  json{{"format", "csv"}, {"filter", "some"}}};
    for (const auto& args : calls) {
        const auto outcome = rig.call("export_ledger", args);
        EXPECT_FALSE(outcome.resolved()) << args.dump();
    }
    EXPECT_TRUE(rig.dialogs->save_requests().empty());
}

TEST_F(ExportLedger, TheSaveDialogIsAskedForTheTitleNameAndOneFilter) {
    struct Row {
        std::string format;
        std::string name;
        std::string filter;
    };
    // 23:30 UTC on 6 March is already 7 March in Tokyo.
    rig.stand_at(std::chrono::sys_days{std::chrono::year{2025} / 3 / 6} + std::chrono::hours(23) +
                     std::chrono::minutes(30),
                 "Asia/Tokyo");
    // In Tokyo, nine hours ahead, 23:30 becomes 08:30 of the next day, so the suggested names
    // carry the 7th. The format is also the file extension and, in capitals, the label of the
    // dialog's filter.
    const std::vector<Row> rows{{"csv", "zuno-library-2025-03-07.csv", "CSV"},
                                {"json", "zuno-library-2025-03-07.json", "JSON"},
                                {"m3u8", "zuno-library-2025-03-07.m3u8", "M3U8"},
                                {"txt", "zuno-library-2025-03-07.txt", "TXT"}};
    for (const auto& row : rows) {
        rig.dialogs->push(DialogStep::cancel());
        const auto outcome = export_as(row.format, "all");
        ASSERT_TRUE(outcome.resolved()) << row.format;
        EXPECT_EQ(outcome.json, "false") << "a cancel answers false";
    }
    // A claim kept after a cancel would also make the next call answer false, so the loop above
    // cannot tell the two apart; four recorded requests can.
    const auto requests = rig.dialogs->save_requests();
    ASSERT_EQ(requests.size(), rows.size()) << "a cancel releases the claim";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(requests[i], (dialogs::SaveDialogRequest{"Export library ledger",
                                                           rows[i].name,
                                                           {{rows[i].filter, {rows[i].format}}}}));
    }
}

TEST(ExportLedgerTitle, TheTitleFollowsTheLanguage) {
    // The fixture's rig does not serve here because the language is given when the rig is built.
    FolderLedgerRig rig(FolderLedgerRigOptions{"pt-BR", {}, {}});
    rig.dialogs->push(DialogStep::cancel());
    ASSERT_TRUE(rig.call("export_ledger", json{{"format", "csv"}, {"filter", "all"}}).resolved());
    ASSERT_EQ(rig.dialogs->save_requests().size(), 1u);
    EXPECT_EQ(rig.dialogs->save_requests()[0].title, "Exportar registro da biblioteca");
}

TEST_F(ExportLedger, ASecondCallWhileTheDialogIsOpenAnswersFalseWithoutADialog) {
    rig.dialogs->push(DialogStep::hold());
    // The flag and the text are held by shared pointers because the callback may run after this
    // function has left early on a failed assertion.
    auto first = std::make_shared<std::atomic<bool>>(false);
    auto first_json = std::make_shared<std::string>();
    // Invoked on the router directly, since rig.call would wait for an outcome that the held
    // dialog keeps back. The callback stores the text before it sets the flag, so whoever sees the
    // flag true can read the whole text.
    rig.host.router().invoke({"export_ledger",
                              json{{"format", "csv"}, {"filter", "all"}},
                              {},
                              [first, first_json](ipc::ReplyKind, std::string text) {
                                  *first_json = std::move(text);
                                  *first = true;
                              }});
    // Without this wait the second call could come first and take the held dialog step for itself.
    ASSERT_TRUE(holds_within([&] { return rig.dialogs->held() == 1; }));
    // No step is pushed for this call. Its false could also mean a cancel, so the request count
    // below is what proves that no dialog was shown.
    const auto second = export_as("json", "all");
    ASSERT_TRUE(second.resolved());
    EXPECT_EQ(second.json, "false");
    EXPECT_EQ(rig.dialogs->save_requests().size(), 1u) << "no second dialog";

    const auto target = out / "ledger.csv";
    ASSERT_TRUE(
        rig.dialogs->answer_held(dialogs::DialogEntry{target, "file://" + target.string()}));
    ASSERT_TRUE(
        rig.host.main_thread().run_until([&] { return first->load(); }, std::chrono::seconds(30)));
    EXPECT_EQ(*first_json, "true");
    EXPECT_TRUE(stdfs::exists(target));

    rig.dialogs->push(DialogStep::cancel());
    EXPECT_EQ(export_as("csv", "all").json, "false");
    EXPECT_EQ(rig.dialogs->save_requests().size(), 2u) << "the third call shows the dialog";
}

TEST_F(ExportLedger, ProtectedDestinationsAreRefusedAndNothingIsCreated) {
    const auto root = rig.roots.folder("Root");
    rig.roots.add_root_row(root);
    const auto library_folder = rig.roots.folder("Library");
    // The settings are copied, changed and put back as a whole. The library folder gets no root
    // row, so it is this setting that marks it as protected.
    auto settings = *rig.state->settings->snapshot();
    settings.library.path = library_folder.string();
    rig.state->settings->replace(std::move(settings));
    struct Row {
        const char* reason;
        stdfs::path target;
    };
    const std::vector<Row> rows{
        {"inside a root", root / "ledger.csv"},
        {"inside the library folder", library_folder / "ledger.csv"},
        {"inside the configuration folder", rig.folders().config / "ledger.csv"},
        {"inside the logs folder", rig.folders().logs / "ledger.csv"}};
    for (const auto& row : rows) {
        rig.dialogs->push(DialogStep::choose(row.target));
        const auto outcome = export_as("csv", "all");
        ASSERT_EQ(rig.code_of(outcome), "LEDGER_EXPORT_FAILED") << row.reason;
        EXPECT_EQ(outcome.value()["message"], "Could not write the ledger export") << row.reason;
        EXPECT_FALSE(stdfs::exists(row.target)) << row.reason;
    }
}

TEST_F(ExportLedger, AnAgreedReplaceReplacesTheFileWhole) {
    const auto target = out / "ledger.json";
    write_file(target, "old content");
    rig.dialogs->push(DialogStep::choose(target));
    const auto outcome = export_as("json", "present");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // json::parse throws on text after the document, so leftovers of the old content would fail
    // the test here.
    const auto written = json::parse(read_file(target));
    EXPECT_NE(written.dump().find("p1"), std::string::npos) << written.dump();
    EXPECT_EQ(written.dump().find("m1"), std::string::npos) << written.dump();
    for (const auto& entry : stdfs::directory_iterator(out)) {
        EXPECT_EQ(entry.path(), target) << "no temporary file is left";
    }
}

TEST_F(ExportLedger, AnAnswerWithoutALocalPathIsADialogPathError) {
    rig.dialogs->push(DialogStep::no_local_path());
    const auto outcome = export_as("csv", "all");
    ASSERT_EQ(rig.code_of(outcome), "DIALOG_PATH_ERROR");
    EXPECT_EQ(outcome.value()["message"], "Failed to process the selected file path");
    // The false from this call could also come from a claim still held; the second dialog request
    // tells the two apart.
    rig.dialogs->push(DialogStep::cancel());
    EXPECT_EQ(export_as("csv", "all").json, "false") << "the failure released the claim";
    EXPECT_EQ(rig.dialogs->save_requests().size(), 2u);
}

}  // namespace
}  // namespace zuno::core::ledger
