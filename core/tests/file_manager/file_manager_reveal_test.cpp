// The file manager reveal on a real D-Bus session. The CTest entry runs this program under a
// dbus-run-session of its own whose activation folders are empty, so no real file manager can
// start and no other test shares the bus. A stand-in of ours (zuno-file-manager-standin) plays
// the file manager; for the fallback, a temporary XDG_DATA_HOME holds a .desktop entry whose
// command records its arguments, made the default for folders by a mimeapps.list in a temporary
// XDG_CONFIG_HOME. Both are set in main, before GIO reads them.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gtk/file_manager.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/temp_folder.hpp"

extern char** environ;

namespace zuno::core::platform::gtk {
namespace {

namespace stdfs = std::filesystem;

// The folders main made for the desktop entry and what its command records.
struct DesktopSetup {
    stdfs::path base;
    stdfs::path opened;  // one line per argument the recording command received
};
// Points at a local variable of main, set before the tests run and valid until they have finished.
DesktopSetup* desktop = nullptr;

// A file that does not exist gives an empty list and no error, which covers the time before the
// first call or opening is recorded.
std::vector<std::string> read_lines(const stdfs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// What the recording command was handed, once `expected` is among it.
bool opened_with(const stdfs::path& expected) {
    // Polls because the recording command is a separate process that may write after the reveal
    // has returned. The record keeps growing over the whole run, so each test must look for a
    // folder that no other test opens.
    return zuno::testing::eventually([&] {
        for (const auto& line : read_lines(desktop->opened)) {
            if (line == expected.string()) {
                return true;
            }
        }
        return false;
    });
}

// The stand-in, started on this program's bus and ended (SIGTERM, then waited for) at the end.
class StandIn {
  public:
    explicit StandIn(const zuno::testing::TempFolder& folder, std::vector<std::string> extra = {})
        : record_(folder / "calls.jsonl"), ready_(folder / "standin-ready") {
        std::vector<std::string> args = {ZUNO_FILE_MANAGER_STANDIN, record_.string(),
                                         ready_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& arg : args) {
            // These pointers lead into the strings of args, so args must be complete before this
            // loop and stay unchanged until the spawn. The list has to end with a null pointer.
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        // posix_spawn returns an error number instead of setting errno, so anything but 0 is a
        // failure. It takes the program's path as given and does not search PATH.
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("could not start the stand-in");
        }
        if (!zuno::testing::eventually([&] { return stdfs::exists(ready_); })) {
            throw std::runtime_error("the stand-in did not take the name");
        }
    }
    ~StandIn() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would signal and wait for the same process a second time.
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Reads the whole record again each time, one JSON object per line, so a result is a snapshot
    // that later calls do not change.
    std::vector<nlohmann::json> calls() const {
        std::vector<nlohmann::json> out;
        for (const auto& line : read_lines(record_)) {
            out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }

  private:
    stdfs::path record_;
    stdfs::path ready_;
    pid_t pid_ = 0;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copies the text, because the pointer from getenv may no longer hold the old value
            // after setenv.
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An unset variable and an empty one are different states, so a variable that was unset
        // before is removed again instead of being set to "".
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// Decodes the percent escapes back to the raw bytes of the file name. A URI that cannot be decoded
// is recorded as a test failure and gives an empty path, which then matches no item either.
stdfs::path path_of_uri(const std::string& uri) {
    GError* error = nullptr;
    gchar* name = g_filename_from_uri(uri.c_str(), nullptr, &error);
    if (name == nullptr) {
        std::string text = error->message;
        g_error_free(error);
        ADD_FAILURE() << text;
        return {};
    }
    // The path copies the name, so the buffer from GLib can be freed right after.
    stdfs::path path(name);
    g_free(name);
    return path;
}

void make_file(const stdfs::path& path) {
    std::ofstream(path) << "audio";
}

TEST(FileManagerReveal, ShowItemsGetsOneUriThatNamesTheExactPath) {
    zuno::testing::TempFolder folder("zuno-reveal");
    StandIn standin(folder);
    FileManagerReveal reveal;
    // In a URI, # starts a fragment, ? starts a query and % starts an escape, so each must be
    // escaped to survive. The byte 0xff is never valid UTF-8. That last name is joined from two
    // strings because the b of "byte" is a hex digit and would otherwise be read as part of the
    // \xff escape.
    const std::vector<std::string> names = {"with space.flac",
                                            "hash#.flac",
                                            "per%cent.flac",
                                            "what?.flac",
                                            "\u00dcn\u00efc\u00f6d\u00e9 \u65e5\u672c.flac",
                                            std::string("bad\xff") + "byte.flac"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto item = folder / name;
        make_file(item);
        ASSERT_TRUE(reveal.show_item(item).has_value());
        // Read at once without polling: the call must already be recorded when show_item returns.
        const auto calls = standin.calls();
        ASSERT_FALSE(calls.empty());
        const auto& call = calls.back();
        EXPECT_EQ(call["method"], "ShowItems");
        EXPECT_EQ(call["startupId"], "");
        ASSERT_EQ(call["uris"].size(), 1u);
        // Compares the raw bytes of both names, so any change made by escaping or by a change of
        // encoding would show.
        EXPECT_EQ(path_of_uri(call["uris"][0].get<std::string>()).native(), item.native());
    }
    EXPECT_EQ(standin.calls().size(), names.size());
}

TEST(FileManagerReveal, AMissingItemIsAnErrorAndNothingIsAsked) {
    zuno::testing::TempFolder folder("zuno-reveal");
    StandIn standin(folder);
    FileManagerReveal reveal;
    auto shown = reveal.show_item(folder / "not-there.flac");
    ASSERT_FALSE(shown.has_value());
    // The file name has a hyphen in "not-there", so the words with a space can only come from the
    // message itself.
    EXPECT_NE(shown.error().find("not there"), std::string::npos) << shown.error();
    EXPECT_TRUE(standin.calls().empty());
}

TEST(FileManagerReveal, WithNobodyServingTheParentFolderOpensWithTheDefaultHandler) {
    zuno::testing::TempFolder folder("zuno-reveal");
    const auto album = folder / "album";
    stdfs::create_directories(album);
    make_file(album / "song.flac");
    FileManagerReveal reveal;
    ASSERT_TRUE(reveal.show_item(album / "song.flac").has_value());
    EXPECT_TRUE(opened_with(album));
}

TEST(FileManagerReveal, AServiceThatKnowsNoSuchMethodFallsBackAndOtherErrorsFail) {
    zuno::testing::TempFolder folder("zuno-reveal");
    const auto album = folder / "unknown-method";
    stdfs::create_directories(album);
    make_file(album / "song.flac");
    {
        StandIn standin(folder, {"--error", "org.freedesktop.DBus.Error.UnknownMethod"});
        FileManagerReveal reveal;
        ASSERT_TRUE(reveal.show_item(album / "song.flac").has_value());
        EXPECT_TRUE(opened_with(album));
    }
    zuno::testing::TempFolder other("zuno-reveal");
    StandIn failing(other, {"--error", "org.example.FileManager.Broken"});
    FileManagerReveal reveal;
    auto shown = reveal.show_item(album / "song.flac");
    ASSERT_FALSE(shown.has_value());
    EXPECT_NE(shown.error().find("told to fail"), std::string::npos) << shown.error();
}

TEST(FileManagerReveal, AFileManagerThatNeverAnswersCountsAsAskedWithoutTheFallback) {
    zuno::testing::TempFolder folder("zuno-reveal");
    const auto slow = folder / "slow";
    stdfs::create_directories(slow);
    make_file(slow / "song.flac");
    {
        StandIn standin(folder, {"--never-answer"});
        // The short timeout of 200 ms keeps the test from waiting long for a reply that never
        // comes. Running out of time still counts as success, because the request was delivered.
        FileManagerReveal reveal(FileManagerRevealOptions{.show_items_timeout_ms = 200});
        ASSERT_TRUE(reveal.show_item(slow / "song.flac").has_value());
        ASSERT_EQ(standin.calls().size(), 1u);
    }
    // A later fallback is recorded; the slow one's folder never was.
    const auto later = folder / "later";
    stdfs::create_directories(later);
    FileManagerReveal reveal;
    ASSERT_TRUE(reveal.open_with_default(later).has_value());
    ASSERT_TRUE(opened_with(later));
    for (const auto& line : read_lines(desktop->opened)) {
        EXPECT_NE(line, slow.string());
    }
}

TEST(FileManagerReveal, OpenWithDefaultHandsAFolderToTheDefaultHandler) {
    zuno::testing::TempFolder folder("zuno-reveal");
    // The space in the name matters: the command records one line per argument, so a path split at
    // the space would give two lines and match neither.
    const auto target = folder / "opened folder";
    stdfs::create_directories(target);
    FileManagerReveal reveal;
    ASSERT_TRUE(reveal.open_with_default(target).has_value());
    EXPECT_TRUE(opened_with(target));
}

TEST(FileManagerReveal, WithoutASessionBusTheParentFolderOpens) {
    zuno::testing::TempFolder folder("zuno-reveal");
    const auto album = folder / "no-bus";
    stdfs::create_directories(album);
    make_file(album / "song.flac");
    // Must start before the address is changed, because the child inherits the environment and
    // would otherwise look for the dead bus too.
    StandIn standin(folder);  // on the real bus, which the reveal cannot reach
    // No socket exists at this path, so connecting fails. The old address is put back when the
    // test ends, which later tests rely on.
    ScopedEnv nowhere("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zuno-test-bus");
    FileManagerReveal reveal;
    ASSERT_TRUE(reveal.show_item(album / "song.flac").has_value());
    EXPECT_TRUE(opened_with(album));
    EXPECT_TRUE(standin.calls().empty());
}

}  // namespace
}  // namespace zuno::core::platform::gtk

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Checked before anything is set up, so a run without a bus ends with a clear message instead
    // of a row of failing tests.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        std::fprintf(stderr, "no session bus: run this program under dbus-run-session\n");
        return 1;
    }
    namespace stdfs = std::filesystem;
    zuno::testing::TempFolder base("zuno-reveal-desktop");
    // opened.txt is only named here. It comes into being when the command first runs, and until
    // then it reads as an empty list.
    zuno::core::platform::gtk::DesktopSetup setup{base.path(), base / "opened.txt"};
    zuno::core::platform::gtk::desktop = &setup;
    const auto data = base / "data";
    const auto config = base / "config";
    stdfs::create_directories(data / "applications");
    stdfs::create_directories(config);
    const auto script = base / "record-opened.sh";
    // Writes each argument on a line of its own and appends, so one opening does not erase the
    // record of an earlier one.
    std::ofstream(script) << "#!/bin/sh\nfor arg in \"$@\"; do printf '%s\\n' \"$arg\" >>'"
                          << setup.opened.string() << "'; done\n";
    // A newly written file is not executable, and without that permission the desktop entry could
    // not start the script.
    stdfs::permissions(script, stdfs::perms::owner_all);
    // %f stands for a single local path, which is what opened_with compares against. The type
    // inode/directory is the one given to folders, so this entry can handle them.
    std::ofstream(data / "applications" / "zuno-test-recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script.string()
        << " %f\nMimeType=inode/directory;\nTerminal=false\n";
    // The name must match the file name of the entry written above, or folders would have no such
    // default handler.
    std::ofstream(config / "mimeapps.list")
        << "[Default Applications]\ninode/directory=zuno-test-recorder.desktop\n";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    return RUN_ALL_TESTS();
}
