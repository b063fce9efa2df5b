/*
 * Checks which names has_audio_extension takes for audio, then which destinations
 * write_export_file refuses and what it writes when it accepts. The fixture sets an open "exports"
 * folder beside a protected "music" folder, with links between them. export_to always writes "new"
 * over files that hold "old", so an unwanted write shows in the content.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fs_test_support.hpp"
#include "zuno/fs/export_file.hpp"

namespace zuno::fs {
namespace {

using testing::TempFolder;
namespace stdfs = std::filesystem;

TEST(ExportFile, AudioExtensions) {
    const struct {
        const char* name;
        bool audio;
        const char* reason;
    } cases[] = {
        {"song.MP3", true, "compared in lower case"},
        {"x.flac", true, "in the list"},
        {"a.b.Opus", true, "the last dot counts"},
        {"notes.mp3.txt", false, "only the last extension counts"},
        {".mp3", false, "a leading dot starts a name, not an extension"},
        {"theme.zuno-theme", false, "not audio"},
        {"noextension", false, "no dot"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(has_audio_extension(c.name), c.audio) << c.name << ": " << c.reason;
    }
}

// Gives each test a new folder tree, so a replaced file in one test does not affect another.
class ExportFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stdfs::create_directories(temp / "exports" / "existing-folder");
        stdfs::create_directories(temp / "music" / "album");
        testing::write_file(temp / "exports" / "existing.txt", "old");
        stdfs::create_symlink(temp / "exports" / "existing.txt", temp / "exports" / "link.txt");
        stdfs::create_symlink(temp / "music", temp / "exports" / "music-link");
        // The first protected folder does not exist, and it is listed first on purpose of order:
        // its absence must neither fail an export nor keep music from being checked.
        protected_folders = {temp / "offline-drive" / "music", temp / "music"};
    }
    // Without replace, an existing destination must be refused.
    FsResult<stdfs::path> export_to(const stdfs::path& path, bool replace = false) {
        return write_export_file({path, replace}, "new", protected_folders);
    }
    TempFolder temp;
    std::vector<stdfs::path> protected_folders;
};

TEST_F(ExportFileTest, RefusalTable) {
    namespace r = export_reason;
    // The first row appends an empty component, which gives "exports/", a path whose filename() is
    // empty.
    const struct {
        stdfs::path path;
        // Set to true in rows where confirmation must not help: audio names, folders and links.
        bool replace;
        std::string_view reason_text;
        const char* reason;
    } cases[] = {
        {temp / "exports" / "", false, r::kNoFileName, "ends in a separator"},
        {"relative/notes.txt", false, r::kNotAbsolute, "relative"},
        {temp / "exports" / "con.txt", false, r::kNotPortable, "reserved device name"},
        {temp / "exports" / "bad:name.txt", false, r::kNotPortable, "forbidden character"},
        {temp / "exports" / "song.MP3", false, r::kAudioFile, "never create an audio file"},
        {temp / "exports" / "x.flac", true, r::kAudioFile, "not even with the replace flag"},
        {temp / "music" / "album" / "list.m3u8", false, r::kProtectedFolder, "inside the library"},
        {temp / "exports" / "music-link" / "list.m3u8", false, r::kProtectedFolder,
         "a link into the library is resolved first"},
        {temp / "exports" / "existing-folder", true, r::kNotRegularFile,
         "a directory, even with the replace flag"},
        {temp / "exports" / "link.txt", true, r::kNotRegularFile, "a symbolic link"},
        {temp / "exports" / "existing.txt", false, r::kNotConfirmed, "exists, not confirmed"},
    };
    for (const auto& c : cases) {
        auto result = export_to(c.path, c.replace);
        ASSERT_FALSE(result.has_value()) << c.reason;
        EXPECT_EQ(result.error().kind(), FileSafetyErrorKind::ExportRefused) << c.reason;
        // All rows share one error kind, so the reason text is what tells the refusals apart.
        EXPECT_EQ(result.error().reason(), c.reason_text) << c.reason;
        EXPECT_EQ(result.error().path(), c.path) << "names the destination as given: " << c.reason;
    }
    // Still "old" after every refusal, including the row that reaches this file through link.txt.
    EXPECT_EQ(testing::read_file(temp / "exports" / "existing.txt"), "old");
}

TEST_F(ExportFileTest, WritesAndReplacesWhenAllowed) {
    // Contains ".mp3", but its last extension is .txt, so it is allowed.
    auto fresh = export_to(temp / "exports" / "notes.mp3.txt");
    ASSERT_TRUE(fresh.has_value()) << fresh.error().display();
    EXPECT_EQ(*fresh, temp / "exports" / "notes.mp3.txt");
    EXPECT_EQ(testing::read_file(*fresh), "new");

    auto replaced = export_to(temp / "exports" / "existing.txt", true);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(testing::read_file(temp / "exports" / "existing.txt"), "new");
}

TEST_F(ExportFileTest, ResultIsTheCanonicalParentWithTheName) {
    // A link in the parent is followed and the result shows the real folder, whereas a link as the
    // file itself is refused in the table above.
    stdfs::create_symlink(temp / "exports", temp / "exports-link");
    auto written = export_to(temp / "exports-link" / "a.txt");
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, temp / "exports" / "a.txt");
}

TEST_F(ExportFileTest, MissingParentIsIo) {
    auto result = export_to(temp / "nowhere" / "a.txt");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), FileSafetyErrorKind::Io);
    // The error names the missing folder, not the file. An export does not create its parent,
    // unlike write_json_file_atomic.
    EXPECT_EQ(result.error().path(), temp / "nowhere");
}

}  // namespace
}  // namespace zuno::fs
