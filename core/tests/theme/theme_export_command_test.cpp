// theme_export through the headless host with the scripted save dialog: the id and the stored
// file are checked before any dialog, the program's rendering is what gets written, destinations
// in the library or the program's own folders are refused, and an export imports back.
#include <gtest/gtest.h>

#include "theme/theme_dialog_rig.hpp"
#include "theme/theme_text_fixture.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_toml_writer.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;
using testing::file_bytes;
using testing::folder_snapshot;
using testing::put_file;

// The rig, the library folder and the library root are shared by the suite, while the output
// folder is new for each test. Tests may write below out_ and the themes folder freely, but
// whatever they put into root_ stays there for later tests.
class ThemeExportCommand : public ::testing::Test {
  protected:
    // The order matters: the temporary folder must exist before its path goes into the settings,
    // and the rig must exist before it can hand out root_ and take the root row. The setting and
    // the row give two separate library locations, and both are tested as refused destinations.
    static void SetUpTestSuite() {
        library_folder_ = new zuno::testing::TempFolder();
        auto library = domain::library_settings_default();
        library.path = library_folder_->path().string();
        rig_ = new testing::ThemeDialogRig(library);
        root_ = rig_->outside("Music");
        rig_->hosted().roots.add_root_row(root_);
    }
    // The rig goes first because its settings name the temporary folder, which is deleted after
    // it.
    static void TearDownTestSuite() {
        delete rig_;
        rig_ = nullptr;
        delete library_folder_;
        library_folder_ = nullptr;
    }
    void SetUp() override {
        rig().reset();
        // reset() rebuilds the themes folder but leaves exported files alone, so a rising number
        // keeps the tests apart: the first gets out-1, the second out-2.
        out_ = rig().outside("out-" + std::to_string(++counter_));
    }

    static testing::ThemeDialogRig& rig() { return *rig_; }
    // The chosen path is queued before the command runs. Use this only where the export is
    // expected to reach its dialog, since an earlier refusal would leave the step in the queue.
    ipc::InvokeOutcome export_to(std::string_view id, const stdfs::path& destination) {
        return rig().with_dialog(dialogs::DialogStep::choose(destination), "theme_export",
                                 {{"id", id}});
    }

    static testing::ThemeDialogRig* rig_;
    static zuno::testing::TempFolder* library_folder_;
    static stdfs::path root_;
    static inline int counter_ = 0;
    stdfs::path out_;
};

testing::ThemeDialogRig* ThemeExportCommand::rig_ = nullptr;
zuno::testing::TempFolder* ThemeExportCommand::library_folder_ = nullptr;
stdfs::path ThemeExportCommand::root_;

TEST_F(ThemeExportCommand, RefusalsComeBeforeAnyDialog) {
    // Both files are written after reset(), which would have removed them. The first has an id but
    // lacks other required keys, and the second is a theme whose id differs from its file name.
    put_file(rig().themes() / "broken.toml", "id = \"broken\"\n");
    put_file(rig().themes() / "other.toml", testing::theme_file_for("not-other"));
    struct Case {
        const char* why;
        std::string id;
        const char* code;
    };
    // Malformed ids are refused as bad arguments without a lookup. Well-formed ids that lead to no
    // usable theme file share one code, whether the file is absent, unreadable as a theme or
    // stored under another name.
    const Case cases[] = {
        {"an empty id", "", "IPC_INVALID_ARGUMENT"},
        {"65 bytes", std::string(65, 'a'), "IPC_INVALID_ARGUMENT"},
        {"a leading hyphen", "-rirev", "IPC_INVALID_ARGUMENT"},
        {"a capital", "Rirev", "IPC_INVALID_ARGUMENT"},
        {"a path", "../rirev", "IPC_INVALID_ARGUMENT"},
        {"no file of that id", "nothing-here", "THEME_NOT_FOUND"},
        {"a file that does not read as a theme", "broken", "THEME_NOT_FOUND"},
        {"a file whose id is not its name", "other", "THEME_NOT_FOUND"},
    };
    for (const auto& c : cases) {
        // The plain call queues no step, because the refusal has to come before the dialog is
        // asked for.
        const auto outcome = rig().call("theme_export", {{"id", c.id}});
        EXPECT_EQ(rig().code_of(outcome), c.code) << c.why << ": " << outcome.json;
        if (std::string_view(c.code) == "THEME_NOT_FOUND") {
            EXPECT_EQ(rig().message_of(outcome), "No theme with id " + c.id) << c.why;
        }
        EXPECT_TRUE(rig().dialogs().save_requests().empty()) << c.why << ": no dialog";
        EXPECT_TRUE(rig().turn_is_free()) << c.why;
    }
    // Together with the 65-byte case this fixes the limit: 65 bytes give IPC_INVALID_ARGUMENT,
    // while 64 get as far as the lookup and fail there because no such theme exists.
    const auto longest = rig().call("theme_export", {{"id", std::string(64, 'a')}});
    EXPECT_EQ(rig().code_of(longest), "THEME_NOT_FOUND") << "64 bytes pass the id check";
}

TEST_F(ThemeExportCommand, TheWrittenFileIsTheProgramsRendering) {
    const auto destination = out_ / "mine.zuno-theme";
    const auto outcome = export_to("rirev", destination);
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(outcome.value(), true);
    // The expected text is made by parsing the built-in file and writing it again, because the
    // stored text itself has a comment that the export drops. The lookup takes a file name with
    // its extension, whereas the command takes the bare id.
    auto builtin = parse_theme_file(find_builtin_theme_file("rirev.toml")->text);
    ASSERT_TRUE(builtin);
    const auto written = file_bytes(destination);
    EXPECT_EQ(written, *theme_to_toml_text(*builtin));
    EXPECT_NE(written.front(), '#') << "the stored file's header comment stays behind";
    // The suggested file name is the theme id followed by the export extension.
    EXPECT_EQ(rig().dialogs().save_requests().back(),
              (dialogs::SaveDialogRequest{
                  "Save theme", "rirev.zuno-theme", {{"Zuno theme", {"zuno-theme"}}}}));
    EXPECT_TRUE(rig().turn_is_free());

    // The save dialog asked before it answered an existing file: it is replaced.
    put_file(out_ / "old.zuno-theme", "old");
    ASSERT_EQ(export_to("linen", out_ / "old.zuno-theme").value(), true);
    // The first 20 bytes are enough to show the replacement, as the earlier content was only three
    // bytes long.
    EXPECT_EQ(file_bytes(out_ / "old.zuno-theme").substr(0, 20),
              theme_to_toml_text(*parse_theme_file(find_builtin_theme_file("linen.toml")->text))
                  ->substr(0, 20));
}

TEST_F(ThemeExportCommand, CancellingWritesNothing) {
    // folder_snapshot() gives a path that is not a folder an entry of its own, so a cancelled
    // export that merely created the folder would show up as well.
    const auto before = folder_snapshot(out_);
    const auto outcome =
        rig().with_dialog(dialogs::DialogStep::cancel(), "theme_export", {{"id", "daybreak"}});
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // Cancelling is an ordinary answer of false and not an error.
    EXPECT_EQ(outcome.value(), false);
    EXPECT_EQ(folder_snapshot(out_), before);
    EXPECT_TRUE(rig().turn_is_free());
}

TEST_F(ThemeExportCommand, ProtectedDestinationsAreRefusedAndLeftUntouched) {
    // A file with known content is placed in the root so that overwriting it would change the
    // snapshot.
    put_file(root_ / "keep.zuno-theme", "the user's own");
    // The folder carries the export extension, so its name gives no reason for a refusal.
    const auto folder = out_ / "a-folder.zuno-theme";
    stdfs::create_directories(folder);
    struct Case {
        const char* why;
        stdfs::path destination;
    };
    // The audio name lies in out_, where other exports succeed, so the name alone causes that
    // refusal. The other cases use allowed extensions or existing program files and are refused
    // for where they point.
    const Case cases[] = {
        {"inside a library root", root_ / "keep.zuno-theme"},
        {"inside the library folder setting", library_folder_->path() / "x.zuno-theme"},
        {"inside the configuration folder", rig().config() / "x.zuno-theme"},
        {"inside the themes folder", rig().themes() / "rirev.toml"},
        {"an audio file name", out_ / "song.mp3"},
        {"a folder", folder},
    };
    for (const auto& c : cases) {
        const auto parent = c.destination.parent_path();
        // The whole parent folder is compared and not just the destination, so a stray temporary
        // file or a new neighbour is noticed too.
        const auto before = folder_snapshot(parent);
        const auto outcome = export_to("rirev", c.destination);
        EXPECT_EQ(rig().code_of(outcome), "THEME_EXPORT_FAILED") << c.why << ": " << outcome.json;
        EXPECT_EQ(rig().message_of(outcome), "Could not write the theme file") << c.why;
        EXPECT_EQ(rig().severity_of(outcome), "high") << c.why;
        EXPECT_EQ(folder_snapshot(parent), before) << c.why << ": the destination is untouched";
        EXPECT_TRUE(rig().turn_is_free()) << c.why;

        // The ledger export shares the refused folders.
        const auto ledger =
            rig().with_dialog(dialogs::DialogStep::choose(c.destination), "export_ledger",
                              {{"format", "csv"}, {"filter", "all"}});
        EXPECT_EQ(rig().code_of(ledger), "LEDGER_EXPORT_FAILED") << c.why << ": " << ledger.json;
        // The snapshot from before the theme export is used again, so neither command may have
        // changed the folder.
        EXPECT_EQ(folder_snapshot(parent), before) << c.why;
    }
}

TEST_F(ThemeExportCommand, AnExportedFileImportsBackUnderANewId) {
    const auto destination = out_ / "linen.zuno-theme";
    ASSERT_EQ(export_to("linen", destination).value(), true);
    const auto preview = rig().import_file(destination);
    ASSERT_TRUE(preview.resolved()) << preview.json;
    // The built-in linen theme is still in the themes folder, so its id is taken and the import is
    // offered the next free one, linen-2.
    EXPECT_EQ(preview.value()["saveAs"], "linen-2");
    EXPECT_EQ(preview.value()["renamed"], true);
    // The token belongs to the store that made the preview, so the confirm must come before a
    // reset, which puts a new store in place.
    const auto saved = rig().confirm(preview.value()["token"]);
    ASSERT_TRUE(saved.resolved()) << saved.json;
    EXPECT_EQ(saved.value(), "linen-2");
}

}  // namespace
}  // namespace zuno::core::theme
