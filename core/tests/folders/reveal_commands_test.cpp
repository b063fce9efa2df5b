// track_reveal and folder_reveal through the headless host on a real library.db and real
// folders and links, with a recording reveal service: what each one shows (canonical paths, the
// audio file of a CUE track, the right one of two roots whose names share a prefix, a file named
// as a folder), what each refuses and with which code (the argument checks before any read, a
// track that is gone, a root that may not be used, a link that leads out), and the failures of
// the two tasks and of the service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/folders/folder_commands.hpp"
#include "zuno/core/dialogs/recording_reveal_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::ipc {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;
using zuno::testing::sql_quote;

// The parent folders are made first because an output stream creates a file but no folders. The
// stream is a temporary, so the file is written and closed by the time this returns.
void touch_file(const stdfs::path& path) {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path) << "audio";
}

class RevealCommands : public ::testing::Test {
  protected:
    RevealCommands() {
        // Two roots whose names share a prefix, a disabled one, one whose status is not "ok"
        // (its tracks still marked online), a removed one, and a folder outside every root.
        for (const char* name : {"m/a.flac", "m/sub/b.flac", "m/album.flac", "m/vanishing.flac",
                                 "m2/c.flac", "dis/d.flac", "odd/e.flac", "outside/o.flac"}) {
            // Creating the files also creates the root folders. Some rows below get no file on
            // purpose, and neither does the removed root get a folder.
            touch_file(base / name);
        }
        stdfs::create_directories(base / "m/a/b");
        stdfs::create_directories(base / "m/AC:DC");
        // Both links sit under root 1 by name while their targets lie in "outside". Each target
        // exists, so a refusal can only come from where the link leads and not from a missing
        // file.
        stdfs::create_directory_symlink(base / "outside", base / "m/link-out");
        stdfs::create_symlink(base / "outside/o.flac", base / "m/leaving.flac");
        {
            auto made = store::open_store(base / "library.db");
            EXPECT_TRUE(made.has_value());
            store::close_store_pools(made->store);
        }
        // The tables come from the opening above, whose pools are closed again before rows are
        // written through this connection.
        sql.emplace(base / "library.db");
        // The ids are fixed numbers because the tracks below and the folder cases refer to the
        // roots by them.
        root(1, "m", 1, "ok");
        root(2, "m2", 1, "ok");
        root(3, "dis", 0, "ok");
        root(4, "odd", 1, "offline");
        // This root is enabled and its track carries no offline mark, so only the root's own
        // status can cause the refusal.
        root(5, "gone", 1, "removed");
        ids.a = track(1, "m/a.flac");
        // The fourth value is the CUE track number. It makes the stored path a virtual one, which
        // the command must turn back into m/album.flac.
        ids.cue = track(1, "m/album.flac", false, false, 2);
        // No such file was created above. The row looks present, so the command finds the track
        // and fails only at the disk.
        ids.deleted = track(1, "m/deleted.flac");
        ids.leaving = track(1, "m/leaving.flac");
        ids.vanishing = track(1, "m/vanishing.flac");
        // The file of this track does exist. The refusal must therefore come from the missing mark
        // in the row and not from a look at the disk.
        ids.missing = track(1, "m/sub/b.flac", true);
        ids.in_m2 = track(2, "m2/c.flac");
        ids.disabled = track(3, "dis/d.flac");
        ids.odd = track(4, "odd/e.flac");
        // Root 1 is in order, so the mark on the row alone decides here. There is no file either,
        // yet the expected code is TRACK_NOT_FOUND, which shows that the row is judged before the
        // disk.
        ids.offline = track(1, "m/sub/off.flac", false, true);

        store::OpenOptions options;
        // The observer belongs to this second opening only, so neither the creation of the tables
        // nor the fixture's own inserts are recorded. The lock is there because statements may run
        // on another thread than the test.
        options.hooks.statement_observer = [this](std::string_view text) {
            const std::lock_guard lock(mutex);
            statements.emplace_back(text);
        };
        auto opened = store::open_store(base / "library.db", options);
        EXPECT_TRUE(opened.has_value());
        store = std::make_shared<const store::Store>(opened->store);
        auto state = std::make_shared<AppState>();
        state->store = store;
        state->catalog = catalog::make_catalog_store(*store);
        host.app().states().manage(state);
        // The commands get the service by its interface type. The fixture keeps the recording
        // type, which it needs to read what was shown and to make the service fail.
        host.app().states().manage(std::shared_ptr<dialogs::RevealService>(reveal));
        FolderCommandOptions folder_options;
        folder_options.before_task = [this](std::string_view task) {
            std::function<void(std::string_view)> hook;
            {
                // The hook is copied under the lock and called after the lock is released. A hook
                // that called set_before_task or statements_run while the lock was held would
                // block for ever, as this mutex can't be locked twice by one thread.
                const std::lock_guard lock(mutex);
                hook = before_task;
            }
            // With no hook set the function is empty, and calling an empty std::function throws.
            if (hook) {
                hook(task);
            }
        };
        register_folder_commands(host.router(), host.runtime().blocking(), folder_options);
    }
    ~RevealCommands() override { store::close_store_pools(*store); }

    // The name is both the folder under the temporary base and the stored absolute path, so rows
    // and disk agree without a path being written twice.
    void root(int id, const std::string& name, int enabled, const std::string& status) {
        sql->exec("INSERT INTO library_roots (id, path, added_at, enabled, status) VALUES (" +
                  std::to_string(id) + ", " + sql_quote((base / name).string()) + ", 1, " +
                  std::to_string(enabled) + ", " + sql_quote(status) + ")");
    }

    // The relative path starts with the root's folder name, which is cut off for the stored form:
    // "m/sub/b.flac" is stored as "sub/b.flac". A CUE number above 0 changes only the absolute
    // path, and the relative one still names the audio file.
    std::int64_t track(int root_id, const std::string& rel, bool missing = false,
                       bool offline = false, int cue = 0) {
        std::string path = (base / rel).string();
        if (cue > 0) {
            path = domain::cue::virtual_path(path, static_cast<std::uint8_t>(cue));
        }
        sql->exec(
            "INSERT INTO tracks (root_id, path, rel_path, title, codec, added_at, updated_at, "
            "missing_since, root_offline) VALUES (" +
            std::to_string(root_id) + ", " + sql_quote(path) + ", " +
            sql_quote(rel.substr(rel.find('/') + 1)) + ", 't', 'flac', 1, 1, " +
            (missing ? "5" : "NULL") + ", " + (offline ? "1" : "0") + ")");
        // This is the id of the insert just made, so no other insert may come between the two
        // statements.
        return sql->last_insert_rowid();
    }

    // The hook stays in place for every later command until it is replaced. It is set under the
    // same lock the running task takes to copy it.
    void set_before_task(std::function<void(std::string_view)> hook) {
        const std::lock_guard lock(mutex);
        before_task = std::move(hook);
    }

    // The list only grows, so a test compares the count before and after a command instead of
    // expecting a fixed number.
    std::size_t statements_run() {
        const std::lock_guard lock(mutex);
        return statements.size();
    }

    // Either the shown path is set, or both the code and the message are. A case with none of them
    // would compare the reply with null pointers.
    struct Case {
        const char* reason;
        const char* command;
        json args;
        std::optional<stdfs::path> shown;  // the item shown, or
        const char* code = nullptr;        // the error's code and message
        const char* message = nullptr;
    };

    void run(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.reason);
            // The service's record is never emptied between cases, so each case is judged by how
            // much the record grew: by one for a success and not at all for a refusal.
            const auto before = reveal->shown().size();
            auto outcome = host.invoke(c.command, c.args);
            ASSERT_TRUE(outcome.answered);
            const auto shown = reveal->shown();
            if (c.shown) {
                ASSERT_TRUE(outcome.resolved()) << outcome.json;
                EXPECT_EQ(outcome.value(), json(nullptr));
                // The length is asserted first, because the last element is read right after and
                // an empty list has none.
                ASSERT_EQ(shown.size(), before + 1);
                EXPECT_EQ(shown.back(), *c.shown);
                continue;
            }
            ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
            const auto wire = outcome.value();
            EXPECT_EQ(wire["code"], c.code);
            EXPECT_EQ(wire["message"], c.message);
            EXPECT_EQ(wire["severity"], "warning");
            EXPECT_EQ(shown.size(), before);
        }
    }

    // The two commands take different shapes: the track id sits at the top level, while the
    // folder's two values are nested under "args".
    static json track_args(std::int64_t id) { return {{"trackId", id}}; }
    static json folder_args(std::int64_t root, const std::string& rel) {
        return {{"args", {{"rootId", root}, {"relPath", rel}}}};
    }

    // Declared first so that the temporary folder outlives the members that use files in it.
    zuno::testing::TempFolder base;
    std::optional<zuno::testing::SqlFile> sql;
    std::shared_ptr<const store::Store> store;
    // The service is created with the members, so it exists when the constructor's body hands it
    // to the host.
    std::shared_ptr<dialogs::RecordingRevealService> reveal =
        std::make_shared<dialogs::RecordingRevealService>();
    HeadlessHost host;
    struct {
        std::int64_t a, cue, deleted, leaving, vanishing, missing, in_m2, disabled, odd, offline;
    } ids{};
    std::mutex mutex;
    std::vector<std::string> statements;
    std::function<void(std::string_view)> before_task;
};

// A missing track, one marked offline and an unknown id share this code, so the page can't tell
// them apart. The refusals for a root or a link use the other one.
constexpr const char* kRevealNotFound = "TRACK_NOT_FOUND";
constexpr const char* kRevealNotFoundText = "This track no longer exists";
constexpr const char* kRevealRejected = "FS_PATH_REJECTED";
constexpr const char* kRevealRejectedText = "The path is not inside this library folder";
constexpr const char* kRevealFailed = "FOLDER_REVEAL_FAILED";

TEST_F(RevealCommands, TrackRevealShowsTheAudioFileUnderItsRoot) {
    // The paths expected here are on disk, not the stored ones. For /m2 the danger is the shared
    // prefix: its path begins with the text of /m, so a plain comparison of text would match the
    // wrong root.
    run({
        {"a present track's file, selected", "track_reveal", track_args(ids.a), base / "m/a.flac"},
        {"a CUE slice shows the audio file the sheet cuts", "track_reveal", track_args(ids.cue),
         base / "m/album.flac"},
        {"a track of /m2 is resolved against /m2, not /m", "track_reveal", track_args(ids.in_m2),
         base / "m2/c.flac"},
        {"a missing track",
         "track_reveal",
         track_args(ids.missing),
         {},
         kRevealNotFound,
         kRevealNotFoundText},
        {"a track of an offline root",
         "track_reveal",
         track_args(ids.offline),
         {},
         kRevealNotFound,
         kRevealNotFoundText},
        {"an id no track has",
         "track_reveal",
         track_args(9999),
         {},
         kRevealNotFound,
         kRevealNotFoundText},
        {"a present track whose file was deleted",
         "track_reveal",
         track_args(ids.deleted),
         {},
         "LIBRARY_PATH_NOT_FOUND",
         "Could not access the selected folder"},
        {"a disabled root's track",
         "track_reveal",
         track_args(ids.disabled),
         {},
         kRevealRejected,
         kRevealRejectedText},
        {"the track of a root whose status is not ok",
         "track_reveal",
         track_args(ids.odd),
         {},
         kRevealRejected,
         kRevealRejectedText},
        {"a link inside the root that leads out",
         "track_reveal",
         track_args(ids.leaving),
         {},
         kRevealRejected,
         kRevealRejectedText},
    });
}

TEST_F(RevealCommands, FolderRevealShowsWhatTheRelativePathNames) {
    // Three spellings, with a backslash, with doubled and trailing slashes and in the plain form,
    // must all lead to this one folder.
    const auto ab = base / "m/a/b";
    // A disabled root differs between the two commands: its folder is shown here, while a track in
    // it is refused by track_reveal. The folder behind the link does exist, so its code is the
    // rejected path and not the missing folder.
    run({
        {"the root itself", "folder_reveal", folder_args(1, ""), base / "m"},
        {"backslashes separate names", "folder_reveal", folder_args(1, "a\\b"), ab},
        {"empty names and a trailing separator are ignored", "folder_reveal",
         folder_args(1, "a//b/"), ab},
        {"the plain form", "folder_reveal", folder_args(1, "a/b"), ab},
        {"a colon is an ordinary character", "folder_reveal", folder_args(1, "AC:DC"),
         base / "m/AC:DC"},
        {"a file named as a folder is shown", "folder_reveal", folder_args(1, "sub/b.flac"),
         base / "m/sub/b.flac"},
        {"a disabled root's folder is shown", "folder_reveal", folder_args(3, ""), base / "dis"},
        {"a folder that does not exist",
         "folder_reveal",
         folder_args(1, "nope"),
         {},
         "LIBRARY_PATH_NOT_FOUND",
         "Could not access the selected folder"},
        {"a folder reached through a link that leads out",
         "folder_reveal",
         folder_args(1, "link-out"),
         {},
         kRevealRejected,
         kRevealRejectedText},
        {"a removed root",
         "folder_reveal",
         folder_args(5, ""),
         {},
         "LIBRARY_ROOT_NOT_FOUND",
         "This library folder does not exist"},
    });
}

// Most cases name root 1, which exists, so the refusal can't be put down to an unknown root. The
// case with id 0 and a bad path shows that the id is checked first.
TEST_F(RevealCommands, TheArgumentChecksComeBeforeAnyRead) {
    const struct {
        const char* reason;
        const char* command;
        json args;
        const char* label;
    } cases[] = {
        {"track id 0", "track_reveal", track_args(0), "track id"},
        {"a negative track id", "track_reveal", track_args(-4), "track id"},
        {"root id 0, even with a bad path", "folder_reveal", folder_args(0, "../x"), "root id"},
        {"a parent step", "folder_reveal", folder_args(1, "../x"), "folder path"},
        {"a current step", "folder_reveal", folder_args(1, "./x"), "folder path"},
        {"an absolute path", "folder_reveal", folder_args(1, "/x"), "folder path"},
        {"a leading backslash", "folder_reveal", folder_args(1, "\\x"), "folder path"},
        {"a tab", "folder_reveal", folder_args(1, "a\tb"), "folder path"},
        {"4,097 characters", "folder_reveal", folder_args(1, std::string(4097, 'x')),
         "folder path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto before = statements_run();
        auto outcome = host.invoke(c.command, c.args);
        ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
        EXPECT_EQ(outcome.value()["code"], "IPC_INVALID_ARGUMENT");
        EXPECT_EQ(outcome.value()["message"], std::string("Invalid argument: ") + c.label);
        // An unchanged count proves that the command was refused before any statement ran on the
        // store.
        EXPECT_EQ(statements_run(), before);
    }
    // This looks at the requests and not just at what was shown, so a call that reached the
    // service and failed there would be noticed too.
    EXPECT_TRUE(reveal->requests().empty());
    // 4,096 characters pass the check (and then name no folder).
    auto longest = host.invoke("folder_reveal", folder_args(1, std::string(4096, 'x')));
    EXPECT_NE(longest.value()["code"], "IPC_INVALID_ARGUMENT") << longest.json;
}

TEST_F(RevealCommands, AnItemGoneBeforeTheRevealIsNotShown) {
    // The hook runs just before the named task. The lookup has already found the file at that
    // point, and it is gone when the reveal starts.
    set_before_task([this](std::string_view task) {
        if (task == "reveal") {
            stdfs::remove(base / "m/vanishing.flac");
        }
    });
    auto outcome = host.invoke("track_reveal", track_args(ids.vanishing));
    ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
    // The code is the reveal's own. A file that is absent already at the lookup gives
    // LIBRARY_PATH_NOT_FOUND instead, as the deleted track shows.
    EXPECT_EQ(outcome.value()["code"], kRevealFailed);
    EXPECT_EQ(outcome.value()["message"], "Could not show the item in the file manager");
    EXPECT_TRUE(reveal->shown().empty());
}

TEST_F(RevealCommands, ATaskThatDoesNotFinishNamesItsTask) {
    const struct {
        const char* task;
        const char* message;
    } tasks[] = {
        {"lookup", "The folder lookup task failed"},
        {"reveal", "The file manager task failed"},
    };
    for (const auto& t : tasks) {
        // The name is copied into the hook, which stays set after this statement ends. Each round
        // replaces the hook of the one before.
        set_before_task([name = std::string(t.task)](std::string_view task) {
            // The other task passes untouched, so in the second round the lookup succeeds and only
            // the reveal fails.
            if (task == name) {
                throw std::runtime_error("made to fail");
            }
        });
        // Both commands use items that exist, so without the hook either would succeed. Two tasks
        // times two commands make four failures, and none may leave anything shown.
        for (const auto& [command, args] : {std::pair{"track_reveal", track_args(ids.a)},
                                            std::pair{"folder_reveal", folder_args(1, "a/b")}}) {
            SCOPED_TRACE(std::string(t.task) + " " + command);
            auto outcome = host.invoke(command, args);
            ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
            EXPECT_EQ(outcome.value()["code"], kRevealFailed);
            EXPECT_EQ(outcome.value()["message"], t.message);
            EXPECT_EQ(outcome.value()["severity"], "warning");
        }
    }
    EXPECT_TRUE(reveal->shown().empty());
}

TEST_F(RevealCommands, AServiceThatFailsIsTheRevealsFailure) {
    // The root folder exists, so the lookup succeeds and the failure is the service's. Its own
    // text does not reach the page, which gets the fixed message instead.
    reveal->fail_with("no file manager here");
    auto outcome = host.invoke("folder_reveal", folder_args(1, ""));
    ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
    EXPECT_EQ(outcome.value()["code"], kRevealFailed);
    EXPECT_EQ(outcome.value()["message"], "Could not show the item in the file manager");
}

}  // namespace
}  // namespace zuno::core::ipc
