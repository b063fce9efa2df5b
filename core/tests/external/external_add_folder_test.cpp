// external_add_folder through the headless host over a real library.db and real folders: the
// folder comes from the registry of opened files, is asked about with the scripted dialogs and
// registered as a root.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "library/hosted_roots_rig.hpp"
#include "zuno/core/commands/external/external_commands.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::ipc {
namespace {

namespace stdfs = std::filesystem;
using dialogs::DialogStep;

// Runs the command against a registry that the tests fill directly, so a case can use a path that
// admission itself would refuse, such as one with no file behind it.
class ExternalAddFolder : public ::testing::Test {
  protected:
    // The language is a parameter so that a derived fixture can run the same setup in another one.
    // The rig is built before the body runs, which home() relies on because it reads the rig's
    // disk folder.
    explicit ExternalAddFolder(std::string language = "en") : rig_(std::move(language)) {
        rig_.state->external_files = std::make_shared<external::ExternalFileRegistry>();
        stdfs::create_directories(home());
        // The callback holds its own copy of the home path and so does not refer back to the
        // fixture. The tests thus decide which folder counts as home, whatever account runs them.
        register_external_commands(rig_.host.router(),
                                   ExternalCommandServices{[home = home()] { return home; }});
    }

    stdfs::path home() const { return rig_.roots.disk() / "home"; }

    // An opened file at `path`, entered as admission enters it; its id.
    std::int64_t opened(const stdfs::path& path) {
        return rig_.state->external_files->with_entries(
            [&](auto& by_id, auto& by_path, std::int64_t& next_id) {
                // Ids count downwards, each one below the last. Nothing looks for the path first,
                // so entering the same path twice gives two ids, with by_path naming the newer.
                const std::int64_t id = --next_id;
                by_path[path] = id;
                external::OpenedFile file;
                file.path = path;
                file.row.id = id;
                by_id.insert_or_assign(id, std::move(file));
                return id;
            });
    }
    // Makes the folder and a one-byte song on disk before entering it, for cases where the folder
    // must really exist. Calling opened() alone leaves the disk untouched.
    std::int64_t opened_in(const stdfs::path& folder) {
        stdfs::create_directories(folder);
        std::ofstream(folder / "song.mp3") << "x";
        return opened(folder / "song.mp3");
    }

    InvokeOutcome add(std::int64_t id) {
        return rig_.call("external_add_folder", {{"trackId", id}});
    }
    std::string roots() {
        // group_concat gives NULL for an empty table, which coalesce turns into "". With one root
        // the result is just its path; several would be joined by commas.
        return rig_.roots.sql().one("SELECT coalesce(group_concat(path), '') FROM library_roots");
    }

    library::testing::HostedRootsRig rig_;
};

TEST_F(ExternalAddFolder, RefusesIdsThatNameNoOpenedFolder) {
    // The folder is removed after its song was entered, so the registry still knows the id while
    // the disk no longer has the folder. This sets it apart from the -7 row, where the id itself
    // is unknown.
    const auto gone = rig_.roots.disk() / "deleted";
    const auto id_of_gone = opened_in(gone);
    stdfs::remove_all(gone);
    const struct {
        const char* reason;
        std::int64_t id;
        std::string code;
        std::string message;
    } rows[] = {
        {"0 is no temporary id", 0, "IPC_INVALID_ARGUMENT", "Invalid argument: external track id"},
        {"a library id", 5, "IPC_INVALID_ARGUMENT", "Invalid argument: external track id"},
        {"never handed out this session", -7, "TRACK_NOT_FOUND",
         "This opened file is no longer available"},
        {"the file's folder was deleted since it was opened", id_of_gone, "TRACK_NOT_FOUND",
         "The folder of this opened file is no longer available"},
    };
    for (const auto& row : rows) {
        const auto outcome = add(row.id);
        ASSERT_TRUE(outcome.answered) << row.reason;
        EXPECT_EQ(rig_.code_of(outcome), row.code) << row.reason;
        EXPECT_EQ(outcome.value().value("message", ""), row.message) << row.reason;
        EXPECT_EQ(outcome.value().value("severity", ""), "warning") << row.reason;
    }
    // No dialog step was scripted. All four ids must be refused before the user is asked anything.
    EXPECT_TRUE(rig_.dialogs->message_requests().empty());
}

// Unlike a bad id, a folder that may not be a root is no error: the command resolves with null,
// asks nothing and adds nothing.
TEST_F(ExternalAddFolder, ShowsNoDialogForFoldersThatMayNotBeRoots) {
    const struct {
        const char* reason;
        stdfs::path file;
    } rows[] = {
        {"a file in the home folder itself", home() / "song.mp3"},
        {"a file at the file-system root", "/song.mp3"},
        {"a file inside a system folder", "/usr/share/song.mp3"},
    };
    // Only the song in the home folder is created. The other two paths exist as registry entries
    // alone, so the test writes nothing outside its own folder.
    std::ofstream(home() / "song.mp3") << "x";
    for (const auto& row : rows) {
        const auto outcome = add(opened(row.file));
        EXPECT_TRUE(outcome.resolved()) << row.reason;
        EXPECT_EQ(outcome.json, "null") << row.reason;
    }
    EXPECT_TRUE(rig_.dialogs->message_requests().empty());
    EXPECT_EQ(roots(), "");
}

TEST_F(ExternalAddFolder, AddsTheFolderOnlyWhenConfirmed) {
    const auto album = rig_.roots.disk() / "music" / "Album";
    const auto id = opened_in(album);
    // The answer has to be queued before the command runs, because the question is asked during
    // the call. Each step answers one question.
    rig_.dialogs->push(DialogStep::cancel());
    auto outcome = add(id);
    EXPECT_TRUE(outcome.resolved());
    EXPECT_EQ(roots(), "") << "cancel adds nothing";

    rig_.dialogs->push(DialogStep::ok());
    outcome = add(id);
    EXPECT_TRUE(outcome.resolved());
    EXPECT_EQ(outcome.json, "null");
    // Equality with this single path also shows that the earlier, cancelled call left no root
    // behind.
    EXPECT_EQ(roots(), album.string());
    EXPECT_EQ(rig_.roots.running().size(), 1u) << "the new root's scan is started";
    // Two calls were made but one change is counted, so cancelling announces nothing.
    EXPECT_EQ(rig_.library_changes(), 1u);

    const auto asked = rig_.dialogs->message_requests();
    // The requests add up over the test: the cancelled question and the confirmed one. The ASSERT
    // protects the indexing below.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, dialogs::MessageKind::Information);
    EXPECT_EQ(asked[0].buttons, dialogs::MessageButtons::OkCancel);
    EXPECT_EQ(asked[0].title, "Add a folder to your library");
    EXPECT_EQ(asked[0].body,
              "Add this folder to your library and scan it for music?\n\n" + album.string());
    EXPECT_EQ(asked[0].captions, (std::vector<std::string>{"Add folder", "Cancel"}));

    // Within the root now: the overlap is the registration's own error.
    const auto inner = opened_in(album / "CD1");
    rig_.dialogs->push(DialogStep::ok());
    outcome = add(inner);
    EXPECT_EQ(rig_.code_of(outcome), "LIBRARY_ROOT_OVERLAPS");
}

TEST_F(ExternalAddFolder, ADialogClosedOrLostDeclines) {
    const auto id = opened_in(rig_.roots.disk() / "music");
    // Only OK counts as consent. Each of these other answers resolves with null, and the same id
    // can be asked about again afterwards.
    for (auto step : {DialogStep::choose("/elsewhere"), DialogStep::drop(), DialogStep::no()}) {
        rig_.dialogs->push(step);
        const auto outcome = add(id);
        EXPECT_TRUE(outcome.resolved());
        EXPECT_EQ(outcome.json, "null");
    }
    EXPECT_EQ(roots(), "");
}

TEST_F(ExternalAddFolder, HoldsNoThreadWhileTheQuestionIsOpen) {
    const auto id = opened_in(rig_.roots.disk() / "held");
    // More open questions than the host has async workers: none of them keeps one.
    constexpr int kQuestions = 4;
    // The counter is shared with the callbacks, so a reply that arrives after an ASSERT has ended
    // the test early still has a valid counter to add to.
    auto answered = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < kQuestions; ++i) {
        rig_.dialogs->push(DialogStep::hold());
        // Calls the router directly, because add() returns the outcome and so needs an answer
        // first, which a held question does not give.
        rig_.host.router().invoke(InvokeRequest{"external_add_folder",
                                                nlohmann::json{{"trackId", id}}, CallerInfo{},
                                                [answered](ReplyKind kind, std::string) {
                                                    if (kind == ReplyKind::Resolve) {
                                                        answered->fetch_add(1);
                                                    }
                                                }});
    }
    // All four questions must be open at the same moment. If each kept a worker, the later ones
    // would never reach their dialog and this would give up.
    ASSERT_TRUE(zuno::testing::eventually(
        [&] { return rig_.dialogs->held() == static_cast<std::size_t>(kQuestions); }));
    for (int i = 0; i < kQuestions; ++i) {
        ASSERT_TRUE(rig_.dialogs->answer_held_message(dialogs::MessageAnswer::Cancel));
    }
    // The wait is limited to 20 seconds. A rejected call is not counted, so it shows up as a count
    // below four in the check that follows.
    rig_.host.main_thread().run_until([&] { return answered->load() == kQuestions; },
                                      std::chrono::seconds(20));
    EXPECT_EQ(answered->load(), kQuestions);
}

class ExternalAddFolderPortuguese : public ExternalAddFolder {
  protected:
    ExternalAddFolderPortuguese() : ExternalAddFolder("pt-BR") {}
};

TEST_F(ExternalAddFolderPortuguese, AsksInPortugueseWithTheFolderAfterAnEmptyLine) {
    const auto album = rig_.roots.disk() / "Álbum";
    rig_.dialogs->push(DialogStep::cancel());
    // The outcome is ignored, since this test looks only at the text of the question. Cancelling
    // keeps the folder from being registered and scanned.
    add(opened_in(album));
    const auto asked = rig_.dialogs->message_requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Adicionar uma pasta à biblioteca");
    EXPECT_EQ(asked[0].body, "Adicionar esta pasta à sua biblioteca e procurar músicas nela?\n\n" +
                                 album.string());
    EXPECT_EQ(asked[0].captions, (std::vector<std::string>{"Adicionar pasta", "Cancelar"}));
}

}  // namespace
}  // namespace zuno::core::ipc
