// The diagnostics text over real log files in a temporary logs folder: the header, the settings
// with their hidden places, which files are read and how much of each, and how each line is
// rendered.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "helpers/temp_folder.hpp"
#include "zuno/core/diagnostics/diagnostics_text.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::diagnostics {
namespace {

namespace stdfs = std::filesystem;
using zuno::testing::repeated_text;
using zuno::testing::write_file;

// The library root lies inside the home folder, so the more specific replacement has to win:
// /home/owner/Music/a.mp3 becomes <library>/<hidden>.mp3 and not a path under ~.
const redact::RedactionSet kSet = redact::make_redaction_set("/home/owner", {"/home/owner/Music"});
// 2 * 1024 * 1024 bytes.
constexpr std::size_t kWindow = 2'097'152;

DiagnosticsContext context() {
    // The language ends in a zero width space, as the note in text_of contains one; the expected
    // header has neither, which shows that these texts are cleaned too.
    return {"pt-BR\u200B", "0.1.6", "other", false, "WebKitGTK 2.50.1"};
}

std::string text_of(const stdfs::path& logs, const domain::Settings& settings = {}) {
    return build_diagnostics_text(logs, settings, context(), kSet, "Read this\u200B file.",
                                  "2025-01-31T08:15:42Z");
}

// The lines under the heading of `name`, up to the next heading or the end.
std::vector<std::string> section_lines(const std::string& text, const std::string& name) {
    // The leading line feed ties the match to the start of a line, so the same words inside a log
    // line do not count.
    const std::string heading = "\n== Log " + name + " (most recent part) ==\n";
    auto at = text.find(heading);
    if (at == std::string::npos) {
        // Reported as a failure of its own, so that a test expecting an empty section cannot pass
        // because the section is absent.
        ADD_FAILURE() << "no section for " << name;
        return {};
    }
    at += heading.size();
    // The search includes the line feed in front of the next heading, which keeps that line feed
    // out of the body.
    const auto end = text.find("\n== Log ", at);
    const auto body = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < body.size()) {
        const auto feed = body.find('\n', start);
        lines.push_back(body.substr(start, feed - start));
        start = feed + 1;
    }
    return lines;
}

// Sets the modification time explicitly, since files written one after another in a test can be
// too close in time to order. A larger number means an older file.
void set_age(const stdfs::path& path, int minutes_ago) {
    stdfs::last_write_time(path,
                           stdfs::file_time_type::clock::now() - std::chrono::minutes(minutes_ago));
}

TEST(DiagnosticsText, AnEmptyLogsFolderEndsWithTheSettings) {
    zuno::testing::TempFolder logs;
    const auto text = text_of(logs.path());
    const std::string header =
        "Zuno diagnostics\nRead this file.\n\nCreated: 2025-01-31T08:15:42Z\nVersion: 0.1.6\n"
        "System: linux x86_64\nInstalled from: other\nRuntime: WebKitGTK 2.50.1\n"
        "Language: pt-BR\nAudio output: no\n\n== Settings ==\n{\n  \"advanced\": {\n";
    // Stops at the first settings group, so defaults inside the groups can change without touching
    // this text. On failure the first 400 characters are shown.
    EXPECT_TRUE(text.starts_with(header)) << text.substr(0, 400);
    EXPECT_TRUE(text.ends_with("\n  }\n}\n")) << "the settings text and its line feed end it";
    EXPECT_EQ(text.find("== Log "), std::string::npos);
    // The groups in byte order.
    std::size_t last = 0;
    for (const char* group : {"advanced", "appearance", "audio", "general", "layout", "library",
                              "lyrics", "online", "playback"}) {
        // The line feed and exactly two spaces match the outermost keys; a deeper key of the same
        // name has more indentation. Each position has to lie after the one before, which proves
        // the order.
        const auto at = text.find("\n  \"" + std::string(group) + "\": {");
        EXPECT_TRUE(at != std::string::npos && at > last) << group;
        last = at;
    }
}

TEST(DiagnosticsText, TheSettingsHideTheirPersonalPlacesAndCleanEveryString) {
    zuno::testing::TempFolder logs;
    struct Row {
        const char* reason;
        std::function<void(domain::Settings&)> change;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each row changes default settings, then names texts that have to appear and texts that must
    // not. Searching for "owner" covers the whole output, so a personal text leaking through
    // another setting is found too. The first row shows the unset forms: an empty path stays ""
    // and does not become <library>, and no device stays null.
    const std::vector<Row> rows{
        {"no searches, no device, no library path",
         [](domain::Settings& s) { s.library.path = ""; },
         {"\"recentSearches\": \"<0 hidden>\"", "\"outputDevice\": null", "\"path\": \"\""},
         {}},
        {"three searches, a device, a library path and a theme",
         [](domain::Settings& s) {
             // Three entries give "<3 hidden>": the count is kept and the texts go.
             s.general.recent_searches = {"owner's song", "b", "c"};
             s.audio.output_device = "alsa_output.owner-headset";
             s.library.path = "/home/owner/Music";
             s.appearance.active_theme_id = "owner-theme";
         },
         {"\"recentSearches\": \"<3 hidden>\"", "\"outputDevice\": \"<set>\"",
          "\"path\": \"<library>\"", "\"activeThemeId\": \"<set>\""},
         {"owner"}},
        {"a saved view's name and text",
         [](domain::Settings& s) {
             domain::TrackView view;
             view.id = "v1";
             view.name = "owner's picks";
             view.text = "owner";
             // The sort order stays readable, while name and text of the same view are replaced.
             view.sort = "title";
             s.layout.track_views.push_back(view);
         },
         {"\"name\": \"<hidden>\"", "\"text\": \"<hidden>\"", "\"sort\": \"title\""},
         {"owner"}},
        {"a string over 500 characters, with a path in the next",
         [](domain::Settings& s) {
             // The limit counts characters, not bytes: 500 of these letters are 1000 bytes in
             // UTF-8. The expected part has the quotes around exactly 500 letters, and 501 in a
             // row must not occur. The second entry shows that the element after a shortened one
             // is still cleaned.
             s.library.artist_separators = {repeated_text("é", 600), "/home/owner/x.txt"};
         },
         {"\"" + repeated_text("é", 500) + "\",", "\"~/<hidden>.txt\""},
         {repeated_text("é", 501)}},
    };
    for (const auto& row : rows) {
        domain::Settings settings;
        row.change(settings);
        const auto text = text_of(logs.path(), settings);
        for (const auto& part : row.present) {
            EXPECT_NE(text.find(part), std::string::npos) << row.reason << ": " << part;
        }
        for (const auto& part : row.absent) {
            EXPECT_EQ(text.find(part), std::string::npos) << row.reason << ": " << part;
        }
    }
}

TEST(DiagnosticsText, OnlyTheThreeNewestFilesNewestFirst) {
    zuno::testing::TempFolder logs;
    // Listed out of order, so the order of creation cannot give the right result. notes.txt is the
    // newest file of all and must neither appear nor take one of the three places.
    const std::vector<std::pair<std::string, int>> files{
        {"zuno.2025-01-01.log", 50}, {"zuno.2025-01-05.log", 10}, {"zuno.2025-01-02.log", 40},
        {"zuno.2025-01-04.log", 20}, {"zuno.2025-01-03.log", 30}, {"notes.txt", 1}};
    for (const auto& [name, age] : files) {
        write_file(logs.path() / name, "line of " + name + "\n");
        set_age(logs.path() / name, age);
    }
    const auto text = text_of(logs.path());
    const auto first = text.find("== Log zuno.2025-01-05.log");
    const auto second = text.find("== Log zuno.2025-01-04.log");
    const auto third = text.find("== Log zuno.2025-01-03.log");
    // npos is the largest value of its type, so the rising chain together with a found third
    // position means that all three were found.
    EXPECT_TRUE(first != std::string::npos && first < second && second < third &&
                third != std::string::npos);
    EXPECT_EQ(text.find("2025-01-02"), std::string::npos);
    EXPECT_EQ(text.find("notes"), std::string::npos);
    EXPECT_EQ(section_lines(text, "zuno.2025-01-05.log"),
              std::vector<std::string>{"line of zuno.2025-01-05.log"});
}

TEST(DiagnosticsText, TheReadWindowIsTheLast2MiB) {
    zuno::testing::TempFolder logs;
    // A first line, then lines of 99 x and a line feed, filled up to exactly the window.
    const std::string first = "FIRST line\n";
    std::string filler;
    // The first line has 11 bytes. Lines of 100 bytes are added while they fit, which ends at
    // 2,097,100 bytes of filler.
    while (filler.size() + first.size() + 100 <= kWindow) {
        filler += repeated_text("x", 99) + "\n";
    }
    // Fills the 41 bytes that remain with 40 y and a line feed. The total is then exact, so one
    // more byte in front is enough to cross the limit.
    const std::string last = repeated_text("y", kWindow - first.size() - filler.size() - 1) + "\n";
    const std::string exact = first + filler + last;
    ASSERT_EQ(exact.size(), kWindow);
    struct Row {
        const char* reason;
        std::string bytes;
        std::optional<std::string> first_line;  // none: nothing renders
    };
    // Above the limit the start of the window counts as the middle of a line, and everything up to
    // its first line feed is dropped. In the second row the window begins right at "FIRST line",
    // which goes all the same, and the first x line leads. Without a line feed, or with one as the
    // last byte, nothing is left after the drop. A file within the limit loses nothing.
    const std::vector<Row> rows{
        {"exactly the window: read whole, first line included", exact, "FIRST line"},
        {"one byte more: reading starts at byte 1, the partial first line goes", "X" + exact,
         repeated_text("x", 99)},
        {"larger and without a line feed: nothing", repeated_text("z", kWindow + 10), std::nullopt},
        {"larger, whose only line feed is the last byte: nothing",
         repeated_text("z", kWindow + 10) + "\n", std::nullopt},
        {"smaller and without a line feed: one line", "only line", "only line"},
    };
    for (const auto& row : rows) {
        // The same name is written again for each row, so the folder holds one log file
        // throughout.
        write_file(logs.path() / "zuno.log", row.bytes);
        const auto lines = section_lines(text_of(logs.path()), "zuno.log");
        if (!row.first_line) {
            // The section heading is still required here, because section_lines reports a failure
            // without it.
            EXPECT_TRUE(lines.empty()) << row.reason;
            continue;
        }
        ASSERT_FALSE(lines.empty()) << row.reason;
        EXPECT_EQ(lines.front(), *row.first_line) << row.reason;
    }
}

// A JSON object is rendered as timestamp, level and target with a space between them, a colon, the
// message, then name=value pairs sorted by name. An absent part leaves its space behind: without
// timestamp and level, target x and message m give two spaces and "x: m".
TEST(DiagnosticsText, EachLineRendered) {
    zuno::testing::TempFolder logs;
    struct Row {
        const char* reason;
        std::string line;
        std::string rendered;
    };
    // In the first row the path takes the rest of the line with it, " (denied)" included, and so
    // shows no extension. The row on kept characters removes single characters and not whole
    // words: from "2025-01-30 10:00 CET" the spaces, C and E go, and the T stays because it
    // belongs to timestamps. Location and backtrace keep their file names and have just the home
    // or library prefix replaced, with the line feed in the backtrace turned into a space.
    const std::vector<Row> rows{
        {"plain text: the home folder and a path after white space",
         "open /home/owner/docs/a.txt (denied)", "open ~/<hidden>"},
        {"a JSON line with message and fields in key order",
         R"({"timestamp":"2025-01-30T10:00:00.123Z","level":"WARN","target":"zuno_lib::diagnostics","fields":{"message":"Skipping an unreadable log file","file":"zuno.2025-01-30.log","error":"E"}})",
         "2025-01-30T10:00:00.123Z WARN zuno_lib::diagnostics: Skipping an unreadable log file "
         "error=E file=<hidden>.log"},
        {"fields without message follow the colon at once",
         R"({"timestamp":"T","level":"INFO","target":"a","fields":{"count":3}})",
         "T INFO a: count=3"},
        {"a path in a root keeps its short extension",
         R"({"level":"INFO","target":"x","fields":{"message":"m","path":"/home/owner/Music/Rock/a.FLAC"}})",
         " INFO x: m path=<library>/<hidden>.flac"},
        {"a number under a path name is hidden, under another name shown",
         R"({"level":"INFO","target":"x","fields":{"path":42,"size":1024.5}})",
         " INFO x: path=<hidden> size=1024.5"},
        {"a numeric timestamp and a missing level leave their parts empty",
         R"({"timestamp":17,"target":"x","fields":{"message":"m"}})", "  x: m"},
        {"the kept characters of timestamp, level, target and field names",
         R"({"timestamp":"2025-01-30 10:00 CET","level":"W-A-R-N!","target":"zuno_lib::ipc<crash>","fields":{"na me/x":"v"}})",
         "2025-01-3010:00T WARN zuno_lib::ipccrash: namex=v"},
        {"a message that is not text, location and backtrace",
         R"({"level":"ERROR","target":"x","fields":{"message":{"k":1},"location":"/home/owner/src/a.cpp:1","backtrace":"0: /home/owner/Music/b\n1: /usr/lib/c"}})",
         " ERROR x: {\"k\":1} backtrace=0: <library>/b 1: /usr/lib/c location=~/src/a.cpp:1"},
        {"a JSON array is plain text", R"(["/home/owner/a.txt"])", "[\"~/<hidden>.txt\"]"},
        {"a JSON number is plain text", "  42  ", "  42  "},
        {"other members of the object are left out",
         R"j({"level":"INFO","target":"x","threadId":"ThreadId(3)","fields":{"message":"m"},"filename":"/home/owner/a.cpp"})j",
         " INFO x: m"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(render_log_line(row.line, kSet), row.rendered) << row.reason;
    }
    // Through a file: blank and white-space-only lines go, CR LF ends like LF, and each line is
    // cut to 4000 characters.
    write_file(logs.path() / "zuno.log",
               "one\r\n\n   \t \r\ntwo\n" + repeated_text("ü", 4100) + "\n");
    EXPECT_EQ(section_lines(text_of(logs.path()), "zuno.log"),
              (std::vector<std::string>{"one", "two", repeated_text("ü", 4000)}));
}

// Runs `work` on a thread that has given up the right to read files it has no permission for,
// so that a file with no read permission is unreadable even to root.
template <class F>
void without_file_access_override(F work) {
    // Linux keeps capabilities per thread and the raw system call changes the calling thread
    // alone, so the test's main thread keeps its rights, for example to remove the folder
    // afterwards.
    std::thread thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 of this interface describes 64 capabilities in two 32-bit halves, so the
        // kernel fills two structures. Both capabilities dropped here are in the first half.
        __user_cap_data_struct data[2]{};
        ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
        const auto dropped = ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        data[0].effective &= dropped;
        // A failed assertion leaves just this lambda. work() is skipped then, so the test never
        // runs it with the rights still in place.
        ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
        work();
    });
    // Joined before returning, because the thread uses work by reference and the caller reads its
    // result next.
    thread.join();
}

TEST(DiagnosticsText, AnUnreadableFileBetweenTwoGoodOnes) {
    zuno::testing::TempFolder logs;
    write_file(logs.path() / "zuno.c.log", "newest\n");
    write_file(logs.path() / "zuno.b.log", "secret\n");
    write_file(logs.path() / "zuno.a.log", "oldest\n");
    // The ages put the unreadable file in the middle, so the test shows that reading goes on after
    // it and that the file before it is kept.
    set_age(logs.path() / "zuno.c.log", 1);
    set_age(logs.path() / "zuno.b.log", 2);
    set_age(logs.path() / "zuno.a.log", 3);
    // Removed last, after the content has been written.
    stdfs::permissions(logs.path() / "zuno.b.log", stdfs::perms::none);
    // In place before the text is built, so that the warning, written on the helper thread, is
    // recorded.
    zuno::testing::ScopedRecordingSink sink;
    std::string text;
    without_file_access_override([&] { text = text_of(logs.path()); });
    EXPECT_EQ(section_lines(text, "zuno.c.log"), std::vector<std::string>{"newest"});
    EXPECT_EQ(section_lines(text, "zuno.b.log"), std::vector<std::string>{"(could not be read)"});
    EXPECT_EQ(section_lines(text, "zuno.a.log"), std::vector<std::string>{"oldest"});
    // Without this flag the checks in the loop would pass when no such record exists. Other
    // records are ignored.
    bool warned = false;
    for (const auto& record : sink->records()) {
        if (record.message == "Skipping an unreadable log file") {
            warned = true;
            EXPECT_EQ(record.level, domain::log::Level::Warn);
            EXPECT_EQ(record.target, "zuno_lib::diagnostics");
            // Has to stop the test here, since the next lines index both fields. They are expected
            // in name order, and the file is given by its name without the folder.
            ASSERT_EQ(record.fields.size(), 2u);
            EXPECT_EQ(record.fields[0].name, "error");
            EXPECT_EQ(record.fields[1].name, "file");
            EXPECT_EQ(std::get<std::string>(record.fields[1].value), "zuno.b.log");
        }
    }
    EXPECT_TRUE(warned);
}

TEST(SanitizeSettingsValue, VisitsEveryStringAndKeepsTheRest) {
    // One string of each kind: a path in the library, an address that keeps its host and loses the
    // rest, and a text whose tab becomes a space and whose zero width space goes. The number, the
    // boolean and the null have to come back unchanged, and the first key is itself a home path to
    // show that keys are left alone.
    nlohmann::json value = {{"/home/owner/k", "/home/owner/Music/a.mp3"},
                            {"list", {"https://x.org/owner?q=1", 3, true, nullptr}},
                            {"nested", {{"s", "tab\there\u200B"}}}};
    sanitize_settings_value(value, kSet);
    EXPECT_EQ(value, (nlohmann::json{{"/home/owner/k", "<library>/<hidden>.mp3"},
                                     {"list", {"https://x.org/<hidden>", 3, true, nullptr}},
                                     {"nested", {{"s", "tab here"}}}}))
        << "keys are never changed";
}

}  // namespace
}  // namespace zuno::core::diagnostics
