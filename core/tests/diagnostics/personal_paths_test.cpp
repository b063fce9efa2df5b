// The diagnostics file of a profile whose home folder is named after an unusual user name: the
// settings and the log lines written by the real logger name it in paths, quotes, brackets and
// web addresses, and the exported file names neither the user nor the home folder, while every
// line is still there in redacted form.
#include <gtest/gtest.h>

#include <fstream>

#include "diagnostics/diagnostics_export_rig.hpp"
#include "helpers/log_fixtures.hpp"
#include "zuno/core/logger/log_files.hpp"

namespace zuno::core::diagnostics {
namespace {

using testing::DiagnosticsExportRig;
using testing::DiagnosticsExportRigOptions;
using zuno::testing::read_file;
namespace log = domain::log;

// Plants one distinctive user name in settings, library roots and log lines, exports the
// diagnostics file and searches it for what must not leave the machine. The fixture's constructor
// sets up the roots and settings, write_logs adds the log lines, and the test then exports and
// checks both that the name is gone and that the redacted text is present. All of this has to be
// in place before the export, and the log pipeline has to be closed before raw lines are appended
// to its file. The name contains a non-ASCII letter, a hyphen and a digit, so it is not a plain
// ASCII word.
constexpr std::string_view kUser = "zoë-qa7";

class PersonalPaths : public ::testing::Test {
  protected:
    // Static because it runs in the initializer of rig, before the constructor's body.
    static DiagnosticsExportRigOptions profile() {
        DiagnosticsExportRigOptions options;
        options.user = std::string(kUser);
        return options;
    }

    PersonalPaths() {
        const auto h = home();
        inside_root = rig.home / "Music";
        // The space in the folder name checks that a root is recognised whole: a file below it
        // must come out as <library>/<hidden>.m4b.
        second_root = rig.home / "Audio Books";
        // Outside the home folder and itself named after the user, so shortening the home folder
        // to ~ would not hide the name here.
        outside_root = rig.temp.path() / "media" / (std::string(kUser) + " archive");
        rig.add_root(1, inside_root);
        rig.add_root(2, second_root);
        rig.add_root(3, outside_root);
        auto settings = *rig.state->settings->snapshot();
        settings.library.path = inside_root.string();
        // The device is reported only as "<set>", and the two searches below only by their number,
        // "<2 hidden>".
        settings.audio.output_device = "alsa_output." + std::string(kUser) + "-headset";
        settings.general.recent_searches = {std::string(kUser) + " favourites", h + "/Music"};
        domain::TrackView view;
        view.id = "v1";
        view.name = std::string(kUser) + "'s mix";
        view.text = std::string(kUser);
        view.sort = "title";
        settings.layout.track_views = {view};
        rig.state->settings->replace(std::move(settings));
    }

    std::string home() const { return rig.home.string(); }

    // JSON lines through the real logger, then plain text lines appended to its file.
    void write_logs() {
        const auto h = home();
        const std::string name(kUser);
        {
            core::logger::PipelineOptions options;
            options.folder = rig.folders().logs;
            options.clock =
                zuno::testing::ManualWallClock(zuno::testing::march_first(std::chrono::hours(9)))
                    .clock();
            options.console = nullptr;
            // Lives only to the end of this block, so the logger is done with its file before that
            // file is opened again for appending.
            zuno::testing::InstalledPipeline pipeline(std::move(options));
            // The fields cover different places. A path below a root becomes
            // <library>/<hidden>.flac even though that root is inside the home folder, so the root
            // wins over ~; the playlist on the desktop, outside the roots, becomes
            // ~/<hidden>.m3u8. Source locations keep their folders and line numbers after ~. The
            // line breaks and the tab in the backtrace come out as spaces, which keeps the entry
            // on one line.
            log::warn("zuno_lib::librarysync",
                      "Could not read \"" + h + "/Documents/" + name + " notes.txt\" [" + h +
                          "/x] (" + h + "/y)",
                      {{"path", h + "/Music/Rock/" + name + " - song.flac"},
                       {"file", name + " - song.flac"},
                       {"root", outside_root.string()},
                       {"from", h + "/Audio Books/" + name + ".m4b"},
                       {"to", outside_root.string() + "/" + name + ".m4b"},
                       {"destination", h + "/Desktop/" + name + ".m3u8"},
                       {"backup", h + "/.config/zuno/backups/" + name + ".json"},
                       {"location", h + "/src/zuno/core/src/scan.cpp:10:3"},
                       {"backtrace", "0: zuno::scan\n\tat " + h +
                                         "/src/zuno/scan.cpp:12\n1: "
                                         "start"}});
            // The name sits in the user part, path, query and fragment of the address. Only the
            // scheme and host survive, followed by /<hidden>, and the word after the address is
            // kept.
            log::warn("zuno_lib::online", "fetch https://" + name + ":secret@example.com/users/" +
                                              name + "/feed?user=" + name + "#" + name + " failed");
            // An unquoted path has no clear end, so everything from the first one to the end of
            // the message is hidden: "into" and the second path vanish and <library>/<hidden>.mp3
            // remains. The count is a separate field and is still printed.
            log::warn("zuno_lib::librarysync",
                      "moved " + outside_root.string() + "/a.mp3 into " + h + "/Music/a.mp3",
                      {{"count", 2}});
            pipeline.flush();
        }
        const auto files = core::logger::list_log_files(rig.folders().logs);
        // Guards files[0] and shows that the logger's lines and the plain ones share one file.
        ASSERT_EQ(files.size(), 1u);
        std::ofstream out(files[0].path, std::ios::binary | std::ios::app);
        // These lines are not JSON and must be redacted all the same. A closing quote ends a path,
        // so "then more" survives, whereas the bracketed path hides the rest of its line,
        // including the path in parentheses.
        out << "plain after space " << h << "/Music/x.flac\n"
            << "quoted \"" << h << "/a b.txt\" then more\n"
            << "bracket [" << h << "/c.txt] and paren (" << h << "/d.txt)\n"
            << "web https://" << name << "@example.org/" << name << "?q=" << name << "\n";
    }

    DiagnosticsExportRig rig{profile()};
    std::filesystem::path inside_root;
    std::filesystem::path second_root;
    std::filesystem::path outside_root;
};

TEST_F(PersonalPaths, NeitherTheUserNorTheHomeFolderLeaveTheMachine) {
    write_logs();
    const auto target = rig.temp.path() / "diagnostics.txt";
    const auto outcome = rig.export_to(target);
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    const auto text = read_file(target);
    EXPECT_EQ(text.find(std::string(kUser)), std::string::npos) << text;
    EXPECT_EQ(text.find(home()), std::string::npos) << text;
    // The password from the web address in the log.
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;

    // The lines are still there, redacted.
    for (const std::string part : {
             "\"recentSearches\": \"<2 hidden>\"",
             "\"outputDevice\": \"<set>\"",
             "\"path\": \"<library>\"",
             "\"name\": \"<hidden>\"",
             "WARN zuno_lib::librarysync: Could not read \"~/<hidden>.txt\" [~/<hidden>",
             "backtrace=0: zuno::scan  at ~/src/zuno/scan.cpp:12 1: start",
             "backup=~/<hidden>.json",
             "destination=~/<hidden>.m3u8",
             "file=<hidden>.flac",
             "from=<library>/<hidden>.m4b",
             "location=~/src/zuno/core/src/scan.cpp:10:3",
             "path=<library>/<hidden>.flac",
             "root=<library>",
             "to=<library>/<hidden>.m4b",
             "WARN zuno_lib::online: fetch https://example.com/<hidden> failed",
             "WARN zuno_lib::librarysync: moved <library>/<hidden>.mp3 count=2",
             "\nplain after space <library>/<hidden>.flac\n",
             "\nquoted \"~/<hidden>.txt\" then more\n",
             "\nbracket [~/<hidden>\n",
             "\nweb https://example.org/<hidden>\n",
         }) {
        // The searches above would also pass on an export that had left the log out, so each
        // redacted form has to be found as well.
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

}  // namespace
}  // namespace zuno::core::diagnostics
