#pragma once
// The playlist file import through the headless host over one library root of real audio files,
// scanned by the real scan into a real library.db, shared by a whole suite: each test starts
// with a fresh import slot and token counter and no playlists. The scripted dialog service
// answers the dialogs; the import's parser and matcher can be swapped for one test through the
// rig's hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "library/hosted_roots_rig.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/commands/playlists/playlist_file_commands.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/playlists/playlist_files_state.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/shared_audio_files.hpp"

namespace zuno::core::playlists {

namespace stdfs = std::filesystem;

// What a test swaps in; empty: the program's own part.
struct ImportHooks {
    std::mutex mutex;
    std::function<std::expected<domain::m3u::M3uPlaylist, domain::m3u::M3uError>(std::string_view)>
        parse;
    std::function<void()> match;  // runs before the real matcher (a test makes it throw)
    std::function<void()> after_create;
};

// The library under `music()`:
//   Artist/Album/01 Song.flac   "Song One" by Band
//   Artist/Album/02 Other.mp3   "Song Two" by Band
//   Café/01.flac                "Café Noir" by Weiß
//   Singles/Blue.mp3            "Blue Monday" by Order
// and, made after the scan, Link.flac -> Artist/Album/01 Song.flac (found only by its key) and
// a copy of the MP3 outside the root, in `outside()`.
class ImportLibrary {
  public:
    ImportLibrary() : rig_("en") {
        const nlohmann::json recipes = nlohmann::json::array({
            {{"out", "song.flac"},
             {"base", "flac"},
             {"seconds", 1.0},
             {"tags", {{"title", "Song One"}, {"artist", {"Band"}}, {"album", "Album"}}}},
            {{"out", "other.mp3"},
             {"base", "mp3"},
             {"seconds", 1.0},
             {"tags", {{"title", "Song Two"}, {"artist", {"Band"}}, {"album", "Album"}}}},
            {{"out", "cafe.flac"},
             {"base", "flac"},
             {"seconds", 1.0},
             {"tags", {{"title", "Café Noir"}, {"artist", {"Weiß"}}, {"album", "Paris"}}}},
            {{"out", "blue.mp3"},
             {"base", "mp3"},
             {"seconds", 1.0},
             {"tags", {{"title", "Blue Monday"}, {"artist", {"Order"}}, {"album", "Singles"}}}},
        });
        const auto files = zuno::testing::shared_audio_files("playlist-import", recipes).folder;
        music_ = rig_.roots.folder("Music");
        const auto copy = [&](const char* name, const stdfs::path& relative) {
            stdfs::create_directories((music_ / relative).parent_path());
            stdfs::copy_file(files / name, music_ / relative);
        };
        copy("song.flac", "Artist/Album/01 Song.flac");
        copy("other.mp3", "Artist/Album/02 Other.mp3");
        copy("cafe.flac", "Café/01.flac");
        copy("blue.mp3", "Singles/Blue.mp3");
        const auto root_id = rig_.roots.add_root_row(music_);
        librarysync::testing::ManualClock clock;
        librarysync::ScanProgressReporter progress(rig_.roots.syncer().events, false, clock);
        librarysync::scan_library_root(rig_.roots.syncer(), {music_, {}, root_id}, progress,
                                       runtime::CancellationToken(), {});
        stdfs::create_symlink(music_ / "Artist/Album/01 Song.flac", music_ / "Link.flac");
        outside_ = rig_.roots.folder("Elsewhere") / "Stray.mp3";
        stdfs::copy_file(files / "other.mp3", outside_);
        lists_ = rig_.roots.folder("Lists");

        rig_.state->playlists = make_playlists_state(rig_.roots.store());
        ipc::PlaylistFileCommandOptions options;
        options.parse_playlist = [hooks = hooks_](std::string_view bytes) {
            std::unique_lock lock(hooks->mutex);
            auto parse = hooks->parse;
            lock.unlock();
            return parse ? parse(bytes) : domain::m3u::parse_m3u(bytes);
        };
        options.match_entries = [hooks = hooks_](auto entries, auto index, auto base,
                                                 auto folders) {
            std::unique_lock lock(hooks->mutex);
            auto match = hooks->match;
            lock.unlock();
            if (match) {
                match();
            }
            return m3u::match_playlist_entries(std::move(entries), std::move(index),
                                               std::move(base), std::move(folders));
        };
        options.after_import_create = [hooks = hooks_] {
            std::unique_lock lock(hooks->mutex);
            auto after = hooks->after_create;
            lock.unlock();
            if (after) {
                after();
            }
        };
        ipc::register_playlist_file_commands(rig_.host.router(), rig_.host.runtime().blocking(),
                                             std::move(options));
    }

    library::testing::HostedRootsRig& rig() { return rig_; }
    const stdfs::path& music() const { return music_; }
    const stdfs::path& outside() const { return outside_; }
    const stdfs::path& lists() const { return lists_; }
    ImportHooks& hooks() { return *hooks_; }
    stdfs::path db_path() const { return music_.parent_path().parent_path() / "library.db"; }

  private:
    library::testing::HostedRootsRig rig_;
    stdfs::path music_;
    stdfs::path outside_;
    stdfs::path lists_;
    std::shared_ptr<ImportHooks> hooks_ = std::make_shared<ImportHooks>();
};

class PlaylistImportTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { library_ = new ImportLibrary(); }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    void SetUp() override {
        rig().state->playlist_files = std::make_shared<PlaylistFilesState>();
        files_ = rig().state->playlist_files;
        sql().exec("DELETE FROM playlist_items; DELETE FROM playlists");
        reset_hooks();
    }
    static void reset_hooks() {
        std::lock_guard lock(hooks().mutex);
        hooks().parse = {};
        hooks().match = {};
        hooks().after_create = {};
    }
    void TearDown() override {
        while (dialogs().answer_held(std::nullopt)) {
        }
        rig().host.clear_events();
    }

    static library::testing::HostedRootsRig& rig() { return library_->rig(); }
    static zuno::testing::SqlFile& sql() { return rig().roots.sql(); }
    static dialogs::ScriptedDialogService& dialogs() { return *rig().dialogs; }
    static ImportHooks& hooks() { return library_->hooks(); }
    static const stdfs::path& music() { return library_->music(); }
    static std::string at(const stdfs::path& relative) { return (music() / relative).string(); }

    // A playlist file of `bytes` in the lists folder (or at an absolute path).
    static stdfs::path write_list(const stdfs::path& name, const std::string& bytes) {
        const auto path = name.is_absolute() ? name : library_->lists() / name;
        stdfs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    // playlist_import_open with the dialog answering `step`.
    ipc::InvokeOutcome open(dialogs::DialogStep step) {
        dialogs().push(std::move(step));
        return rig().call("playlist_import_open");
    }
    ipc::InvokeOutcome open_file(const stdfs::path& path) {
        return open(dialogs::DialogStep::choose(path));
    }
    ipc::InvokeOutcome confirm(std::uint32_t token, const std::string& name) {
        return rig().call("playlist_import_confirm", {{"token", token}, {"name", name}});
    }

    // Starts a command whose dialog is held open, and waits until it is.
    struct Pending {
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<ipc::ReplyKind> kind = std::make_shared<ipc::ReplyKind>();
        std::shared_ptr<std::string> json = std::make_shared<std::string>();
    };
    Pending start_held(std::string_view command, nlohmann::json args = nlohmann::json::object()) {
        const auto before = dialogs().held();
        dialogs().push(dialogs::DialogStep::hold());
        Pending pending;
        rig().host.router().invoke({std::string(command),
                                    std::move(args),
                                    {},
                                    [pending](ipc::ReplyKind kind, std::string text) {
                                        *pending.kind = kind;
                                        *pending.json = std::move(text);
                                        *pending.done = true;
                                    }});
        EXPECT_TRUE(zuno::testing::eventually(
            [&] {
                rig().host.main_thread().run_pending();
                return dialogs().held() == before + 1;
            },
            std::chrono::seconds(30)));
        return pending;
    }
    bool wait_for(const Pending& pending) {
        return rig().host.main_thread().run_until([&] { return pending.done->load(); },
                                                  std::chrono::seconds(60));
    }

    // The turn is free: the next open shows its dialog; it is cancelled, answers null and
    // takes no token.
    bool turn_is_free() {
        const auto before = dialogs().open_requests().size();
        const auto outcome = open(dialogs::DialogStep::cancel());
        return outcome.json == "null" && dialogs().open_requests().size() == before + 1;
    }

    // The bytes of library.db and its write-ahead log.
    static std::string database_bytes() {
        std::string all;
        for (const auto* suffix : {"", "-wal"}) {
            std::ifstream in(library_->db_path().string() + suffix, std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
            all += '|';
        }
        return all;
    }

    // The stored paths of a playlist's items, in order.
    static std::vector<std::string> item_paths(std::int64_t playlist_id) {
        return sql().rows(
            "SELECT t.path FROM playlist_items i JOIN tracks t ON t.id = i.track_id WHERE "
            "i.playlist_id = " +
            std::to_string(playlist_id) + " ORDER BY i.position, i.id");
    }
    static std::int64_t playlist_count() {
        return std::stoll(sql().one("SELECT count(*) FROM playlists"));
    }

    static std::string code_of(const ipc::InvokeOutcome& outcome) { return rig().code_of(outcome); }
    static std::string message_of(const ipc::InvokeOutcome& outcome) {
        return outcome.resolved() ? "" : outcome.value().value("message", outcome.json);
    }

    static ImportLibrary* library_;
    std::shared_ptr<PlaylistFilesState> files_;
};

inline ImportLibrary* PlaylistImportTest::library_ = nullptr;

}  // namespace zuno::core::playlists
