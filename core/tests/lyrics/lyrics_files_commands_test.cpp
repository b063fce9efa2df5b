// lyrics_import and lyrics_export through the headless host, with the scripted dialogs, over a
// real library.db and real files in a temporary folder: what each dialog is asked, what is
// stored or written, the order of the checks, the refusals, and the one-dialog turn that both
// share with the playlist file commands and give back on every way out.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "lyrics/lyrics_library.hpp"
#include "zuno/core/commands/playlists/playlist_file_commands.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/lyrics/parse.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/sql_failures.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::lyrics {
namespace {

namespace stdfs = std::filesystem;
using dialogs::DialogStep;
using nlohmann::json;

// A scripted dialog service is put into the lyrics test host, and the import and export commands
// are run against it together with the playlist file commands. A test queues a DialogStep, invokes
// a command, then compares the answer with the recorded dialog requests, the rows of `lyrics` and
// the files under a temporary folder. The step has to be queued before the call that shows the
// dialog. For overlapping calls, `held` starts a command and leaves its dialog open, and `finish`
// supplies the answer and waits for the reply. Tests of failing or cancelled calls end with
// `turn_is_free`, which runs one more import to prove that the shared turn was released.
constexpr std::string_view kFaultMarker = "PARSER-FAULT";

// The LRC parser, except that it throws on a text holding the marker.
zuno::lyrics::Lyrics parser_with_a_fault(std::string_view text) {
    // The search covers the whole text and comes before any parsing, so a line that is valid LRC
    // still throws: "[00:01.00]PARSER-FAULT" would otherwise parse as an ordinary timed line.
    if (text.find(kFaultMarker) != std::string_view::npos) {
        throw std::runtime_error("parser fault");
    }
    return zuno::lyrics::parse_lrc(text);
}

// Binary mode keeps "\r\n" as two bytes on Windows, which the byte-for-byte comparisons depend on.
// A file that cannot be opened reads as an empty string, so a missing export shows up as a
// mismatch with the expected bytes and not as an error here.
std::string read_file(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const stdfs::path& path, std::string_view bytes) {
    // The `in` folder is not made by the constructor, and some targets lie in deeper folders such
    // as music/Album, so the parents are created on demand. Opening the stream afterwards
    // truncates an existing file.
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class LyricsFiles : public testing::LyricsLibrary {
  protected:
    LyricsFiles() {
        // The state is the one the host already manages, not a copy: the folders and settings
        // assigned below are what the commands see. The last test hands the same object to a
        // second host.
        state_ = host().app().states().find<ipc::AppState>();
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = work_.path() / "config";
        folders->local = work_.path() / "local";
        folders->logs = work_.path() / "state" / "logs";
        // The folders are made on disk as well as named in the state, since one export test aims
        // at a file inside the config folder.
        for (const auto& folder : {folders->config, folders->local, folders->logs}) {
            stdfs::create_directories(folder);
        }
        state_->folders = folders;
        // Dialog titles and refusal messages are compared as English text, so the language is set
        // here and not left to a default.
        domain::Settings settings;
        settings.general.language = "en";
        state_->settings = std::make_shared<SettingsService>(catalog().store, settings);
        // The cast makes the managed type the DialogService interface and not the scripted class.
        // The fixture keeps the concrete pointer, through which steps are queued and requests read
        // back.
        host().app().states().manage(std::shared_ptr<dialogs::DialogService>(dialogs_));
        ipc::LyricsFileCommandOptions options;
        options.parse = &parser_with_a_fault;
        // The hook looks at the flag on each write, not at registration, so a test can switch the
        // failure on and off after the commands are registered. The flag is atomic because the
        // hook may run on a thread of the blocking pool.
        options.before_write = [this] {
            if (throw_on_write_) {
                throw std::runtime_error("disk on fire");
            }
        };
        ipc::register_lyrics_file_commands(host().router(), host().runtime().blocking(),
                                           std::move(options));
        // Both command families are registered on one host so that they compete for the same
        // dialog turn.
        ipc::register_playlist_file_commands(host().router(), host().runtime().blocking());
        stdfs::create_directories(out_);
    }

    ipc::InvokeOutcome import_for(std::int64_t id) {
        return host().invoke("lyrics_import", json{{"trackId", id}}, {}, std::chrono::seconds(60));
    }
    // The default source goes out as an explicit JSON null, which the command takes as no source
    // given and answers with the best stored text.
    ipc::InvokeOutcome export_of(std::int64_t id, json source = nullptr) {
        return host().invoke("lyrics_export", json{{"trackId", id}, {"source", source}}, {},
                             std::chrono::seconds(60));
    }
    // Imports `bytes` from a file of that name for the track: the answer, or the refusal's code.
    std::string import_file(std::int64_t id, const std::string& name, std::string_view bytes) {
        const auto path = in_ / name;
        write_file(path, bytes);
        // The script must hold the step before the command asks for its dialog, and the invoke
        // below returns only with the outcome, so there is no later moment to queue it.
        dialogs_->push(DialogStep::choose(path));
        return answer_or_code(import_for(id));
    }
    static std::string answer_or_code(const ipc::InvokeOutcome& outcome) {
        EXPECT_TRUE(outcome.answered);
        // A resolved call gives its raw JSON text, such as "true" or "false", and a refused one
        // the `code` of its error, so a table can hold both as plain strings. A refusal object
        // without a code falls back to its whole text, which then appears in the failed
        // comparison.
        return outcome.resolved() ? outcome.json : outcome.value().value("code", outcome.json);
    }

    // A command whose dialog the script holds open until `finish`.
    struct Pending {
        // The members are shared pointers because the reply callback keeps its own copy of the
        // struct: both copies must reach the same flag and text, whichever of them lives longer.
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::string> json = std::make_shared<std::string>();
    };
    Pending held(const std::string& command, const json& args) {
        dialogs_->push(DialogStep::hold());
        Pending pending;
        // The router is called directly because the host's own invoke would wait for an answer
        // that cannot come while the dialog is open. The callback stores the text before it raises
        // the flag, so whoever sees `done` as true can read the complete text.
        host().router().invoke({command, args, {}, [pending](ipc::ReplyKind, std::string text) {
                                    *pending.json = std::move(text);
                                    *pending.done = true;
                                }});
        EXPECT_TRUE(zuno::testing::eventually(
            [&] {
                // Work queued for the main thread runs only when it is pumped, so each poll drains
                // the queue before looking for the held dialog. The test for exactly one also
                // means that a held dialog must be finished before the next is started.
                host().main_thread().run_pending();
                return dialogs_->held() == 1;
            },
            std::chrono::seconds(30)));
        return pending;
    }
    // Answers the held dialog, then pumps the main thread until the callback has stored the reply.
    // An empty answer (std::nullopt) acts as a cancel, and the import and export commands then
    // reply "false". The text is read only after `done` is seen.
    std::string finish(const Pending& pending, dialogs::DialogAnswer answer) {
        EXPECT_TRUE(dialogs_->answer_held(std::move(answer)));
        EXPECT_TRUE(host().main_thread().run_until([&] { return pending.done->load(); },
                                                   std::chrono::seconds(60)));
        return *pending.json;
    }
    // The counts cover the whole test and never go down, so a test that has already opened a
    // dialog compares the value before and after a step and not with zero.
    std::size_t dialogs_shown() const {
        return dialogs_->open_requests().size() + dialogs_->save_requests().size();
    }
    // The turn is free again: the next import shows its dialog (and is cancelled).
    bool turn_is_free() {
        // The answer alone proves nothing, because a command that finds the turn taken also
        // replies "false". Only the count tells them apart: a free turn adds exactly one open
        // request, a taken one adds none.
        const auto before = dialogs_->open_requests().size();
        dialogs_->push(DialogStep::cancel());
        const auto outcome = import_for(any_track_);
        return outcome.json == "false" && dialogs_->open_requests().size() == before + 1;
    }

    // Members are initialised in declaration order, so this folder must stay above the two paths
    // built from it. The constructor body runs after all of them and may use them freely.
    zuno::testing::TempFolder work_{"zuno-lyrics-files"};
    stdfs::path in_ = work_.path() / "in";
    stdfs::path out_ = work_.path() / "out";
    std::shared_ptr<ipc::AppState> state_;
    std::shared_ptr<dialogs::ScriptedDialogService> dialogs_ =
        std::make_shared<dialogs::ScriptedDialogService>();
    std::atomic<bool> throw_on_write_{false};
    // A track of its own for `turn_is_free`, so that the check still works when a test has deleted
    // or altered its own track.
    std::int64_t any_track_ = track("Any");
};

TEST_F(LyricsFiles, AnImportAsksForOneLyricsFileAndStoresItsTextAsTheUsers) {
    const auto id = track("Song");
    // The text has CRLF line ends, a tag and word marks, so any rewriting on the way into the
    // table would show in the stored row. The word marks are also what makes its stored kind
    // "word".
    const std::string text = "[ar:Band]\r\n[00:01.00]<00:01.00>Hel <00:01.50>lo\r\n";
    // The upper-case .LRC shows that the extension is matched without regard to case, and the
    // three bytes in front are the UTF-8 byte order mark.
    EXPECT_EQ(import_file(id, "Song.LRC", "\xEF\xBB\xBF" + text), "true");
    ASSERT_EQ(dialogs_->open_requests().size(), 1u);
    EXPECT_EQ(dialogs_->open_requests()[0],
              (dialogs::OpenDialogRequest{"Choose a lyrics file", {{"LRC", {"lrc", "txt"}}}}));
    EXPECT_EQ(stored(id, "user"), "word|" + text + "|0") << "as read, without the mark";
    EXPECT_EQ(answer("lyrics_get", json{{"trackId", id}})["source"], "user");

    // The correction is written straight into the table, since an import does not set one. The
    // next import changes the kind from "word" to "plain" and replaces the content, yet must leave
    // the 250 alone.
    sql().exec("UPDATE lyrics SET offset_ms = 250 WHERE track_id = " + std::to_string(id));
    EXPECT_EQ(import_file(id, "notes.txt", "just words\n"), "true");
    EXPECT_EQ(stored(id, "user"), "plain|just words\n|250")
        << "a second import replaces the text and keeps its correction";

    dialogs_->push(DialogStep::cancel());
    EXPECT_EQ(import_for(id).json, "false") << "a cancel answers false";
    EXPECT_EQ(stored(id, "user"), "plain|just words\n|250") << "and stores nothing";
}

TEST_F(LyricsFiles, ARefusedImportKeepsThePreviousText) {
    const auto id = track();
    store_row(id, "user", "plain", "old", 7);
    const auto before = all_rows();
    struct Row {
        std::string name;
        std::string bytes;
        std::string message;
        const char* reason;
    };
    // Each row fails at a different check. The big file has 1,048,577 bytes, one more than
    // 1,048,576, and is reported like a file that cannot be read. In the Latin text, byte E9 opens
    // a three-byte UTF-8 sequence that the line feed after it cannot continue. The last file is
    // valid LRC, but its tags leave no line to show.
    const std::vector<Row> rows = {
        {"notes.md", "x\n", "Not a lyrics file: not a .lrc or .txt file", "the extension"},
        {"big.txt", std::string(1'048'577, 'a'), "Not a lyrics file: could not read the file",
         "over the limit"},
        {"latin.txt", "Caf\xE9\n", "Not a lyrics file: the file is not UTF-8 text", "Windows-1252"},
        {"tags.lrc", "[ar:A]\n[ti:T]\n", "Not a lyrics file: the file holds no lyrics",
         "only tags"},
    };
    for (const auto& row : rows) {
        write_file(in_ / row.name, row.bytes);
        dialogs_->push(DialogStep::choose(in_ / row.name));
        const auto outcome = import_for(id);
        ASSERT_FALSE(outcome.resolved()) << row.reason;
        const auto refused = outcome.value();
        EXPECT_EQ(refused["code"], "LYRICS_FILE_INVALID") << row.reason;
        EXPECT_EQ(refused["severity"], "warning") << row.reason;
        EXPECT_EQ(refused["message"], row.message) << row.reason;
        EXPECT_FALSE(refused.contains("context")) << row.reason;
        EXPECT_EQ(all_rows(), before) << row.reason;
    }
    // A folder with a fitting extension passes the name check and fails at the read, so it gets
    // the read message and not the extension one.
    stdfs::create_directories(in_ / "folder.lrc");
    dialogs_->push(DialogStep::choose(in_ / "folder.lrc"));
    EXPECT_EQ(import_for(id).value()["message"], "Not a lyrics file: could not read the file");
    EXPECT_EQ(all_rows(), before);
    EXPECT_TRUE(turn_is_free());
}

TEST_F(LyricsFiles, TheImportChecksTheTrackBeforeAnyDialog) {
    EXPECT_EQ(refusal("lyrics_import", json{{"trackId", 0}})["message"],
              "Invalid argument: track id");
    const auto gone = track("gone");
    // Deleting the row gives an id that is well formed and was once valid, which separates the
    // lookup's refusal from the range check on 0 above.
    sql().exec("DELETE FROM tracks WHERE id = " + std::to_string(gone));
    const auto refused = refusal("lyrics_import", json{{"trackId", gone}});
    EXPECT_EQ(refused["code"], "TRACK_NOT_FOUND");
    EXPECT_EQ(refused["message"], "This track no longer exists");
    EXPECT_EQ(dialogs_shown(), 0u) << "no dialog for a track that is gone";
    EXPECT_TRUE(refused_by_decoding("lyrics_import", json{{"trackId", "1"}}));
}

TEST_F(LyricsFiles, EveryWayOutOfAnImportGivesTheTurnBack) {
    const auto id = track();
    store_row(id, "user", "plain", "old");
    const auto before = all_rows();
    struct Row {
        // The step is a function and not a value, so its preparation runs when the row's turn
        // comes: the fault row writes its file just before choosing it.
        std::function<DialogStep()> step;
        std::string answer;  // the answer, or the refusal's code
        const char* reason;
    };
    const std::vector<Row> rows = {
        {[] { return DialogStep::cancel(); }, "false", "a cancel"},
        {[] { return DialogStep::drop(); }, "false", "an answer dropped uncalled"},
        {[] { return DialogStep::no_local_path(); }, "DIALOG_PATH_ERROR", "no local path"},
        {[&] {
             write_file(in_ / "fault.lrc", "[00:01.00]PARSER-FAULT\n");
             return DialogStep::choose(in_ / "fault.lrc");
         },
         "LYRICS_FILE_INVALID", "a parser fault is the task's failure, not a crash"},
    };
    for (const auto& row : rows) {
        dialogs_->push(row.step());
        EXPECT_EQ(answer_or_code(import_for(id)), row.answer) << row.reason;
        EXPECT_EQ(all_rows(), before) << row.reason;
        // Checked inside the loop because a turn left taken by one row would make the next import
        // answer "false" without a dialog, and the blame would fall on the wrong row.
        EXPECT_TRUE(turn_is_free()) << row.reason;
    }
    // The table compares only codes, so two of its cases are run again for their message and
    // severity. The second one chooses the fault.lrc that the table's last row left on disk.
    dialogs_->push(DialogStep::no_local_path());
    auto refused = import_for(id).value();
    EXPECT_EQ(refused["message"], "Failed to process the selected file path");
    EXPECT_EQ(refused["severity"], "high");
    dialogs_->push(DialogStep::choose(in_ / "fault.lrc"));
    refused = import_for(id).value();
    EXPECT_EQ(refused["message"], "The lyrics import task failed");
    EXPECT_EQ(refused["severity"], "high");

    // The track already has a user row, so saving the import updates that row. UPDATE is therefore
    // the write that has to fail here.
    zuno::testing::fail_writes(sql(), "lyrics", "UPDATE");
    EXPECT_EQ(import_file(id, "new.lrc", "[00:01.00]new\n"), "DB_SAVE_TRACK_FAILED")
        << "a failed save";
    zuno::testing::stop_failing_writes(sql(), "lyrics", "UPDATE");
    EXPECT_EQ(all_rows(), before) << "the old text stays";
    EXPECT_TRUE(turn_is_free()) << "after a failed save";
}

TEST_F(LyricsFiles, AnExportWritesTheChosenStoredTextByteForByte) {
    // Each of the four characters / : * ? becomes one underscore in the suggested name, which
    // turns "a/b:c*?" into "a_b_c__".
    const auto id = track("a/b:c*?");
    // Two offsets are in play: +500 inside the text and 1200 in the row. Neither may move the time
    // tag, so the exported file still says [00:01.00].
    const std::string user = "[offset:+500]\r\n[00:01.00]mine\r\n";
    store_row(id, "user", "synced", user, 1'200);
    store_row(id, "sidecar", "word", "[00:02.00]<00:02.00>side\n");
    store_row(id, "embedded", "plain", "tagged words\n");
    struct Row {
        json source;
        std::string suggested;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {nullptr, "a_b_c__.lrc", user,
         "no source: the user text, its [offset:] kept and the stored correction not applied"},
        {"sidecar", "a_b_c__.lrc", "[00:02.00]<00:02.00>side\n", "the sidecar's word text"},
        {"embedded", "a_b_c__.txt", "tagged words\n", "a plain text suggests .txt"},
        {"online", "a_b_c__.lrc", user, "a source without a text: the best one"},
    };
    for (const auto& row : rows) {
        const auto target = out_ / row.suggested;
        // The old content is longer than most of the exported texts, so a write that did not
        // replace the whole file would leave a tail behind and fail the comparison.
        write_file(target, "an older, longer file that is replaced whole\n");
        dialogs_->push(DialogStep::choose(target));
        EXPECT_EQ(answer_or_code(export_of(id, row.source)), "true") << row.reason;
        ASSERT_FALSE(dialogs_->save_requests().empty());
        EXPECT_EQ(
            dialogs_->save_requests().back(),
            (dialogs::SaveDialogRequest{"Save lyrics", row.suggested, {{"LRC", {"lrc", "txt"}}}}))
            << row.reason;
        EXPECT_EQ(read_file(target), row.bytes) << row.reason;
    }
    dialogs_->push(DialogStep::cancel());
    EXPECT_EQ(export_of(id).json, "false") << "a cancel";
    // The four exports use two names, a_b_c__.lrc three times and a_b_c__.txt once, so two files
    // are expected. A leftover temporary file or one from the cancelled call would raise the
    // count.
    const auto files = std::distance(stdfs::directory_iterator(out_), stdfs::directory_iterator());
    EXPECT_EQ(files, 2) << "a cancel writes nothing; the writes left no temporary file";
}

TEST_F(LyricsFiles, AnExportChecksBeforeAnyDialog) {
    EXPECT_EQ(refusal("lyrics_export", json{{"trackId", -3}})["message"],
              "Invalid argument: track id");
    const auto bare = track("bare");
    auto refused = refusal("lyrics_export", json{{"trackId", bare}});
    EXPECT_EQ(refused["code"], "LYRICS_NOT_FOUND");
    EXPECT_EQ(refused["message"], "No lyrics to export");
    EXPECT_EQ(refused["severity"], "warning");
    // The track now has a text when it is deleted, so the refusal has to come from the missing
    // track and not from missing lyrics, which gave LYRICS_NOT_FOUND a moment ago.
    store_row(bare, "user", "plain", "x");
    sql().exec("DELETE FROM tracks WHERE id = " + std::to_string(bare));
    EXPECT_EQ(refusal("lyrics_export", json{{"trackId", bare}})["code"], "TRACK_NOT_FOUND");
    EXPECT_TRUE(refused_by_decoding("lyrics_export", json{{"trackId", 1}, {"source", "web"}}));
    // Checked once at the end, as no call in this test may have reached a dialog and no step was
    // queued for one.
    EXPECT_EQ(dialogs_shown(), 0u);
}

TEST_F(LyricsFiles, AnExportNeverWritesIntoTheLibraryOrOverAnAudioFile) {
    const auto root = work_.path() / "music";
    stdfs::create_directories(root);
    // The root is entered directly in the table, without a scan. The target lies one folder
    // deeper, so the refusal must cover everything below a root and not just its direct children.
    sql().exec("INSERT INTO library_roots (path, added_at) VALUES (" +
               zuno::testing::sql_quote(root.string()) + ", 2)");
    const auto id = track();
    store_row(id, "user", "synced", "[00:01.00]x\n");
    struct Row {
        stdfs::path target;
        const char* reason;
    };
    // The audio case uses the `out` folder, where other exports succeed, so only the file's name
    // can be the reason for its refusal.
    const std::vector<Row> rows = {
        {root / "Album" / "song.lrc", "inside a library root"},
        {out_ / "x.flac", "an audio file's name"},
        {state_->folders->config / "song.lrc", "inside the program's own folder"},
    };
    for (const auto& row : rows) {
        // The target exists with known bytes before the export, so the check below proves that a
        // refused export neither truncates nor replaces it.
        write_file(row.target, "old bytes\n");
        dialogs_->push(DialogStep::choose(row.target));
        const auto outcome = export_of(id);
        ASSERT_FALSE(outcome.resolved()) << row.reason;
        const auto refused = outcome.value();
        EXPECT_EQ(refused["code"], "LYRICS_EXPORT_FAILED") << row.reason;
        EXPECT_EQ(refused["message"], "Could not write the lyrics file") << row.reason;
        EXPECT_EQ(refused["severity"], "high") << row.reason;
        EXPECT_EQ(read_file(row.target), "old bytes\n") << row.reason;
    }
    // This target would be accepted, and the failure comes from the hook before the write. It is
    // reported as a failed task, with another message than a refused target, and no file appears.
    throw_on_write_ = true;
    dialogs_->push(DialogStep::choose(out_ / "fire.lrc"));
    const auto failed = export_of(id).value();
    throw_on_write_ = false;
    EXPECT_EQ(failed["message"], "The lyrics export task failed");
    EXPECT_FALSE(stdfs::exists(out_ / "fire.lrc"));
    EXPECT_TRUE(turn_is_free());
}

TEST_F(LyricsFiles, OneNativeDialogAtATimeAcrossTheFileCommands) {
    const auto id = track();
    store_row(id, "user", "plain", "words\n");
    sql().exec(
        "INSERT INTO playlists (name, position, created_at, updated_at) "
        "VALUES ('List', 1, 5, 6)");
    // Read straight after the insert, because another insert on this connection would change the
    // value.
    const auto playlist = sql().last_insert_rowid();
    struct Row {
        std::string holder;
        json holder_args;
        std::string other;
        json other_args;
        std::string refused_answer;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {"lyrics_import", json{{"trackId", id}}, "lyrics_export", json{{"trackId", id}}, "false",
         "an export while an import's dialog is open"},
        {"lyrics_export", json{{"trackId", id}}, "lyrics_import", json{{"trackId", id}}, "false",
         "an import while an export's dialog is open"},
        {"playlist_export", json{{"id", playlist}, {"relative", false}}, "lyrics_import",
         json{{"trackId", id}}, "false", "an import while a playlist dialog is open"},
        {"lyrics_import", json{{"trackId", id}}, "playlist_export",
         json{{"id", playlist}, {"relative", false}}, "false",
         "a playlist export while a lyrics dialog is open"},
    };
    for (const auto& row : rows) {
        const auto pending = held(row.holder, row.holder_args);
        // Taken after the holder's dialog has opened, so it already counts that one, and a dialog
        // opened by the second command would raise it.
        const auto shown = dialogs_shown();
        // No step is queued for this call, since it must answer without asking for a dialog. It
        // resolves with "false", the same answer as a cancel, and is not an error.
        const auto second = host().invoke(row.other, row.other_args);
        ASSERT_TRUE(second.resolved()) << row.reason << ": " << second.json;
        EXPECT_EQ(second.json, row.refused_answer) << row.reason;
        EXPECT_EQ(dialogs_shown(), shown) << row.reason << ": nothing shown";
        EXPECT_EQ(finish(pending, std::nullopt), "false") << row.reason;
        EXPECT_TRUE(turn_is_free()) << row.reason;
    }
}

TEST_F(LyricsFiles, TheExportHoldsTheTurnWhileItWrites) {
    const auto id = track();
    store_row(id, "user", "plain", "words\n");
    std::atomic<bool> was_taken{false};
    throw_on_write_ = false;
    // A fresh host of its own, with a write hook that looks at the turn.
    ipc::HeadlessHost fresh;
    // Sharing the state lets the new host reach the same tracks, lyrics and folders, while its
    // dialogs and its turn are its own.
    fresh.app().states().manage(state_);
    auto scripted = std::make_shared<dialogs::ScriptedDialogService>();
    fresh.app().states().manage(std::shared_ptr<dialogs::DialogService>(scripted));
    // The flag is fetched before the commands are registered and used, so the test and the command
    // look at the same object in this host.
    auto flag = fresh.app().states().find_or_create<dialogs::NativeDialogFlag>();
    ipc::LyricsFileCommandOptions options;
    // The hook runs between the choice of the file and the write, the only point where the test
    // can see the turn during an export. It notes the state in an atomic, as it may run on another
    // thread.
    options.before_write = [&] { was_taken = flag->open.load(); };
    ipc::register_lyrics_file_commands(fresh.router(), fresh.runtime().blocking(),
                                       std::move(options));
    scripted->push(DialogStep::choose(out_ / "w.txt"));
    EXPECT_EQ(fresh.invoke("lyrics_export", json{{"trackId", id}}).json, "true");
    EXPECT_TRUE(was_taken) << "the turn is still held while the file is written";
    EXPECT_FALSE(flag->open.load()) << "and given back once answered";
}

}  // namespace
}  // namespace zuno::core::lyrics
