// playlist_import_open, playlist_import_confirm and playlist_import_discard through the headless
// host over a scanned library: untidy real-world files previewed and confirmed, the refusals
// that must lose nothing, the tokens and the waiting slot, and the texts of the preview.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

#include "playlists/playlist_import_rig.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::playlists {
namespace {

using dialogs::DialogStep;
using nlohmann::json;

// What a preview has to report. Every count starts at zero, so a row names just the ones it
// expects, and a count it leaves out is still checked to be zero.
struct PreviewCounts {
    std::uint32_t total = 0, by_path = 0, by_key = 0, by_tail = 0, by_tags = 0, unmatched_total = 0,
                  skipped = 0, truncated = 0;
    bool legacy = false;
};
// One unmatched line as "line|text|reason".
using UnmatchedText = std::string;
// The number counts from 1 over all lines of the file, and it is that of the path line, not of the
// #EXTINF line above it.
UnmatchedText unmatched_line(std::uint32_t number, const std::string& text,
                             const std::string& reason) {
    return fmt::format("{}|{}|{}", number, text, reason);
}

// The last line gets its newline too, so entry i of the vector is line i + 1 of the file.
std::string m3u_lines(const std::vector<std::string>& all) {
    std::string out;
    for (const auto& line : all) {
        out += line + "\n";
    }
    return out;
}

// The file URL of a path, with "Café" written in percent escapes.
std::string percent_file_url(std::string path) {
    const auto at = path.find("Café");
    path.replace(at, std::string("Café").size(), "Caf%C3%A9");
    return "file://" + path;
}

void expect_preview_counts(const json& preview, const PreviewCounts& want,
                           const std::string& reason) {
    EXPECT_EQ(preview["total"], want.total) << reason;
    EXPECT_EQ(preview["byPath"], want.by_path) << reason;
    EXPECT_EQ(preview["byKey"], want.by_key) << reason;
    EXPECT_EQ(preview["byTail"], want.by_tail) << reason;
    EXPECT_EQ(preview["byTags"], want.by_tags) << reason;
    EXPECT_EQ(preview["unmatchedTotal"], want.unmatched_total) << reason;
    EXPECT_EQ(preview["skippedLines"], want.skipped) << reason;
    EXPECT_EQ(preview["truncated"], want.truncated) << reason;
    EXPECT_EQ(preview["legacyEncoding"], want.legacy) << reason;
    // Skipped lines and truncated entries stay outside the total. The file with one overlong line
    // and one good path has a total of 1 and, apart from it, 1 skipped line.
    EXPECT_EQ(preview["total"].get<std::uint64_t>(),
              preview["byPath"].get<std::uint64_t>() + preview["byKey"].get<std::uint64_t>() +
                  preview["byTail"].get<std::uint64_t>() + preview["byTags"].get<std::uint64_t>() +
                  preview["unmatchedTotal"].get<std::uint64_t>())
        << reason << ": the total is the sum of the five counts";
}

// Gives the lines in the order of the preview. That list stops at 200 entries, so its size can be
// smaller than unmatchedTotal.
std::vector<UnmatchedText> unmatched_lines_of(const json& preview) {
    std::vector<UnmatchedText> out;
    for (const auto& listed : preview["unmatched"]) {
        out.push_back(unmatched_line(listed["line"], listed["text"], listed["reason"]));
    }
    return out;
}

using PlaylistImport = PlaylistImportTest;

TEST_F(PlaylistImport, RealWorldFilesArePreviewedAndConfirmedInFileOrder) {
    const auto a = at("Artist/Album/01 Song.flac");
    const auto b = at("Artist/Album/02 Other.mp3");
    const auto cafe = at("Café/01.flac");
    std::string many;
    // One entry more than the 100,000 an import takes: 100,000 are matched by path and exactly one
    // is counted as truncated. Repeating the same path is enough, since duplicates are kept.
    for (std::size_t i = 0; i < 100'001; ++i) {
        many += a + "\n";
    }
    struct Row {
        std::string reason;
        // A bare name goes into the lists folder. An absolute path is used as it is, which the
        // relative entry needs: its playlist lies in Artist/Playlists, so ..\Album\01 Song.flac
        // leads to Artist/Album/01 Song.flac.
        stdfs::path file;
        std::string bytes;
        PreviewCounts counts;
        std::vector<UnmatchedText> unmatched;
        // No value skips the confirm, while an empty vector confirms and expects a playlist
        // without tracks. That is why such rows spell out the vector type: a bare {} would mean no
        // value.
        std::optional<std::vector<std::string>> confirmed;  // none: not confirmed
    };
    // Each row is built so that the earlier ways of matching fail. In the legacy file the lone
    // bytes DF and E9 are not valid UTF-8, so it is read as Windows-1252; its path ends in nothing
    // the library holds, and "Weiß - Café Noir" is left to match by artist and title. Link.flac
    // was made after the scan, so no track has its path, and the key of the file behind it finds
    // 01 Song.flac.
    const std::vector<Row> rows{
        {"CRLF endings after a byte-order mark",
         "crlf.m3u8",
         "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:1,Band - Song One\r\n" + a + "\r\n" + b + "\r\n",
         {.total = 2, .by_path = 2},
         {},
         {{a, b}}},
        {"Windows-1252 titles with \xC3\xA9 and \xC3\x9F match the tags",
         "legacy.m3u",
         "#EXTM3U\n#EXTINF:-1,Wei\xDF - Caf\xE9 Noir\nD:\\Old\\Music\\track07.mp3\n",
         {.total = 1, .by_tags = 1, .legacy = true},
         {},
         {{cafe}}},
        {"UTF-8 titles with runs of blanks",
         "blanks.m3u8",
         "#EXTINF:1,  Band   -   Song   Two  \nsomewhere/else.mp3\n",
         {.total = 1, .by_tags = 1},
         {},
         {{b}}},
        {"a Windows path from another computer is matched by its tail",
         "windows.m3u",
         "C:\\Users\\x\\Music\\Artist\\Album\\01 Song.flac\n",
         {.total = 1, .by_tail = 1},
         {},
         {{a}}},
        {"a relative path with backslashes, next to the playlist file",
         music() / "Artist" / "Playlists" / "relative.m3u",
         "..\\Album\\01 Song.flac\n",
         {.total = 1, .by_path = 1},
         {},
         {{a}}},
        {"a file URL with percent escapes is matched by path",
         "url.m3u8",
         percent_file_url(cafe) + "\n",
         {.total = 1, .by_path = 1},
         {},
         {{cafe}}},
        {"a file URL for another host and a stream are unsupported; the playlist is empty",
         "streams.m3u",
         "file://nas/share/a.mp3\nhttp://radio.example/stream\n",
         {.total = 2, .unmatched_total = 2},
         {unmatched_line(1, "file://nas/share/a.mp3", "unsupported"),
          unmatched_line(2, "http://radio.example/stream", "unsupported")},
         std::vector<std::string>{}},
        {"a line of 5,000 bytes is skipped and counted",
         "long.m3u",
         std::string(5'000, 'x') + "\n" + a + "\n",
         {.total = 1, .by_path = 1, .skipped = 1},
         {},
         {{a}}},
        {"entries past 100,000 are counted as truncated",
         "many.m3u",
         many,
         {.total = 100'000, .by_path = 100'000, .truncated = 1},
         {},
         std::nullopt},
        {"a file outside every library folder (a copy of a library file) and a missing one",
         "outside.m3u",
         m3u_lines({library_->outside().string(), at("Gone/absent.mp3")}),
         {.total = 2, .unmatched_total = 2},
         {unmatched_line(1, library_->outside().string(), "notInLibrary"),
          unmatched_line(2, at("Gone/absent.mp3"), "notInLibrary")},
         std::vector<std::string>{}},
        {"an entry listed twice is added twice, in file order",
         "twice.m3u",
         m3u_lines({a, b, a}),
         {.total = 3, .by_path = 3},
         {},
         {{a, b, a}}},
        {"a link inside the library is matched by the key of the file it names",
         "link.m3u",
         m3u_lines({at("Link.flac")}),
         {.total = 1, .by_key = 1},
         {},
         {{a}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        const auto opened = open_file(write_list(row.file, row.bytes));
        ASSERT_TRUE(opened.resolved()) << opened.json;
        const auto preview = opened.value();
        expect_preview_counts(preview, row.counts, row.reason);
        EXPECT_EQ(unmatched_lines_of(preview), row.unmatched);
        // The import of the unconfirmed row stays in the slot until the open of the next row
        // replaces it.
        if (!row.confirmed) {
            continue;
        }
        const auto confirmed = confirm(preview["token"], "Imported");
        ASSERT_TRUE(confirmed.resolved()) << confirmed.json;
        const auto result = confirmed.value();
        // Counts entries, not different tracks: the file listing a, b, a imports 3.
        EXPECT_EQ(result["imported"], row.confirmed->size());
        EXPECT_EQ(result["unmatched"], row.counts.unmatched_total);
        EXPECT_EQ(result["playlist"]["name"], "Imported");
        EXPECT_EQ(result["playlist"]["trackCount"], row.confirmed->size());
        // The playlists of earlier rows are still there under the same name, so the items are
        // looked up by the id from the reply. A track listed twice must show up at both of its
        // places.
        EXPECT_EQ(item_paths(result["playlist"]["id"]), *row.confirmed);
        EXPECT_EQ(files_->pending_token(), std::nullopt) << "the confirm empties the slot";
    }
}

TEST_F(PlaylistImport, TheOpenDialogIsAskedForItsTitleAndTheM3uFilter) {
    // The dialog service is shared by the whole suite, so requests are counted from here, not from
    // zero.
    const auto before = dialogs().open_requests().size();
    EXPECT_EQ(open(DialogStep::cancel()).json, "null");
    ASSERT_EQ(dialogs().open_requests().size(), before + 1);
    EXPECT_EQ(dialogs().open_requests().back(),
              (dialogs::OpenDialogRequest{"Choose a playlist file", {{"M3U", {"m3u8", "m3u"}}}}));

    const auto english = rig().state->settings;
    domain::Settings portuguese;
    portuguese.general.language = "pt-BR";
    // Swapping the settings between two opens shows that the title follows the language in force
    // when the dialog is asked for.
    rig().state->settings = std::make_shared<SettingsService>(rig().roots.store(), portuguese);
    EXPECT_EQ(open(DialogStep::cancel()).json, "null");
    // Put back before the title is checked, as the host outlives this test. The check reads the
    // recorded request, so it does not need the Portuguese settings any more.
    rig().state->settings = english;
    EXPECT_EQ(dialogs().open_requests().back().title, "Escolher um arquivo de playlist");
}

TEST_F(PlaylistImport, RefusalsLoseNothingTakeNoTokenAndFreeTheTurn) {
    const auto good = write_list("good.m3u", m3u_lines({at("Singles/Blue.mp3")}));
    // This import waits in the slot through all the rows below. Its token is 1 because each test
    // begins with a new playlist files state.
    ASSERT_EQ(open_file(good).value()["token"], 1);
    const auto folder = library_->lists() / "a folder.m3u";
    stdfs::create_directories(folder);
    const auto huge = write_list("huge.m3u", "");
    // Grows the empty file to 33 x 1,048,576 = 34,603,008 bytes, past the limit of 33,554,432,
    // without the test having to write them.
    stdfs::resize_file(huge, 33 * 1'048'576);
    struct Row {
        std::string reason;
        std::function<void()> arrange;  // before the open
        DialogStep step;
        std::string code;  // "resolved": answered null
        std::string message;
    };
    // Calling this only installs the hook; the throw comes when the open reaches the parser. The
    // lock is the one under which the rig's wrapper copies the hook.
    const auto throw_in_parser = [] {
        std::lock_guard lock(hooks().mutex);
        hooks().parse =
            [](std::string_view) -> std::expected<domain::m3u::M3uPlaylist, domain::m3u::M3uError> {
            throw std::runtime_error("parser broke");
        };
    };
    const auto throw_in_matcher = [] {
        std::lock_guard lock(hooks().mutex);
        hooks().match = [] { throw std::runtime_error("matcher broke"); };
    };
    // The files are written while the table is built, so they exist before the first open. The
    // binary file passes its length, 8, because its text holds a zero byte that would otherwise
    // end it: six bytes up to the newline, then 00 and 01. Content that was read but cannot be
    // used and a file that could not be read share a code and differ in their message.
    const std::vector<Row> rows{
        {"an empty file",
         {},
         DialogStep::choose(write_list("empty.m3u", "")),
         "PLAYLIST_FILE_INVALID",
         "The file is not a usable playlist"},
        {"a binary file",
         {},
         DialogStep::choose(write_list("binary.m3u", std::string("a.mp3\n\0\x01", 8))),
         "PLAYLIST_FILE_INVALID",
         "The file is not a usable playlist"},
        {"a file over 32 MiB",
         {},
         DialogStep::choose(huge),
         "PLAYLIST_FILE_INVALID",
         "Could not read the playlist file"},
        {"a directory",
         {},
         DialogStep::choose(folder),
         "PLAYLIST_FILE_INVALID",
         "Could not read the playlist file"},
        {"an entry without a local path",
         {},
         DialogStep::no_local_path(),
         "DIALOG_PATH_ERROR",
         "Failed to process the selected file path"},
        {"a cancel", {}, DialogStep::cancel(), "resolved", ""},
        {"a dropped dialog answer", {}, DialogStep::drop(), "resolved", ""},
        {"a parser failure", throw_in_parser, DialogStep::choose(good), "PLAYLIST_FILE_INVALID",
         "The playlist parser failed"},
        {"a matcher failure", throw_in_matcher, DialogStep::choose(good), "PLAYLIST_FILE_INVALID",
         "The playlist matching task failed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        // Clears the hooks before the row sets its own, so a throwing parser cannot reach the
        // matcher's row.
        reset_hooks();
        if (row.arrange) {
            row.arrange();
        }
        // The bytes of the database and its write-ahead log are compared, not query results, so
        // that even a write which leaves the same rows behind would show.
        const auto bytes = database_bytes();
        const auto outcome = open(row.step);
        EXPECT_EQ(code_of(outcome), row.code) << outcome.json;
        if (row.code == "resolved") {
            EXPECT_EQ(outcome.json, "null");
        } else {
            EXPECT_EQ(message_of(outcome), row.message);
        }
        EXPECT_EQ(files_->pending_token(), 1u) << "the waiting import is still there";
        EXPECT_EQ(database_bytes(), bytes) << "nothing was written";
        reset_hooks();
        // An open that finds the turn taken answers null as well, just like a cancel. The null
        // alone would prove nothing, so this helper also checks that a dialog was shown.
        EXPECT_TRUE(turn_is_free());
    }
    // Nine refused or cancelled opens and nine cancelled ones from the turn check came in between,
    // and the counter still stands at 1.
    const auto next = open_file(good);
    ASSERT_TRUE(next.resolved()) << next.json;
    EXPECT_EQ(next.value()["token"], 2) << "no refusal took a token";
}

TEST_F(PlaylistImport, AParserFailureLogsItsContainedCause) {
    const auto good = write_list("good.m3u", m3u_lines({at("Singles/Blue.mp3")}));
    {
        std::lock_guard lock(hooks().mutex);
        hooks().parse =
            [](std::string_view) -> std::expected<domain::m3u::M3uPlaylist, domain::m3u::M3uError> {
            throw std::runtime_error("index out of range");
        };
    }
    // Has to be in place before the open, or the log line would be written unseen.
    zuno::testing::ScopedRecordingSink sink;
    const auto outcome = open_file(good);
    // The reply carries the general message alone; the text of the exception is to be found in the
    // log.
    ASSERT_EQ(message_of(outcome), "The playlist parser failed");
    std::optional<std::string> source;
    for (const auto& record : sink->records()) {
        if (record.message != "The playlist parser failed") {
            continue;
        }
        for (const auto& field : record.fields) {
            if (field.name == "source") {
                source = std::get<std::string>(field.value);
            }
        }
    }
    // Stops here if no record had the field, because the next line reads the value.
    ASSERT_TRUE(source) << "the error's log line";
    // Just the end is compared, so whatever the log puts before the cause is left open.
    EXPECT_TRUE(source->ends_with("panicked: index out of range")) << *source;
}

TEST_F(PlaylistImport, AFailingRowsReadIsARefusalThatLosesNothing) {
    const auto good = write_list("good.m3u", m3u_lines({at("Singles/Blue.mp3")}));
    ASSERT_EQ(open_file(good).value()["token"], 1);
    // The matcher's rows cannot be read while a column they name is away.
    sql().exec("ALTER TABLE tracks RENAME COLUMN file_key TO file_key_away");
    // Taken after the rename, which writes to the database itself.
    const auto bytes = database_bytes();
    const auto outcome = open_file(good);
    // These checks must not end the test early: the column has to get its name back below, since
    // the database is shared by the suite and the set-up of a test deletes rows but mends no
    // schema.
    EXPECT_EQ(code_of(outcome), "DB_PLAYLISTS_READ_FAILED") << outcome.json;
    EXPECT_EQ(database_bytes(), bytes);
    EXPECT_EQ(files_->pending_token(), 1u);
    sql().exec("ALTER TABLE tracks RENAME COLUMN file_key_away TO file_key");
    EXPECT_TRUE(turn_is_free());
    // The same file opens again once the column is back, and the failed read has used up no token.
    EXPECT_EQ(open_file(good).value()["token"], 2);
}

TEST_F(PlaylistImport, TokensCountOpensAndOnlyTheNewestCanBeConfirmedOnce) {
    const auto file = write_list("tokens.m3u", m3u_lines({at("Singles/Blue.mp3")}));
    ASSERT_EQ(open_file(file).value()["token"], 1) << "the first open after start";
    ASSERT_EQ(open_file(file).value()["token"], 2) << "the first was never confirmed";
    // There is one slot, so the second open has replaced the first import. Its token is refused,
    // not silently taken for the newer one.
    const auto older = confirm(1, "Older");
    EXPECT_EQ(code_of(older), "PLAYLIST_IMPORT_NOTHING_PENDING");
    EXPECT_EQ(message_of(older), "No playlist file is waiting to be imported");
    const auto newer = confirm(2, "Newer");
    ASSERT_TRUE(newer.resolved()) << newer.json;
    const auto again = confirm(2, "Newer");
    EXPECT_EQ(code_of(again), "PLAYLIST_IMPORT_NOTHING_PENDING") << "a second confirm";
    EXPECT_EQ(playlist_count(), 1);
    // Events are cleared after each test, so these come from the two opens and three confirms
    // above. Opens and refused confirms must not announce a change.
    std::size_t changes = 0;
    for (const auto& event : rig().host.events()) {
        if (event.name == "collections:changed") {
            ++changes;
            EXPECT_EQ(json::parse(event.json), json({{"scope", "playlists"}}));
        }
    }
    EXPECT_EQ(changes, 1u) << "only the confirm that created a playlist";
}

TEST_F(PlaylistImport, RefusedConfirmsKeepTheImportUnderItsToken) {
    const auto file = write_list("keep.m3u", m3u_lines({at("Singles/Blue.mp3")}));
    ASSERT_EQ(open_file(file).value()["token"], 1);

    // A space, a tab, a zero-width space and a space. The zero-width space must count as blank
    // too, or a playlist with an invisible name would be made.
    const auto blank = confirm(1, " \t\u200B ");
    EXPECT_EQ(code_of(blank), "IPC_INVALID_ARGUMENT");
    EXPECT_EQ(message_of(blank), "Invalid argument: playlist name");
    EXPECT_EQ(files_->pending_token(), 1u);

    // The recursive query counts k from 1 to 1,000 and adds playlists p1 to p1000, which fills the
    // library up to the limit without a thousand commands.
    sql().exec(
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1000) "
        "INSERT INTO playlists (name, position, created_at, updated_at) SELECT 'p' || k, k, 1, 1 "
        "FROM n");
    const auto full = confirm(1, "Kept");
    EXPECT_EQ(code_of(full), "PLAYLIST_LIMIT_REACHED");
    EXPECT_EQ(files_->pending_token(), 1u) << "the same token still names the import";
    sql().exec("DELETE FROM playlists");

    // With room again, the token that was refused twice goes through, and the track matched at the
    // open is still there.
    const auto made = confirm(1, "Kept");
    ASSERT_TRUE(made.resolved()) << made.json;
    EXPECT_EQ(item_paths(made.value()["playlist"]["id"]),
              std::vector<std::string>{at("Singles/Blue.mp3")});
}

TEST_F(PlaylistImport, AReadBackFailureAfterTheCommitDropsTheImportSoARetryMakesNoSecond) {
    const auto file = write_list("mend.m3u", m3u_lines({at("Singles/Blue.mp3")}));
    ASSERT_EQ(open_file(file).value()["token"], 1);
    {
        std::lock_guard lock(hooks().mutex);
        // The playlist is committed; its read-back then fails.
        hooks().after_create = [] {
            // The read-back names this column, so the confirm fails at a point where the playlist
            // is already stored.
            sql().exec("ALTER TABLE playlists RENAME COLUMN pinned TO pinned_away");
        };
    }
    // The caller gets an error although the playlist exists, which is just when a user would try
    // again.
    const auto first = confirm(1, "Once");
    EXPECT_EQ(code_of(first), "DB_PLAYLISTS_READ_FAILED") << first.json;
    {
        std::lock_guard lock(hooks().mutex);
        hooks().after_create = {};
    }
    // Renamed back before the checks, for the tests that follow on the same database.
    sql().exec("ALTER TABLE playlists RENAME COLUMN pinned_away TO pinned");
    // The slot is emptied even though the confirm failed. If the import were kept, the retry with
    // token 1 would store a second "Once".
    EXPECT_EQ(files_->pending_token(), std::nullopt);
    const auto retry = confirm(1, "Once");
    EXPECT_EQ(code_of(retry), "PLAYLIST_IMPORT_NOTHING_PENDING");
    EXPECT_EQ(sql().one("SELECT count(*) FROM playlists WHERE name = 'Once'"), "1")
        << "one playlist, holding the track";
    EXPECT_EQ(sql().one("SELECT count(*) FROM playlist_items"), "1");
}

TEST_F(PlaylistImport, DiscardDropsAnyWaitingImportAndNeverFails) {
    // With nothing waiting, the answer is the same null as after a real discard.
    const auto nothing = rig().call("playlist_import_discard");
    EXPECT_TRUE(nothing.resolved());
    EXPECT_EQ(nothing.json, "null");
    const auto file = write_list("discard.m3u", m3u_lines({at("Singles/Blue.mp3")}));
    ASSERT_EQ(open_file(file).value()["token"], 1);
    const auto dropped = rig().call("playlist_import_discard");
    EXPECT_EQ(dropped.json, "null");
    EXPECT_EQ(files_->pending_token(), std::nullopt);
    EXPECT_EQ(code_of(confirm(1, "Gone")), "PLAYLIST_IMPORT_NOTHING_PENDING");
    // The counter moves with successful opens: a discard neither advances it nor sets it back, so
    // a dropped token is not given out again.
    EXPECT_EQ(open_file(file).value()["token"], 2) << "a discard takes no token";
}

TEST_F(PlaylistImport, AnOpenThatEndsDuringAConfirmSurvivesTheConfirmsClear) {
    const auto file = write_list("overlap.m3u", m3u_lines({at("Singles/Blue.mp3")}));
    ASSERT_EQ(open_file(file).value()["token"], 1);
    // The second open now holds the dialog turn. A confirm shows no dialog, so it can run in the
    // meantime.
    const auto second = start_held("playlist_import_open");
    {
        std::lock_guard lock(hooks().mutex);
        // Between the confirm's commit and its clear, the second open ends and puts its import.
        hooks().after_create = [this, file] {
            // The rig copies the hook and releases the mutex before calling it. That matters here:
            // the second open locks the same mutex for its parser and matcher while this hook
            // waits for it, and would never finish if the lock were still held.
            EXPECT_TRUE(
                dialogs().answer_held(dialogs::DialogEntry{file, "file://" + file.string()}));
            // The hook may not return before import 2 is in the slot. Otherwise the clear could
            // run first, and the test would pass without the overlap it is about.
            EXPECT_TRUE(zuno::testing::eventually([&] { return files_->pending_token() == 2u; },
                                                  std::chrono::seconds(30)));
        };
    }
    // The clear that follows the hook has to go by token: it finds 2 in the slot, not the 1 being
    // confirmed, and leaves it there.
    const auto confirmed = confirm(1, "First");
    ASSERT_TRUE(confirmed.resolved()) << confirmed.json;
    // The reply's kind and text are filled in before the done flag is set, so they are read after
    // this wait.
    ASSERT_TRUE(wait_for(second));
    EXPECT_EQ(*second.kind, ipc::ReplyKind::Resolve) << *second.json;
    EXPECT_EQ(files_->pending_token(), 2u) << "the newer import is still waiting";
    {
        std::lock_guard lock(hooks().mutex);
        // Without this the next confirm would run the hook again, with no held dialog left to
        // answer.
        hooks().after_create = {};
    }
    EXPECT_TRUE(confirm(2, "Second").resolved());
}

TEST_F(PlaylistImport, AnOpenWhileTheExportDialogHoldsTheTurnShowsNothing) {
    sql().exec(
        "INSERT INTO playlists (name, position, created_at, updated_at) VALUES ('x', 1, 1, 1)");
    const auto id = std::stoll(sql().one("SELECT max(id) FROM playlists"));
    // The export keeps its dialog open and with it the turn, which exports and imports share.
    const auto exporting = start_held("playlist_export", {{"id", id}, {"relative", false}});
    const auto before = dialogs().open_requests().size();
    // Called directly, not through open(), which would script an answer for a dialog that is not
    // to appear.
    const auto outcome = rig().call("playlist_import_open");
    EXPECT_EQ(outcome.json, "null");
    EXPECT_EQ(dialogs().open_requests().size(), before) << "no second dialog";
    // No entry means the dialog was cancelled; the export then answers false and gives the turn
    // back.
    ASSERT_TRUE(dialogs().answer_held(std::nullopt));
    ASSERT_TRUE(wait_for(exporting));
    EXPECT_EQ(*exporting.json, "false");
    EXPECT_TRUE(turn_is_free());
}

TEST_F(PlaylistImport, PreviewTextsAndSuggestedNames) {
    std::vector<std::string> missing;
    for (int i = 0; i < 250; ++i) {
        missing.push_back(fmt::format("missing/{}.mp3", i));
    }
    const auto many = open_file(write_list("many missing.m3u", m3u_lines(missing))).value();
    ASSERT_EQ(many["unmatched"].size(), 200u);
    EXPECT_EQ(many["unmatchedTotal"], 250);
    EXPECT_EQ(many["unmatched"][199]["text"], "missing/199.mp3") << "the first 200, in order";
    EXPECT_EQ(many["unmatched"][199]["line"], 200);

    // One slash and 1,999 letters, 2,000 bytes in all: long enough to be shortened in the preview,
    // yet not so long that the line is skipped.
    const std::string long_path = "/" + std::string(1'999, 'y');
    const auto texts = open_file(write_list("texts.m3u",
                                            "#EXTINF:-1,Nobody - Nothing\nx1.mp3\n"
                                            "#EXTINF:-1,Only Title\nx2.mp3\n"
                                            "#EXTINF:-1,Someone - \x01\nx3.mp3\n" +
                                                long_path + "\n"))
                           .value();
    EXPECT_EQ(unmatched_lines_of(texts),
              (std::vector<UnmatchedText>{
                  unmatched_line(2, "Nobody - Nothing", "notInLibrary"),
                  unmatched_line(4, "Only Title", "notInLibrary"),
                  unmatched_line(6, "x3.mp3", "notInLibrary"),
                  unmatched_line(7, long_path.substr(0, 1'197) + "\u2026", "notInLibrary"),
              }));

    // A name given inside the file wins over the file's own name unless it is blank. The cut is
    // made after the extension is gone: 150 letters become 100.
    const struct {
        const char* reason;
        std::string file;
        std::string bytes;
        std::string suggested;
    } names[] = {
        {"the file's name without its extension", "Road Trip.m3u8", "a.mp3\n", "Road Trip"},
        {"the name the file gives", "Other.m3u", "#PLAYLIST:Summer\na.mp3\n", "Summer"},
        {"a blank name of the file's own falls back", "Fallback.m3u", "#PLAYLIST:   \na.mp3\n",
         "Fallback"},
        {"a long file name is cut to 100 characters", std::string(150, 'n') + ".m3u", "a.mp3\n",
         std::string(100, 'n')},
    };
    // Nothing is confirmed here; each open replaces the import of the one before.
    for (const auto& row : names) {
        const auto opened = open_file(write_list(row.file, row.bytes));
        ASSERT_TRUE(opened.resolved()) << row.reason << ": " << opened.json;
        EXPECT_EQ(opened.value()["suggestedName"], row.suggested) << row.reason;
    }
}

}  // namespace
}  // namespace zuno::core::playlists
