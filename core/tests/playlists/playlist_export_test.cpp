// playlist_export through the headless host with the scripted save dialog over a real
// library.db: what the dialog is asked, what is written in which path form, the refusals and
// failures, and the one-dialog turn coming back on every way out.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "catalog/catalog_library.hpp"
#include "zuno/core/commands/playlists/playlist_file_commands.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/playlists/playlists.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/m3u.hpp"
#include "zuno/testing/audio_files.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/plain_playlist_export.hpp"

namespace zuno::core::playlists {
namespace {

namespace stdfs = std::filesystem;
using dialogs::DialogStep;
using nlohmann::json;
using zuno::testing::sql_quote;

// Reads the raw bytes, so that "\r\n" and ill-formed names compare exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string read_file(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the folders on the way and replaces an existing file. The stream is a temporary, so the
// text is flushed and closed before the function returns.
void write_file(const stdfs::path& path, const std::string& text) {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives the headless host its folders, settings and scripted dialogs. The commands are not
// registered here but by start(), so that a test can pass its own language tables or write hook.
// Tests push a dialog step first, then export, then look at the answer, the recorded requests and
// the file.
class PlaylistExport : public catalog::CatalogLibrary {
  protected:
    PlaylistExport() {
        state_ = host().app().states().find<ipc::AppState>();
        // All the application's folders lie below the test's temporary folder, so that the test of
        // protected destinations can aim at them by name.
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = work_.path() / "config";
        folders->local = work_.path() / "local";
        folders->logs = work_.path() / "state" / "logs";
        for (const auto& folder : {folders->config, folders->local, folders->logs}) {
            stdfs::create_directories(folder);
        }
        state_->folders = folders;
        use_language("en");
        // The host gets the service as its interface, while the test keeps the scripted object to
        // push steps and read the requests.
        host().app().states().manage(std::shared_ptr<dialogs::DialogService>(dialogs_));
        out_ = work_.path() / "out";
        stdfs::create_directories(out_);
    }

    // Must run before the first export of a test. The options hold the Portuguese table, the
    // English table and a hook that runs when the file is about to be written.
    void start(ipc::PlaylistFileCommandOptions options = {}) {
        ipc::register_playlist_file_commands(host().router(), host().runtime().blocking(),
                                             std::move(options));
    }
    // Replaces the whole settings service in the shared state, so it also works after the commands
    // are registered; anything set on the earlier service is gone.
    void use_language(const std::string& language) {
        domain::Settings settings;
        settings.general.language = language;
        state_->settings = std::make_shared<SettingsService>(catalog().store, settings);
    }

    std::int64_t playlist(const std::string& name) {
        sql().exec("INSERT INTO playlists (name, position, created_at, updated_at) VALUES (" +
                   sql_quote(name) + ", 1, 5, 6)");
        return sql().last_insert_rowid();
    }
    // Writes the row directly, so the path may be any text and need not name a real file.
    std::int64_t track(const std::string& path, const std::string& artist, const std::string& title,
                       std::int64_t duration_ms) {
        sql().exec(
            "INSERT INTO tracks (root_id, path, rel_path, title, artist_text, duration_ms, "
            "added_at, updated_at) VALUES (1, " +
            sql_quote(path) + ", 'x', " + sql_quote(title) + ", " + sql_quote(artist) + ", " +
            std::to_string(duration_ms) + ", 1, 1)");
        return sql().last_insert_rowid();
    }
    // The position is the index plus one, so the order of the vector is the order of the playlist.
    // The same track may appear more than once.
    void add_items(std::int64_t playlist_id, const std::vector<std::int64_t>& tracks) {
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            sql().exec(
                "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
                "VALUES (" +
                std::to_string(playlist_id) + ", " + std::to_string(tracks[i]) + ", " +
                std::to_string(i + 1) + ", 1)");
        }
    }

    // Waits for the answer, so the dialog step must have been pushed before. The long timeout
    // leaves room for the export of 25,000 tracks.
    ipc::InvokeOutcome export_playlist(std::int64_t id, bool relative = false) {
        return host().invoke("playlist_export", json{{"id", id}, {"relative", relative}}, {},
                             std::chrono::seconds(60));
    }
    // Starts an export whose answer arrives later, and waits until its dialog is held open.
    struct Pending {
        // Shared, because the reply callback keeps its own copy of Pending and writes through it
        // later. The flag is atomic since the thread that replies need not be the one that waits.
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::string> json = std::make_shared<std::string>();
    };
    Pending export_held(std::int64_t id) {
        // The step must be queued before the command runs, because the dialog takes it as soon as
        // it opens.
        dialogs_->push(DialogStep::hold());
        Pending pending;
        host().router().invoke({"playlist_export",
                                json{{"id", id}, {"relative", false}},
                                {},
                                [pending](ipc::ReplyKind, std::string text) {
                                    *pending.json = std::move(text);
                                    *pending.done = true;
                                }});
        // The dialog is held on another thread, which posts nothing once it is: the main
        // thread's tasks run while the hold is polled.
        EXPECT_TRUE(zuno::testing::eventually(
            [&] {
                host().main_thread().run_pending();
                return dialogs_->held() == 1;
            },
            std::chrono::seconds(30)));
        return pending;
    }
    // Answers the held dialog with `target` and runs the main thread's tasks until the reply is
    // in. The reply stores its text before it sets the flag, so the text is complete once the flag
    // is seen.
    std::string finish(const Pending& pending, const stdfs::path& target) {
        EXPECT_TRUE(
            dialogs_->answer_held(dialogs::DialogEntry{target, "file://" + target.string()}));
        EXPECT_TRUE(host().main_thread().run_until([&] { return pending.done->load(); },
                                                   std::chrono::seconds(60)));
        return *pending.json;
    }
    // A refusal without a code yields its whole JSON, so that a failed comparison shows what
    // really came back.
    static std::string code_of(const ipc::InvokeOutcome& outcome) {
        return outcome.resolved() ? "resolved" : outcome.value().value("code", outcome.json);
    }
    // The turn is free again: the next export shows its dialog (and is cancelled).
    bool turn_is_free() {
        // Both conditions are needed: an export that finds the turn taken answers "false" as well,
        // so only one more recorded request proves that the dialog was shown.
        const auto before = dialogs_->save_requests().size();
        dialogs_->push(DialogStep::cancel());
        const auto outcome = export_playlist(any_playlist_);
        return outcome.json == "false" && dialogs_->save_requests().size() == before + 1;
    }

    zuno::testing::TempFolder work_{"zuno-export"};
    stdfs::path out_;
    std::shared_ptr<ipc::AppState> state_;
    std::shared_ptr<dialogs::ScriptedDialogService> dialogs_ =
        std::make_shared<dialogs::ScriptedDialogService>();
    // Created while the members are initialised, before the constructor body runs. That works
    // because playlist() needs nothing but the database of the base class.
    std::int64_t any_playlist_ = playlist("Any");
};

// The suggested file name is the playlist's name with characters unfit for file names replaced:
// "Road: Trip?" becomes "Road_ Trip_", followed by ".m3u8".
TEST_F(PlaylistExport, TheDialogIsAskedForTheTitleTheCleanNameAndOneFilter) {
    start();
    const auto id = playlist("Road: Trip?");
    dialogs_->push(DialogStep::cancel());
    const auto outcome = export_playlist(id);
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.json, "false") << "a cancel answers false";
    ASSERT_EQ(dialogs_->save_requests().size(), 1u);
    EXPECT_EQ(dialogs_->save_requests()[0],
              (dialogs::SaveDialogRequest{
                  "Save playlist", "Road_ Trip_.m3u8", {{"M3U8", {"m3u8", "m3u"}}}}));
    EXPECT_TRUE(stdfs::is_empty(out_)) << "a cancel writes nothing";
}

TEST_F(PlaylistExport, TheTitleFollowsTheLanguageThenEnglishThenTheKey) {
    // An empty table stands for a language file in which the key is missing. A null table in a row
    // below leaves the built-in one in use.
    const locale::LocaleTable without_key;
    struct Row {
        const char* reason;
        std::string language;
        const locale::LocaleTable* portuguese;
        const locale::LocaleTable* english;
        std::string title;
    };
    const std::vector<Row> rows{
        {"Brazilian Portuguese", "pt-BR", nullptr, nullptr, "Salvar playlist"},
        {"another case is English", "pt-br", nullptr, nullptr, "Save playlist"},
        {"missing in Portuguese: English", "pt-BR", &without_key, nullptr, "Save playlist"},
        {"missing in both: the key", "pt-BR", &without_key, &without_key,
         "dialogs.export_playlist"},
    };
    for (const auto& row : rows) {
        // The tables are handed over at registration, so each row needs a host of its own. The
        // state is shared with the fixture, which lets use_language() reach this host.
        ipc::HeadlessHost fresh;
        fresh.app().states().manage(state_);
        auto scripted = std::make_shared<dialogs::ScriptedDialogService>();
        fresh.app().states().manage(std::shared_ptr<dialogs::DialogService>(scripted));
        ipc::register_playlist_file_commands(fresh.router(), fresh.runtime().blocking(),
                                             {row.portuguese, row.english, {}});
        // The language changes after the registration and must still count, so the title has to be
        // looked up when the export runs.
        use_language(row.language);
        scripted->push(DialogStep::cancel());
        const auto outcome =
            fresh.invoke("playlist_export", json{{"id", any_playlist_}, {"relative", false}});
        ASSERT_EQ(outcome.json, "false") << row.reason;
        ASSERT_EQ(scripted->save_requests().size(), 1u) << row.reason;
        EXPECT_EQ(scripted->save_requests()[0].title, row.title) << row.reason;
    }
}

TEST_F(PlaylistExport, AnEmptyPlaylistWritesTheHeaderAndItsName) {
    start();
    const auto target = out_ / "empty.m3u8";
    dialogs_->push(DialogStep::choose(target));
    const auto outcome = export_playlist(playlist("Quiet Hours"));
    ASSERT_EQ(outcome.json, "true") << outcome.json;
    EXPECT_EQ(read_file(target), "#EXTM3U\n#PLAYLIST:Quiet Hours\n");
}

// Durations are rounded to whole seconds, and a result of 0 is written as -1 for unknown: 213,400
// ms gives 213 and 499 ms gives -1. Without an artist the title stands alone, with no dash. The
// track that is in the playlist twice is written twice.
TEST_F(PlaylistExport, AManualPlaylistIsWrittenInItsOrderWithTheTracksData) {
    start();
    const auto a = track("/m/A/one.flac", "Band", "One", 213'400);
    const auto b = track("/m/B/two.flac", "", "Two", 499);
    const auto id = playlist("Mix");
    add_items(id, {b, a, b});
    const auto target = out_ / "mix.m3u8";
    dialogs_->push(DialogStep::choose(target));
    ASSERT_EQ(export_playlist(id).json, "true");
    EXPECT_EQ(read_file(target),
              "#EXTM3U\n#PLAYLIST:Mix\n"
              "#EXTINF:-1,Two\n/m/B/two.flac\n"
              "#EXTINF:213,Band - One\n/m/A/one.flac\n"
              "#EXTINF:-1,Two\n/m/B/two.flac\n");
}

TEST_F(PlaylistExport, ASmartPlaylistOf25000TracksIsReadInThreeWindowsInItsOrder) {
    start();
    // Titles in another order than the ids: the playlist sorts by title.
    sql().exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 24999) "
        "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at) "
        "SELECT 1, '/m/' || i || '.flac', i || '.flac', printf('T%05d', (i * 7919) % 25000), "
        "1, 1 FROM n");
    const auto id = playlist("Everything");
    // An empty rule list under "all" matches every track, and the library holds just these 25,000.
    sql().exec(
        "UPDATE playlists SET kind = 'smart', rules_json = "
        "'{\"version\":1,\"match\":\"all\",\"rules\":[]}', sort_json = "
        "'{\"by\":\"title\",\"dir\":\"asc\",\"live\":true}' WHERE id = " +
        std::to_string(id));
    const auto target = out_ / "everything.m3u8";
    dialogs_->push(DialogStep::choose(target));
    // Drops the statements recorded so far, so that the count below covers the export alone.
    statements();
    ASSERT_EQ(export_playlist(id).json, "true");
    std::size_t windows = 0;
    // Counts the runs of the query that loads one window of tracks. It is recognised by its text,
    // so a reworded query needs the same change here.
    for (const auto& statement : statements()) {
        windows += statement.find("FROM json_each(?1) j JOIN tracks t ON t.id = j.value") !=
                           std::string::npos
                       ? 1
                       : 0;
    }
    EXPECT_EQ(windows, 3u) << "10,000 + 10,000 + 5,000 ids";
    std::istringstream lines(read_file(target));
    std::string line;
    std::vector<std::string> titles;
    while (std::getline(lines, line)) {
        // The tracks have neither an artist nor a duration, so each entry starts with this prefix
        // of 11 characters and the rest of the line is the bare title.
        if (line.starts_with("#EXTINF:-1,")) {
            titles.push_back(line.substr(11));
        }
    }
    // Checked before the loop, which otherwise could pass with entries missing at the end.
    ASSERT_EQ(titles.size(), 25'000u);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // In title order entry i must be the number i with five digits. A window written out of
        // turn or sorted by id would break this at its first entry.
        ASSERT_EQ(titles[i], fmt::format("T{:05}", i)) << "entry " << i;
    }
}

// A library of many kinds of track path: real files and missing ones in nested, sibling and
// non-ASCII folders, tracks marked missing or offline, Windows-looking and relative texts,
// ill-formed names, CUE tracks, names needing "./", files on another file system (tmpfs), and a
// playlist holding them in a shuffled order with repeats and ids that have no track.
class SeededExport : public PlaylistExport {
  protected:
    SeededExport() {
        stdfs::create_directories(shm_);
        const std::vector<stdfs::path> folders{music_ / "A" / "B",          music_ / "A" / "lists",
                                               music_ / "Caf\u00E9 \u00D8", music_ / "C",
                                               work_.path() / "lists",      shm_ / "tracks"};
        // The names cover a leading "#", a leading space, a wide space, bytes that are not UTF-8,
        // a percent sequence that must not be decoded, and a line break inside the name.
        const std::vector<std::string> names{"01 One.flac",     "#2.mp3",           " lead.ogg",
                                             "\u3000wide.flac", "\xFF\xFEraw.flac", "t\u00E9.m4a",
                                             "x%20y.mp3",       "a\nb.flac",        "z.flac"};
        std::mt19937 random(94);
        for (const auto& folder : folders) {
            for (const auto& name : names) {
                const auto file = folder / name;
                // About one file in three is left out on disk, while the track is added either
                // way, so both present and missing files occur in each kind of folder.
                if (random() % 3 != 0) {
                    write_file(file, "x");
                }
                ids_.push_back(track(file.string(), artists_[random() % artists_.size()],
                                     titles_[random() % titles_.size()], duration(random)));
            }
        }
        // The two CUE tracks share one audio file and differ in the text after the \x1F byte.
        // Their literals are split because a hex escape takes in all hex digits that follow, and
        // the "c" of "cue" is one.
        for (const std::string& odd :
             {std::string("C:\\Music\\Album\\01.flac"), std::string("relative/a.flac"),
              std::string("/m/C:\\x\\y.flac"), (music_ / "gone" / "deeper" / "q.flac").string(),
              (music_ / "A" / "." / ".." / "A" / "B" / "dots.flac").string(),
              (music_ / "A" / "B").string() + "//double.flac",
              (music_ / "C" / "sheet.flac").string() + "\x1F"
                                                       "cue=1",
              (music_ / "C" / "sheet.flac").string() + "\x1F"
                                                       "cue=2",
              std::string("/nowhere/at/all.flac"), std::string("/"),
              std::string("/") + "\xFF" + "/x.flac"}) {
            ids_.push_back(track(odd, "Odd", odd, duration(random)));
        }
        // Marks by id, so the two states overlap: a track whose id divides by 35 is both missing
        // and offline.
        sql().exec("UPDATE tracks SET missing_since = 7 WHERE id % 5 = 0");
        sql().exec("UPDATE tracks SET root_offline = 1 WHERE id % 7 = 0");
        std::vector<std::int64_t> items;
        // Three copies of each of the 65 tracks, plus the two ids without a track, make 197
        // entries.
        for (int k = 0; k < 3; ++k) {
            items.insert(items.end(), ids_.begin(), ids_.end());
        }
        items.push_back(9'000'001);  // no such track
        items.push_back(9'000'002);
        std::shuffle(items.begin(), items.end(), random);
        playlist_ = playlist("Seeded \u00E9 Mix");
        sql().exec("PRAGMA foreign_keys = OFF");
        sql().exec("BEGIN");
        add_items(playlist_, items);
        sql().exec("COMMIT");
        sql().exec("PRAGMA foreign_keys = ON");
    }
    // The tmpfs folder lies outside the temporary folders, which remove only themselves, so it has
    // to be deleted here.
    ~SeededExport() override { stdfs::remove_all(shm_); }

    // Ranges from -2,000 to 897,999 ms, so negative and very short durations are drawn too.
    static std::int64_t duration(std::mt19937& random) {
        return static_cast<std::int64_t>(random() % 900'000) - 2'000;
    }
    // The bytes the plain export writes for the target's folder.
    std::string reference(std::int64_t id, const std::string& name, const stdfs::path& target,
                          bool relative) {
        // The folder is resolved as far as links and dots go, because relative paths depend on its
        // real place. It must exist by now; if it cannot be resolved the plain export gets an
        // empty base.
        std::error_code ec;
        const stdfs::path base = stdfs::canonical(target.parent_path(), ec);
        return zuno::testing::plain_export::export_text(*state_->store, database(), id, name,
                                                        ec ? stdfs::path() : base, relative);
    }

    // Used for its unique name only. It must be declared before shm_, which is built from that
    // name.
    const zuno::testing::TempFolder on_tmpfs_parent_{"zuno-export-seeded-shm"};
    const stdfs::path shm_ = stdfs::path("/dev/shm") / on_tmpfs_parent_.path().filename();
    const stdfs::path music_ = work_.path() / "music";
    // Includes empty and blank-only artists, a no-break space, a line separator and a byte that is
    // not UTF-8.
    const std::vector<std::string> artists_{
        "Band", "", " \t", "Caf\u00E9\u00A0Tacvba", "\u5742\u672C", "a\u2028b", "\xFF"};
    const std::vector<std::string> titles_{"Song", "", "  Two  words ", "tab\there", "\u97F3"};
    std::vector<std::int64_t> ids_;
    std::int64_t playlist_ = 0;
};

// Compares with a second, simple implementation that reads the same database, so the expected
// bytes need not be written down and do not depend on what the generator drew. The targets vary
// where the file lies relative to the tracks.
TEST_F(SeededExport, TheFileIsThePlainExportsByteForByte) {
    start();
    const auto empty = playlist("Nothing here");
    struct Row {
        const char* reason;
        stdfs::path target;
    };
    const std::vector<Row> rows{
        {"a sibling folder of the music", work_.path() / "lists" / "p.m3u8"},
        {"a folder nested inside the music", music_ / "A" / "lists" / "deep" / "p.m3u8"},
        {"the tracks' own folder", music_ / "A" / "B" / "p.m3u8"},
        {"the music folder itself", music_ / "p.m3u8"},
        {"a folder above the music", work_.path() / "p.m3u8"},
        {"another file system", shm_ / "lists" / "p.m3u8"},
        {"beside the tracks on another file system", shm_ / "tracks" / "p.m3u8"},
    };
    for (const auto& row : rows) {
        stdfs::create_directories(row.target.parent_path());
        std::string absolute;
        // The absolute form comes first, because the relative round compares its text with the
        // stored absolute one.
        for (const bool relative : {false, true}) {
            for (const auto& [id, name] : {std::pair{playlist_, std::string("Seeded \u00E9 Mix")},
                                           std::pair{empty, std::string("Nothing here")}}) {
                dialogs_->push(DialogStep::choose(row.target));
                ASSERT_EQ(export_playlist(id, relative).json, "true") << row.reason;
                const std::string written = read_file(row.target);
                ASSERT_EQ(written, reference(id, name, row.target, relative))
                    << row.reason << ", relative " << relative << ", playlist " << name;
                if (id == playlist_ && !relative) {
                    absolute = written;
                }
                if (id == playlist_ && relative) {
                    // Without this check the comparison with the reference would also pass if both
                    // exports ignored the flag.
                    EXPECT_NE(written, absolute) << row.reason << ": relative paths are written";
                    const bool on_tmpfs = row.target.native().starts_with(shm_.native());
                    // Picks a track on the file system the target is not on: for a target on tmpfs
                    // one from the music folder, otherwise one from tmpfs. The line breaks around
                    // the path in the search make sure it is the whole line.
                    const auto far =
                        on_tmpfs ? music_ / "C" / "z.flac" : shm_ / "tracks" / "z.flac";
                    EXPECT_NE(written.find("\n" + far.string() + "\n"), std::string::npos)
                        << row.reason << ": a track on another file system stays absolute";
                }
            }
        }
    }
}

TEST_F(SeededExport, TheRowsAreThePlainJoinsRowForRow) {
    std::mt19937 random(17);
    std::vector<std::int64_t> known = ids_;
    for (int n = 0; n < 30; ++n) {
        std::vector<std::int64_t> ids;
        // A window has 0 to 199 ids, so empty ones can occur. Ids repeat, and about one in ten
        // names no track; order, repeats and gaps must come out as in the plain join.
        for (auto k = random() % 200; k > 0; --k) {
            ids.push_back(random() % 10 == 0 ? 9'000'000 + static_cast<std::int64_t>(random() % 3)
                                             : known[random() % known.size()]);
        }
        auto rows = store::load_export_rows(*state_->store, ids);
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(*rows, zuno::testing::plain_export::export_rows(database(), ids))
            << "window " << n;
    }
}

TEST_F(PlaylistExport, APlaylistDeletedWhileTheDialogIsOpenIsNoSuchPlaylist) {
    start();
    const auto id = playlist("Doomed");
    // Returns once the dialog is open, so the first lookup of the playlist has passed already and
    // the deletion below falls between that lookup and the write.
    const auto pending = export_held(id);
    sql().exec("UPDATE playlists SET deleted_at = 9 WHERE id = " + std::to_string(id));
    const auto target = out_ / "doomed.m3u8";
    const auto answer = json::parse(finish(pending, target));
    EXPECT_EQ(answer["code"], "PLAYLIST_NOT_FOUND") << answer;
    // The message differs from the one for a playlist that is unknown from the start, which shows
    // that the refusal comes from the second lookup, after the dialog.
    EXPECT_EQ(answer["message"], "No such playlist");
    EXPECT_EQ(answer["severity"], "warning");
    EXPECT_FALSE(stdfs::exists(target));
    EXPECT_TRUE(turn_is_free());
}

// The shorter lookup must agree with find_playlist in everything it answers. The expected name is
// taken from find_playlist and not from the inserted text, so the test holds whatever that
// function does to a name. The samples have outer spaces, a line break, two-byte characters behind
// a long run, great length and ill-formed bytes.
TEST_F(PlaylistExport, TheNameLookupGivesFindPlaylistsNameAndErrors) {
    const std::vector<std::string> names{
        "Mix",      "  Road\nTrip ", std::string(300, 'x') + "\u00E9\u00E9", std::string(500, 'y'),
        "\xFF\xFE", "a\u200Bb"};
    for (const auto& name : names) {
        const auto id = playlist(name);
        const auto plain = find_playlist(catalog().store, id);
        ASSERT_TRUE(plain.has_value()) << name;
        EXPECT_EQ(find_playlist_name(catalog().store, id), plain->name) << name;
    }
    const auto deleted = playlist("Gone");
    sql().exec("UPDATE playlists SET deleted_at = 9 WHERE id = " + std::to_string(deleted));
    // A deleted playlist and an id that never existed must fail alike in both functions: same
    // code, message and severity.
    for (const std::int64_t id : {deleted, std::int64_t{9'999}}) {
        const auto plain = find_playlist(catalog().store, id);
        const auto name = find_playlist_name(catalog().store, id);
        ASSERT_FALSE(plain.has_value());
        ASSERT_FALSE(name.has_value());
        EXPECT_EQ(name.error().code(), plain.error().code()) << id;
        EXPECT_EQ(name.error().message(), plain.error().message()) << id;
        EXPECT_EQ(name.error().severity(), plain.error().severity()) << id;
    }
}

TEST_F(PlaylistExport, AnUnknownPlaylistIsRefusedBeforeAnyDialog) {
    start();
    const auto outcome = export_playlist(9'999);
    EXPECT_EQ(code_of(outcome), "PLAYLIST_NOT_FOUND");
    EXPECT_EQ(outcome.value()["message"], "This playlist no longer exists");
    // The playlist is looked up before the dialog, so the user is never asked where to save
    // something that is gone.
    EXPECT_TRUE(dialogs_->save_requests().empty());
    EXPECT_TRUE(turn_is_free());
}

TEST_F(PlaylistExport, ProtectedDestinationsAreRefusedAndTheFileThereStaysAsItWas) {
    start();
    const auto root = work_.path() / "music";
    const auto library_folder = work_.path() / "library";
    stdfs::create_directories(root);
    stdfs::create_directories(library_folder);
    // Adds the music folder as a library root of its own, so that the first row is refused for
    // lying inside a root.
    sql().exec("INSERT INTO library_roots (path, added_at) VALUES (" + sql_quote(root.string()) +
               ", 2)");
    // Works on a copy of the current settings and puts it back as a whole, so only the library
    // path changes.
    auto settings = *state_->settings->snapshot();
    settings.library.path = library_folder.string();
    state_->settings->replace(std::move(settings));
    const auto id = playlist("Guarded");
    add_items(id, {track("/m/a.flac", "A", "a", 1000)});
    struct Row {
        const char* reason;
        stdfs::path target;
    };
    const std::vector<Row> rows{
        {"inside a root", root / "Album" / "list.m3u8"},
        {"inside the library folder", library_folder / "list.m3u8"},
        {"inside the configuration folder", state_->folders->config / "list.m3u8"},
        {"inside the local data folder", state_->folders->local / "list.m3u8"},
        {"inside the logs folder", state_->folders->logs / "list.m3u8"},
    };
    for (const auto& row : rows) {
        // Creates the missing folders and leaves a file to be replaced. Its "\r\n" makes even a
        // rewrite that only changes line ends visible.
        write_file(row.target, "old bytes\r\n");
        dialogs_->push(DialogStep::choose(row.target));
        const auto outcome = export_playlist(id);
        // The refusal comes after the dialog, when the target is known, and has the same code and
        // message as a failed write.
        ASSERT_EQ(code_of(outcome), "PLAYLIST_EXPORT_FAILED") << row.reason;
        EXPECT_EQ(outcome.value()["message"], "Could not write the playlist file") << row.reason;
        EXPECT_EQ(outcome.value()["severity"], "high") << row.reason;
        EXPECT_EQ(read_file(row.target), "old bytes\r\n") << row.reason;
    }
    EXPECT_TRUE(turn_is_free());
}

TEST_F(PlaylistExport, RelativePathsOnlyOnTheSameFileSystem) {
    start();
    const auto music = work_.path() / "music";
    write_file(music / "A" / "b.flac", "x");
    write_file(music / "#c.flac", "x");
    const auto id = playlist("Paths");
    // Both durations are 0, which is written as -1 in the expected text.
    add_items(id, {track((music / "A" / "b.flac").string(), "", "b", 0),
                   track((music / "#c.flac").string(), "", "c", 0)});
    const zuno::testing::TempFolder on_tmpfs_parent("zuno-export-shm");  // keeps the name unique
    const stdfs::path shm = stdfs::path("/dev/shm") / on_tmpfs_parent.path().filename();
    stdfs::create_directories(shm);
    struct Row {
        const char* reason;
        stdfs::path target;
        bool relative;
        std::string first, second;
    };
    // From "lists" the way leads up one folder and into "music". The second path then starts with
    // "..", so the "#" of the file name does not open the line, where players would read it as a
    // comment.
    const std::vector<Row> rows{
        {"relative beside the music", work_.path() / "lists" / "p.m3u8", true, "../music/A/b.flac",
         "../music/#c.flac"},
        {"as stored when not asked", work_.path() / "lists" / "q.m3u8", false,
         (music / "A" / "b.flac").string(), (music / "#c.flac").string()},
        {"a tmpfs folder keeps them absolute", shm / "p.m3u8", true,
         (music / "A" / "b.flac").string(), (music / "#c.flac").string()},
    };
    for (const auto& row : rows) {
        stdfs::create_directories(row.target.parent_path());
        dialogs_->push(DialogStep::choose(row.target));
        ASSERT_EQ(export_playlist(id, row.relative).json, "true") << row.reason;
        EXPECT_EQ(read_file(row.target), "#EXTM3U\n#PLAYLIST:Paths\n#EXTINF:-1,b\n" + row.first +
                                             "\n#EXTINF:-1,c\n" + row.second + "\n")
            << row.reason;
    }
    // The folder on tmpfs belongs to no TempFolder, so the test removes it itself.
    stdfs::remove_all(shm);
}

TEST_F(PlaylistExport, ASecondExportWhileADialogIsOpenAnswersFalseAndShowsNothing) {
    start();
    const auto pending = export_held(any_playlist_);
    // Returns at once although the first dialog is still held: a taken turn is answered like a
    // cancel, neither queued nor refused with an error.
    const auto second = export_playlist(any_playlist_);
    ASSERT_TRUE(second.resolved());
    EXPECT_EQ(second.json, "false");
    EXPECT_EQ(dialogs_->save_requests().size(), 1u) << "no second dialog";
    // The refused second call must not disturb the first one, which still writes its file and then
    // gives the turn back.
    EXPECT_EQ(finish(pending, out_ / "first.m3u8"), "true");
    EXPECT_TRUE(stdfs::exists(out_ / "first.m3u8"));
    EXPECT_TRUE(turn_is_free());
}

TEST_F(PlaylistExport, TheTurnComesBackOnEveryWayOut) {
    // Atomic, because the hook reads it wherever the write task runs. The hook keeps a reference
    // to this local, so no export may still be running when the test body ends.
    std::atomic<bool> throw_on_write{false};
    start({nullptr, nullptr, [&throw_on_write] {
               if (throw_on_write) {
                   throw std::runtime_error("disk on fire");
               }
           }});
    struct Row {
        const char* reason;
        DialogStep step;
        bool throws;
        std::string answer;  // the whole answer, or the code of the refusal
    };
    // These ways out end at different stages: in the dialog itself, in the answer it gives, or in
    // the write task. A turn kept by any of them would make every later export answer "false"
    // without a dialog.
    const std::vector<Row> rows{
        {"a cancel", DialogStep::cancel(), false, "false"},
        {"an answer dropped uncalled", DialogStep::drop(), false, "false"},
        {"an answer without a local path", DialogStep::no_local_path(), false, "DIALOG_PATH_ERROR"},
        {"a write task that throws", DialogStep::choose(out_ / "fire.m3u8"), true,
         "PLAYLIST_EXPORT_FAILED"},
    };
    for (const auto& row : rows) {
        throw_on_write = row.throws;
        dialogs_->push(row.step);
        const auto outcome = export_playlist(any_playlist_);
        ASSERT_TRUE(outcome.answered) << row.reason;
        // A resolved answer is compared as a whole, a refusal by its code alone.
        EXPECT_EQ(outcome.resolved() ? outcome.json : code_of(outcome), row.answer) << row.reason;
        throw_on_write = false;
        EXPECT_TRUE(turn_is_free()) << row.reason;
    }
    // Repeats the throwing case to look at the details: the code is that of a failed write, but
    // the message is another one and the context carries the text of the exception.
    throw_on_write = true;
    dialogs_->push(DialogStep::choose(out_ / "fire.m3u8"));
    const auto failed = export_playlist(any_playlist_).value();
    EXPECT_EQ(failed["message"], "The playlist export task failed");
    EXPECT_EQ(failed["context"], "disk on fire");
    // The hook throws before anything is written, so no file may appear at the target.
    EXPECT_FALSE(stdfs::exists(out_ / "fire.m3u8"));
}

TEST_F(PlaylistExport, AForcedWriteFailureLeavesTheOldFileWhole) {
    // Files may grow to 4 KiB only while the export writes: the new text is far longer.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // A write past the file size limit raises SIGXFSZ, which ends the process by default. When it
    // is ignored the write fails with an error instead, and that is the failure wanted here.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process, so it is set in the hook, right before the export
    // writes, and not while the test still writes to its database.
    start({nullptr, nullptr, [before] {
               rlimit small = before;
               // Only the soft limit is lowered. The hard limit stays, so the process may raise
               // the soft one again afterwards.
               small.rlim_cur = 4'096;
               ::setrlimit(RLIMIT_FSIZE, &small);
           }});
    const auto id = playlist("Long");
    std::vector<std::int64_t> tracks;
    for (int i = 0; i < 200; ++i) {
        // One entry takes at least 97 bytes, so 200 of them make more than 19,000, well over the
        // 4,096 allowed.
        tracks.push_back(track("/m/" + std::string(60, 'p') + std::to_string(i) + ".flac", "Artist",
                               "Title " + std::to_string(i), 1000));
    }
    add_items(id, tracks);
    const auto target = out_ / "long.m3u8";
    const std::string old_text = "#EXTM3U\n#EXTINF:1,Old\n/m/old.flac\n";
    write_file(target, old_text);
    dialogs_->push(DialogStep::choose(target));
    const auto outcome = export_playlist(id);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The limit and the handler are back before the first ASSERT, which could leave the test early
    // and let the limit spoil the tests after it.
    std::signal(SIGXFSZ, previous_handler);
    ASSERT_EQ(code_of(outcome), "PLAYLIST_EXPORT_FAILED") << outcome.json;
    EXPECT_EQ(outcome.value()["message"], "Could not write the playlist file");
    EXPECT_EQ(read_file(target), old_text);
    // The old file must be the only one in the folder. This also catches a partly written file
    // left beside the target.
    for (const auto& entry : stdfs::directory_iterator(out_)) {
        EXPECT_EQ(entry.path(), target) << "no temporary file is left";
    }
}

// What a program run prints, through a file beside the test's folders.
std::string output_of(const std::string& command, const stdfs::path& scratch) {
    const auto out = scratch / "reader-output.txt";
    // Errors go into the same file, so that a failure message shows them. The redirection is
    // appended to the text, so in a chain like "cd / && mpv …" it applies to the last command.
    const int status = std::system((command + " > '" + out.string() + "' 2>&1").c_str());
    std::string text = read_file(out);
    stdfs::remove(out);
    if (status != 0) {
        // Reports the failure without ending the test; the caller goes on with whatever text there
        // was and then fails on its number of lines.
        ADD_FAILURE() << command << " failed:\n" << text;
    }
    return text;
}

// Splits each line at its tabs. With a tag, lines without it are dropped and the split starts
// behind it: for the tag "ENTRY\t" the line "x: ENTRY\ta\tb" gives "a" and "b". An empty tag takes
// every line whole.
std::vector<std::vector<std::string>> tab_lines(const std::string& text, std::string_view tag) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!tag.empty()) {
            const auto at = line.find(tag);
            if (at == std::string::npos) {
                continue;
            }
            line = line.substr(at + tag.size());
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        // The text behind the last tab is a field too, so n tabs give n + 1 fields, and an empty
        // title at the end is not lost.
        fields.push_back(line.substr(start));
        lines.push_back(std::move(fields));
    }
    return lines;
}

// Checks the export against two independent readers, one using Totem's playlist parser and one a
// script inside mpv, so the format is tested by how others understand it and not just by its
// bytes.
TEST_F(PlaylistExport, OtherPlayersReadTheExportInBothPathModes) {
    start();
    struct Fixture {
        std::string name, artist, title, base;
        double seconds;
    };
    // The names carry what readers may stumble over: a percent sign, spaces, non-ASCII letters and
    // a "#" at the very start.
    const std::vector<Fixture> fixtures{
        {"Café del Mar #1 100%.flac", "Sébastien", "Été indien", "flac", 2.0},
        {"two words.mp3", "", "Only a Title", "mp3", 3.0},
        {"#hash first.ogg", "東京事変", "群青日和", "vorbis", 4.0},
    };
    auto recipes = json::array();
    for (const auto& fixture : fixtures) {
        recipes.push_back({{"out", fixture.name},
                           {"base", fixture.base},
                           {"seconds", fixture.seconds},
                           {"probe", true}});
    }
    const auto music = work_.path() / "music" / "Ünïcode Folder";
    const auto manifest = zuno::testing::make_audio_files(music, recipes);
    const auto id = playlist("Readers");
    std::vector<std::int64_t> items;
    std::vector<std::int64_t> durations;
    for (const auto& fixture : fixtures) {
        // Takes the duration measured from the generated file, cut to whole milliseconds, because
        // mpv's own figure is compared with it later.
        const auto duration = manifest[fixture.name]["duration_ms"].get<double>();
        durations.push_back(static_cast<std::int64_t>(duration));
        items.push_back(track((music / fixture.name).string(), fixture.artist, fixture.title,
                              durations.back()));
    }
    add_items(id, {items[2], items[0], items[1]});  // not the order of the names
    // Must list the same order as the items added above: entry i of the playlist is fixture
    // order[i].
    const std::vector<std::size_t> order{2, 0, 1};
    const auto source = zuno::testing::source_folder();
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative paths" : "absolute paths");
        const auto lists = work_.path() / "lists";
        stdfs::create_directories(lists);
        const auto target = lists / (relative ? "relative.m3u8" : "absolute.m3u8");
        dialogs_->push(DialogStep::choose(target));
        ASSERT_EQ(export_playlist(id, relative).json, "true");
        const std::string text = read_file(target);
        // The full path of the music folder may appear in the absolute form only, so finding it
        // must be the opposite of `relative`.
        EXPECT_EQ(text.find(music.string()) == std::string::npos, relative) << text;

        const auto totem = tab_lines(
            output_of("/usr/bin/python3 '" +
                          (source / "tests/support/fixtures/read_playlist_with_totem.py").string() +
                          "' '" + target.string() + "'",
                      work_.path()),
            "");
        const auto mpv = tab_lines(
            output_of("cd / && mpv --no-config --ao=null --vo=null --no-video "
                      "--msg-level=all=error,mpv_list_playlist=info --script='" +
                          (source / "tests/support/fixtures/mpv_list_playlist.lua").string() +
                          "' --playlist='" + target.string() + "'",
                      work_.path()),
            "ENTRY\t");
        // Both lists are indexed below by the position in the playlist, so their sizes have to be
        // right first.
        ASSERT_EQ(totem.size(), order.size()) << text;
        ASSERT_EQ(mpv.size(), order.size()) << text;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto& fixture = fixtures[order[i]];
            const std::string title =
                fixture.artist.empty() ? fixture.title : fixture.artist + " - " + fixture.title;
            const auto file = stdfs::weakly_canonical(music / fixture.name);
            ASSERT_EQ(totem[i].size(), 2u);
            // Joining with an absolute path yields that path alone, so the same line handles both
            // modes. Resolving both sides removes the ".." steps before the comparison.
            EXPECT_EQ(stdfs::weakly_canonical(lists / totem[i][0]), file) << i;
            EXPECT_EQ(totem[i][1], title) << i;
            ASSERT_EQ(mpv[i].size(), 3u);
            EXPECT_EQ(stdfs::weakly_canonical(lists / mpv[i][0]), file) << i;
            EXPECT_EQ(mpv[i][1], title) << i;
            // The #EXTINF seconds are the stored duration, which the reader decodes again.
            const auto extinf = "#EXTINF:" + std::to_string((durations[order[i]] + 500) / 1000) +
                                "," + title + "\n";
            EXPECT_NE(text.find(extinf), std::string::npos) << extinf;
            // mpv reports seconds from its own reading of the file, so half a second of difference
            // from the stored duration is allowed.
            EXPECT_NEAR(std::stod(mpv[i][2]), static_cast<double>(durations[order[i]]) / 1000.0,
                        0.5)
                << i;
        }
    }
}

}  // namespace
}  // namespace zuno::core::playlists
