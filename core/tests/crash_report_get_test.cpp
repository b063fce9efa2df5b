// crash_report_get on a real library.db: when it answers, what each field keeps, the exact caps
// and the report text.
#include <gtest/gtest.h>

#include "helpers/library_sql.hpp"
#include "helpers/temp_folder.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/commands/diagnostics/crash_commands.hpp"
#include "zuno/core/crash/crash_report_text.hpp"
#include "zuno/core/ipc/build_target.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;
using zuno::testing::repeated_text;

// Fixed sources keep the results independent of the machine's real account. The lookup by name has
// no value for any variable, so /home/owner can come only from the profile source.
HomeFolderSources owner_home() {
    return {[] { return std::optional<std::string>("/home/owner"); },
            [](std::string_view) { return std::optional<std::string>(); }};
}

class CrashReportGet : public ::testing::Test {
  protected:
    // The order matters: the settings service takes the opened store, and the insert needs the
    // library_roots table to exist. The state is filled here but not yet managed by the host.
    // offer() does that, or the test itself when it wants to ask before a report is offered.
    CrashReportGet() {
        register_crash_commands(host.router(), owner_home());
        register_app_commands(host.router(), AppCommandServices{"2.40.5", {}});
        auto opened = store::open_store(folder / "library.db");
        EXPECT_TRUE(opened.has_value());
        store = std::make_shared<const store::Store>(opened->store);
        domain::Settings settings;
        settings.library.path = "/data/Library/";
        state->store = store;
        state->settings = std::make_shared<SettingsService>(*store, settings);
        sql.exec(
            "INSERT INTO library_roots (id, path, added_at) VALUES "
            "(1, '/home/owner/Music', 0)");
    }
    // The body runs before the members are destroyed, so the pools are closed while the temporary
    // folder still exists.
    ~CrashReportGet() override { store::close_store_pools(*store); }

    // Sets both things an answer depends on, the report and the offered flag, and then hands the
    // state to the host. Tests that change the report afterwards write through the same shared
    // state and need no second offer.
    void offer(crash::CrashReport report) {
        state->crash_notice->report = std::move(report);
        state->crash_notice->offered.store(true);
        host.app().states().manage(state);
    }
    json report() {
        auto outcome = host.invoke("crash_report_get");
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.value();
    }

    // Declared first because sql's initializer uses it, and so destroyed last, after everything
    // that works on the database inside it.
    zuno::testing::TempFolder folder;
    HeadlessHost host;
    std::shared_ptr<const store::Store> store;
    std::shared_ptr<AppState> state = std::make_shared<AppState>();
    zuno::testing::LibrarySql sql{folder / "library.db"};
};

// Walks through the states in order: no report, a report with offered still false, an offered
// report, and a dismissed one. Only the third gives an object. The others resolve with null, which
// is not an error, since report() expects a resolved call.
TEST_F(CrashReportGet, NullWithoutAReportAndAfterTheDismissal) {
    host.app().states().manage(state);
    EXPECT_EQ(report(), nullptr) << "no crash marker";
    state->crash_notice->report = crash::CrashReport{"0.1.6", "", "boom", "", "", ""};
    EXPECT_EQ(report(), nullptr) << "a report that is not offered";
    state->crash_notice->offered.store(true);
    EXPECT_EQ(report()["message"], "boom");
    ASSERT_TRUE(host.invoke("crash_report_dismiss").resolved());
    EXPECT_EQ(report(), nullptr);
}

TEST_F(CrashReportGet, TheGoldenReport) {
    // The fields are version, timestamp, message, location, thread and backtrace. The message
    // exercises two redactions: the URL loses its user name, path and query but keeps its host,
    // and the file under a library root keeps only its extension, in lower case.
    offer(
        {"0.1.6 (beta)", "2026-12-16T09:00:00.5+01:00 Europe/Lisbon",
         "fetch https://user@example.com/x?y=1 failed\nopen /home/owner/Music/Rock/a.FLAC",
         "core/src/engine.cpp:42:7", "zuno-decode\nsecond line",
         "  0: zuno::decode\r\n\tat /home/owner/src/zuno/decode.cpp:10\n  1: /usr/lib/libc.so\n"});
    const auto got = report();
    EXPECT_EQ(got["version"], "0.1.6beta") << "only ASCII letters, digits, dots, plus and minus";
    EXPECT_EQ(got["timestamp"], "2026-12-16T09:00:00.5+01:00");
    EXPECT_EQ(got["message"],
              "fetch https://example.com/<hidden> failed\nopen <library>/<hidden>.flac");
    EXPECT_EQ(got["thread"], "zuno-decode second line") << "one line";
    // Unlike the message, the backtrace keeps file names such as decode.cpp:10, and "\r\n" becomes
    // "\n". /usr/lib lies under neither home nor a root, so it stays.
    EXPECT_EQ(got["backtrace"],
              "  0: zuno::decode\n\tat ~/src/zuno/decode.cpp:10\n  1: /usr/lib/libc.so\n")
        << "lines and tabs kept, only home and roots replaced";
    const std::string os = "OS: linux " + std::string(kBuildArch) + "\n";
    EXPECT_EQ(got["diagnostics"],
              "Zuno crash report\nVersion: 0.1.6beta\n" + os +
                  "Time: 2026-12-16T09:00:00.5+01:00\nThread: zuno-decode second line\n"
                  "Location: core/src/engine.cpp:42:7\nMessage: fetch "
                  "https://example.com/<hidden> failed\nopen <library>/<hidden>.flac\n\n"
                  "Backtrace:\n"
                  "  0: zuno::decode\n\tat ~/src/zuno/decode.cpp:10\n  1: /usr/lib/libc.so\n\n");
    // The key order is checked on the raw text because nlohmann::json sorts object keys when it
    // parses, which would lose the order sent. Quotes inside values are escaped, so a quoted key
    // name cannot match within the diagnostics text.
    const std::string text = host.invoke("crash_report_get").json;
    std::size_t last = 0;
    for (const char* key : {"\"version\"", "\"timestamp\"", "\"message\"", "\"location\"",
                            "\"thread\"", "\"backtrace\"", "\"diagnostics\""}) {
        const auto at = text.find(key);
        EXPECT_TRUE(at != std::string::npos && at >= last) << key << " in its place";
        last = at;
    }
}

TEST_F(CrashReportGet, FiltersAndCapsCountCharacters) {
    // Each repeated character takes two bytes in UTF-8 and each text is one character over its
    // cap. The message is 4002 bytes and keeps 2000 characters, or 4000 bytes; a cap counted in
    // bytes would leave 1000. The version has no permitted character left after filtering, so it
    // becomes "unknown".
    offer({"  ()  ", "Tuesday", repeated_text("é", 2001), repeated_text("ß", 301), "t",
           repeated_text("ü", 60'001)});
    const auto got = report();
    EXPECT_EQ(got["version"], "unknown");
    EXPECT_EQ(got["timestamp"], "T") << "letters other than T and Z go";
    EXPECT_EQ(got["message"], repeated_text("é", 2000));
    EXPECT_EQ(got["location"], repeated_text("ß", 300));
    EXPECT_EQ(got["backtrace"], repeated_text("ü", 60'000));
}

TEST_F(CrashReportGet, EachAnswerRedactsTheRootsOfItsTimeAndTheSettingsPath) {
    offer({"0.1.6", "", "at /srv/new/a.mp3 and /data/Library/b.ogg", "", "", ""});
    // /srv/new is not a root yet, so its path is hidden as an ordinary one. The hidden part
    // swallows " and /data/Library/b.ogg" too, which is why the extension shown is .ogg and not
    // .mp3.
    EXPECT_EQ(report()["message"], "at <hidden>.ogg") << "the token runs to the line's end";
    // The row is added while the host is running and the next answer already uses it, so the roots
    // must be read for each call and not kept from an earlier one.
    sql.exec("INSERT INTO library_roots (id, path, added_at) VALUES (2, '/srv/new', 0)");
    state->crash_notice->report->message = "/srv/new/a.mp3";
    EXPECT_EQ(report()["message"], "<library>/<hidden>.mp3") << "a root added in between";
    // The settings hold "/data/Library/", with a capital L and a trailing slash. The match has to
    // ignore both differences.
    state->crash_notice->report->message = "/data/library/b.ogg";
    EXPECT_EQ(report()["message"], "<library>/<hidden>.ogg") << "the settings' library path";

    testing::ScopedRecordingSink sink;
    // With the pools closed the roots cannot be listed. The command must still answer, redact with
    // what it has and log the failure. /home/owner/Music is a root in the table, but now only its
    // /home/owner part is recognised, so the result starts with "~/" instead of "<library>/".
    store::close_store_pools(*store);
    state->crash_notice->report->message = "/home/owner/Music/a.mp3 /data/Library/b.ogg";
    EXPECT_EQ(report()["message"], "~/<hidden>.ogg") << "without the roots, only home and settings";
    EXPECT_TRUE(sink->has_message("Could not list the library folders to redact"));
}

TEST(HomeFolder, ThePasswordEntryThenHomeThenUserProfile) {
    AppState state;
    struct Case {
        const char* reason;
        // In these three fields nullopt means the source has no answer, while an empty string is
        // an answer. That is why an empty HOME ends the search with "" and does not fall through
        // to /users/up or /x.
        std::optional<std::string> profile;
        std::optional<std::string> home;
        std::optional<std::string> user_profile;
        const char* expected;
    };
    const Case cases[] = {
        {"the password database first", "/home/pw", "/home/env", "/x", "/home/pw"},
        {"then HOME", std::nullopt, "/home/env/", "/x", "/home/env"},
        {"an empty HOME is taken", std::nullopt, "", "/x", ""},
        {"HOME that is not text is skipped", std::nullopt, "/home/\xff", "/users/up", "/users/up"},
        {"none at all", std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Any name other than HOME receives the user_profile value. The second case also shows a
        // trailing slash being removed: "/home/env/" becomes "/home/env".
        const HomeFolderSources sources{
            [&] { return c.profile; },
            [&](std::string_view name) { return name == "HOME" ? c.home : c.user_profile; }};
        EXPECT_EQ(build_redaction_set(state, sources).home, c.expected) << c.reason;
    }
}

// The program's folders are made from HOME: a HOME that differs from the password database's
// entry is the home folder that reports hide.
TEST(HomeFolder, TheSystemsProfileFolderIsHomeWhenItIsAnAbsolutePath) {
    const char* before = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    // Built before HOME is changed, so the expectations below also require the variable to be read
    // when profile_folder() is called.
    const auto sources = system_home_sources();
    setenv("HOME", "/tmp/zuno-profile-of-zoë", 1);
    EXPECT_EQ(sources.profile_folder(), "/tmp/zuno-profile-of-zoë");
    setenv("HOME", "relative/home", 1);
    const auto fallback = sources.profile_folder();
    // Only the rejected value is checked, since what is returned instead depends on the machine's
    // account.
    EXPECT_NE(fallback, "relative/home") << "a relative HOME is not a profile folder";
    // The environment belongs to the whole process, so HOME is put back for the tests that follow,
    // or removed if it was not set before.
    if (saved) {
        setenv("HOME", saved->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace
}  // namespace zuno::core::ipc
