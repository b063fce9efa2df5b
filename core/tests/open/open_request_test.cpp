// Open requests end to end over the real registry, queue and library.db with scripted dialogs:
// the entry points' trimming and gate, classification, the open-failed dialog, the label, and
// the gate freed however the task ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "open/open_rig.hpp"
#include "zuno/core/app/open/classify_open_path.hpp"
#include "zuno/core/app/open/open_label.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::app::open {
namespace {

using testing::open_log_lines;
using testing::OpenRig;
using testing::write_song;
using zuno::testing::ScopedRecordingSink;

// The three rows share one rig, so the checks after the loop cover all of them together: a single
// dialog, log line or file read from any row fails the test. The first element of each argument
// list stands for the program path, which is why a list holding nothing else asks for no open at
// all.
TEST(OpenRequest, CommandLinesThatNameNothingOpenNothing) {
    OpenRig rig;
    const auto cwd = rig.folder("cwd");
    ScopedRecordingSink sink;
    const struct {
        const char* reason;
        std::vector<std::string> args;
    } rows[] = {
        {"no argument besides the program path: the gate is not even taken", {"zuno_player"}},
        {"--safe-mode alone is a path naming nothing in the working folder",
         {"zuno_player", "--safe-mode"}},
        {"a path that does not exist is ignored silently", {"zuno_player", "missing.flac"}},
    };
    for (const auto& row : rows) {
        handle_open_request(rig.app(), row.args, cwd);
        // The wait has to come before the queue is looked at, because a request may still be
        // running when the entry point returns. Where the gate was not taken the flag is already
        // false and the wait ends at once.
        ASSERT_TRUE(rig.settled()) << row.reason;
        EXPECT_TRUE(rig.queued().empty()) << row.reason;
    }
    EXPECT_TRUE(rig.messages().empty()) << "no dialog, not even the open-failed one";
    EXPECT_TRUE(open_log_lines(*sink).empty());
    EXPECT_EQ(rig.reads.load(), 0);
}

TEST(OpenRequest, KeepsTheFirstTwoThousandPaths) {
    const struct {
        const char* reason;
        bool command_line;
    } rows[] = {{"a drop of 2,001 files", false},
                {"a second launch naming 2,001 files after the program path", true}};
    for (const auto& row : rows) {
        // Each row needs a rig of its own: the ids of opened files count down from -1 and the read
        // counter from 0, so a shared rig would carry the first row's 2,000 files into the second.
        OpenRig rig;
        const auto music = rig.folder("many");
        std::vector<std::filesystem::path> paths;
        std::vector<std::string> args{"zuno_player"};
        // The names run from t10000.mp3 to t12000.mp3, all of the same width, so sorting by name
        // and the order given agree. The path beyond the limit is t12000.mp3 in either case.
        for (int i = 0; i < 2001; ++i) {
            paths.push_back(music / ("t" + std::to_string(10000 + i) + ".mp3"));
            write_song(paths.back());
            // The argument list ends up with 2,002 entries. The program path in front does not use
            // up one of the 2,000 places, otherwise only 1,999 files would be queued.
            args.push_back(paths.back().string());
        }
        if (row.command_line) {
            handle_open_request(rig.app(), args, std::nullopt);
            ASSERT_TRUE(rig.settled());
        } else {
            rig.drop(paths);
        }
        const auto queued = rig.queued();
        ASSERT_EQ(queued.size(), 2000u) << row.reason;
        // Opened files get negative track ids in the order they are taken, so the 2,000th and last
        // kept one is -2000. Together with the size this shows that no id was skipped.
        EXPECT_EQ(queued.back(), -2000) << row.reason;
        EXPECT_EQ(rig.reads.load(), 2000) << row.reason << ": the last path is never looked at";
        EXPECT_TRUE(rig.messages().empty()) << row.reason << ": nothing failed";
    }
}

TEST(OpenRequest, ClassifiesPathsBeforeAnythingIsRead) {
    OpenRig rig;
    const auto music = rig.folder("music");
    write_song(music / "song.flac");
    // This path already starts with a slash, so putting one more in front of it in the table gives
    // a path with two leading slashes that still leads to a real file.
    const auto absolute = (music / "song.flac").string();
    const struct {
        const char* reason;
        std::filesystem::path path;
        std::optional<std::filesystem::path> base;
        std::optional<OpenItem> expected;
    } rows[] = {
        {"a network share", "//share/song.flac", std::nullopt, std::nullopt},
        {"two slashes before a real file: Linux would read it, it is refused all the same",
         "/" + absolute, std::nullopt, std::nullopt},
        {"two backslashes", "\\\\server\\song.flac", music, std::nullopt},
        {"a relative path is resolved against the base folder", "song.flac", music,
         OpenItem{OpenItemKind::File, music / "song.flac"}},
        {"a relative path without a base folder", "song.flac", std::nullopt, std::nullopt},
        {"a folder", music, std::nullopt, OpenItem{OpenItemKind::Folder, music}},
        {"a link to nowhere", music / "dangling.flac", std::nullopt, std::nullopt},
    };
    // The rows hold only paths, so the link can be made after the table, but it must exist before
    // the loop runs. Its target is never created; without the link the row would test a plain
    // missing file instead.
    std::filesystem::create_symlink(music / "nothing-here", music / "dangling.flac");
    for (const auto& row : rows) {
        EXPECT_EQ(classify_open_path(row.path, row.base), row.expected) << row.reason;
    }

    // Through the entry points: a second launch's working folder resolves its relative path; a
    // drop has none.
    rig.drop({"song.flac", "//share/song.flac"});
    // Neither path survives: the relative one has no base folder to be resolved against, and the
    // other starts with two slashes.
    EXPECT_TRUE(rig.queued().empty());
    handle_open_request(rig.app(), {"zuno_player", "song.flac"}, music);
    ASSERT_TRUE(rig.settled());
    // The id is -1, so the refused drop before it used up no id.
    EXPECT_EQ(rig.queued(), std::vector<std::int64_t>{-1});
    // The count covers all commands since the rig was made, because nothing has taken them from
    // the engine before. One Load therefore also means that the refused drop loaded nothing.
    EXPECT_EQ(rig.loads(), 1u) << "the opened file is played";
}

TEST(OpenRequest, CountsRefusedFilesInTheOpenFailedDialogAndPlaysTheRest) {
    OpenRig rig;
    const auto music = rig.folder("three");
    write_song(music / "a.mp3");
    write_song(music / "notes.txt");
    write_song(music / "b.mp3");
    rig.drop({music / "a.mp3", music / "notes.txt", music / "b.mp3"});
    // b.mp3 gets -2 and not -3: the refused file between the two leaves no gap in the ids.
    EXPECT_EQ(rig.queued(), (std::vector<std::int64_t>{-1, -2}));
    const auto source = rig.source();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->kind, domain::PlaySourceKind::External);
    EXPECT_EQ(source->id, std::nullopt);
    EXPECT_EQ(source->label, "") << "two files and no folder: no label";
    const auto messages = rig.messages();
    // This must stop the test when it fails, since the lines below index the first message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, dialogs::MessageKind::Warning);
    EXPECT_EQ(messages[0].buttons, dialogs::MessageButtons::Ok);
    EXPECT_TRUE(messages[0].captions.empty()) << "the platform's own OK";
    EXPECT_EQ(messages[0].title, "Couldn't open the file");
    EXPECT_EQ(messages[0].body,
              "Zuno couldn't open 1 of the files you chose: they aren't supported audio files, "
              "or they can't be read.");

    // Every file refused: the full count, and the queue is left as it was.
    write_song(music / "c.cue");
    write_song(music / "d.m3u");
    rig.drop({music / "c.cue", music / "d.m3u"});
    EXPECT_EQ(rig.queued(), (std::vector<std::int64_t>{-1, -2}));
    // The rig keeps the requests of the whole test, so the second drop's dialog is the second
    // entry and the first one is still there.
    ASSERT_EQ(rig.messages().size(), 2u);
    // The space before the digit keeps a larger number that merely ends in 2, such as 12, from
    // matching.
    EXPECT_NE(rig.messages()[1].body.find(" 2 of the files"), std::string::npos);
}

TEST(OpenRequest, LabelsTheSourceWithTheOneFilesStem) {
    const std::string long_stem(150, 'x');
    const struct {
        const char* reason;
        std::optional<std::filesystem::path> source;
        std::string label;
    } rows[] = {
        {"the name without its extension", "/music/Song.flac", "Song"},
        {"only the last extension goes", "/music/a.b.flac", "a.b"},
        {"a name whose only dot comes first stays whole", "/music/.hidden", ".hidden"},
        {"the first 100 of 150 characters", "/music/" + long_stem + ".mp3", std::string(100, 'x')},
        {"a right-to-left override is dropped", "/music/ab\u202ecd.mp3", "abcd"},
        {"an invalid byte is replaced", "/music/a\xff.mp3", "a\uFFFD"},
        {"the root has no last name", "/", ""},
        {"no source", std::nullopt, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(open_source_label(row.source), row.label) << row.reason;
    }

    // The table calls the label function directly; this part shows that the label also reaches the
    // queue entry when a single file is dropped.
    OpenRig rig;
    const auto music = rig.folder("one");
    write_song(music / "Song.flac");
    rig.drop({music / "Song.flac"});
    ASSERT_TRUE(rig.source());
    EXPECT_EQ(rig.source()->label, "Song");
}

TEST(OpenRequest, DropsARequestMadeWhileAFolderQuestionWaits) {
    OpenRig rig;
    const auto album = rig.folder("album");
    write_song(album / "1.mp3");
    const auto loose = rig.folder("loose");
    write_song(loose / "x.mp3");
    // The hold has to be scripted before the drop, so that it is in place when the folder question
    // is asked.
    rig.hosted.dialogs->push(dialogs::DialogStep::hold());
    ScopedRecordingSink sink;
    // The rig's own drop can't be used here: it waits for the gate to be free, and the gate stays
    // taken as long as the question is unanswered.
    handle_dropped_paths(rig.app(), {album});
    // Only once the question is held is it certain that the first request has got as far as the
    // dialog, so the next two calls are sure to meet a taken gate.
    ASSERT_TRUE(zuno::testing::eventually([&] { return rig.hosted.dialogs->held() == 1; }));

    handle_dropped_paths(rig.app(), {loose / "x.mp3"});
    handle_open_request(rig.app(), {"zuno_player", (loose / "x.mp3").string()}, std::nullopt);
    // There is no wait before the log is read. The test relies on a refused request writing its
    // line before the entry point returns.
    const auto lines = open_log_lines(*sink);
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Another open is in progress; this one was dropped"),
        2)
        << "a drop and a second launch, both while the question is up";

    ASSERT_TRUE(rig.hosted.dialogs->answer_held_message(dialogs::MessageAnswer::No));
    ASSERT_TRUE(rig.settled());
    // The only entry is 1.mp3 from the album. x.mp3, asked for twice, was neither queued nor kept
    // for later.
    EXPECT_EQ(rig.queued(), std::vector<std::int64_t>{-1}) << "the earlier request goes on";
    EXPECT_EQ(rig.source()->label, "album");
}

// The host is set up by hand instead of through OpenRig, with the pipeline as the only managed
// state. No AppState is managed, and that is what makes the request count as made before startup
// finished.
TEST(OpenRequest, IgnoresRequestsBeforeStartupFinished) {
    ipc::HeadlessHost host;
    auto pipeline = std::make_shared<OpenPipeline>();
    pipeline->runtime = &host.runtime();
    host.app().states().manage(pipeline);
    zuno::testing::TempFolder folder;
    write_song(folder.path() / "early.mp3");
    ScopedRecordingSink sink;
    handle_dropped_paths(host.app(), {folder.path() / "early.mp3"});
    // The log is compared right after the gate comes free, so the line has to be written before
    // the gate is released.
    ASSERT_TRUE(zuno::testing::eventually([&] { return !pipeline->open_in_progress.load(); }));
    EXPECT_EQ(open_log_lines(*sink),
              std::vector<std::string>{"Files were opened before startup finished; ignored"});
    // The gate is free again: the next request is taken (and dropped the same way).
    handle_dropped_paths(host.app(), {folder.path() / "early.mp3"});
    ASSERT_TRUE(zuno::testing::eventually([&] { return !pipeline->open_in_progress.load(); }));
    EXPECT_EQ(open_log_lines(*sink).size(), 2u);
}

// A dialog service whose message dialogs throw.
class ThrowingDialogs final : public dialogs::DialogService {
  public:
    void pick_folder(dialogs::FolderDialogRequest, dialogs::DialogDone) override {}
    void pick_save_file(dialogs::SaveDialogRequest, dialogs::DialogDone) override {}
    void pick_open_file(dialogs::OpenDialogRequest, dialogs::DialogDone) override {}
    // The throw happens inside the open request, before any answer is given through the callback.
    // The pickers above do nothing and never report back, so a request that waited for one of them
    // would not end.
    void show_message(dialogs::MessageDialogRequest, dialogs::MessageDone) override {
        throw std::runtime_error("the dialog broke");
    }
};

TEST(OpenRequest, FreesTheGateWhenTheTaskThrows) {
    ipc::HeadlessHost host;
    auto pipeline = std::make_shared<OpenPipeline>();
    pipeline->runtime = &host.runtime();
    host.app().states().manage(pipeline);
    // A managed AppState takes the request past the startup check, so that it gets as far as the
    // dialog.
    host.app().states().manage(std::make_shared<ipc::AppState>());
    // The cast hands over a pointer to the DialogService base, so the state is registered under
    // the interface and not under the test's own class.
    host.app().states().manage(
        std::static_pointer_cast<dialogs::DialogService>(std::make_shared<ThrowingDialogs>()));
    zuno::testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "album");
    ScopedRecordingSink sink;
    handle_dropped_paths(host.app(), {folder.path() / "album"});
    ASSERT_TRUE(zuno::testing::eventually([&] { return !pipeline->open_in_progress.load(); }));
    EXPECT_EQ(open_log_lines(*sink), std::vector<std::string>{"Could not open the files"});
    // A gate left taken by the exception would already have failed the wait above; this second
    // request shows that the pipeline still works afterwards and fails in the same way, with one
    // more line.
    handle_dropped_paths(host.app(), {folder.path() / "album"});
    ASSERT_TRUE(zuno::testing::eventually([&] { return !pipeline->open_in_progress.load(); }));
    EXPECT_EQ(open_log_lines(*sink).size(), 2u) << "the next request was accepted";
}

}  // namespace
}  // namespace zuno::core::app::open
