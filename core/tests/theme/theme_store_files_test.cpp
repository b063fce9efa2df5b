// The theme store's file operations on temporary folders: the free id, the 256-file limit, a
// write that fails, and deleting.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;
using zuno::testing::repeated_text;

// GoogleTest builds a new fixture for each test, so every test starts with its own temporary
// configuration folder and an empty themes folder in it.
class ThemeStoreFiles : public ::testing::Test {
  protected:
    ThemeStoreFiles() : store_(make_folders(config_.path())) {
        stdfs::create_directories(store_.themes_dir);
    }
    static std::shared_ptr<const ipc::AppFolders> make_folders(const stdfs::path& config) {
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = config;
        folders->themes = config / "themes";
        return folders;
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next line runs. An existing file is overwritten, and a name with a slash needs
    // its folder to exist already.
    void touch(std::string_view name, std::string_view text = "x") {
        std::ofstream(store_.themes_dir / std::string(name), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with expected text
    // fails instead of throwing.
    std::string contents(std::string_view name) {
        std::ifstream in(store_.themes_dir / std::string(name), std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Names in the configuration folder or below that look like a temporary file of a write.
    std::vector<std::string> temporary_files() {
        std::vector<std::string> out;
        // The search starts at the configuration folder, not the themes folder. It therefore also
        // finds a file left beside the themes folder, and it still works when a test has put a
        // regular file in that folder's place.
        for (const auto& entry : stdfs::recursive_directory_iterator(config_.path())) {
            const auto name = entry.path().filename().string();
            if (name.ends_with(".tmp"))
                out.push_back(name);
        }
        return out;
    }
    // Only the id differs from the built-in theme, so two calls with the same id give equal
    // themes. The replacement test relies on that when it compares what it reads back.
    static domain::Theme theme_with_id(std::string id) {
        auto theme = parse_theme_file(find_builtin_theme_file("rirev.toml")->text);
        theme->id = std::move(id);
        return *theme;
    }

    // Must stay declared before store_: members are initialised in declaration order, and the
    // constructor builds store_ from config_.path().
    zuno::testing::TempFolder config_;
    ThemeStore store_;
};

TEST_F(ThemeStoreFiles, FreeThemeIdCutsTheBaseAndStopsAfter999) {
    const std::string id63 = repeated_text("a", 63);
    const std::string id64 = repeated_text("b", 64);
    touch(id63 + ".toml");
    touch(id64 + ".toml");
    touch("mine.toml");
    touch("mine-2.toml");
    struct Case {
        const char* why;
        std::string id;
        std::string free;
    };
    // With 63 letters taken, adding -2 would give 65 characters, so the base is cut to 62 and the
    // result is 64 long. With 64 letters taken, two letters go for the same result.
    const Case cases[] = {
        {"a free id is kept", "fresh", "fresh"},
        {"a built-in id, its file absent", "rirev", "rirev-2"},
        {"the next number when -2 is taken", "mine", "mine-3"},
        {"63 characters taken: 62 and -2", id63, repeated_text("a", 62) + "-2"},
        {"64 characters taken: 62 and -2", id64, repeated_text("b", 62) + "-2"},
    };
    for (const auto& c : cases) {
        auto free = free_theme_id(store_, c.id);
        ASSERT_TRUE(free) << c.why;
        EXPECT_EQ(*free, c.free) << c.why;
    }

    touch("full.toml");
    // Together with full.toml this takes the plain id and each numbered form from full-2 to
    // full-999, 999 files in all.
    for (int n = 2; n <= 999; ++n)
        touch("full-" + std::to_string(n) + ".toml");
    auto none = free_theme_id(store_, "full");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().kind(), ThemeStoreErrorKind::LimitReached);
    EXPECT_EQ(none.error().message(), "Too many theme files (limit 256)");
}

TEST_F(ThemeStoreFiles, TheLimitRefusesANewFileButNotAReplacement) {
    // Creates t0 to t254. The t7 saved further down is one of them, which makes that save a
    // replacement.
    for (int i = 0; i < 255; ++i)
        touch("t" + std::to_string(i) + ".toml");
    // None of these is a theme file by its name.
    for (const char* other : {"x.TOML", "x.toml.bak", ".toml"})
        touch(other);

    // This save has to come first: it brings the folder from 255 to 256 theme files, so that the
    // next new id is the one over the limit.
    auto new_one = save_theme_file(store_, theme_with_id("new-one"));
    ASSERT_TRUE(new_one) << "255 files counted: one more fits";
    EXPECT_EQ(*new_one, "new-one");

    auto refused = save_theme_file(store_, theme_with_id("new-two"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), ThemeStoreErrorKind::LimitReached);
    EXPECT_FALSE(stdfs::exists(store_.themes_dir / "new-two.toml"));

    auto replaced = save_theme_file(store_, theme_with_id("t7"));
    ASSERT_TRUE(replaced) << "a replacement is never counted";
    // The file held only the text "x" before, so reading back an equal theme shows that the
    // content was replaced and not merely accepted.
    auto read = read_theme_file_checked(store_.themes_dir / "t7.toml");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, theme_with_id("t7"));
}

TEST_F(ThemeStoreFiles, AFailedWriteKeepsWhatWasThereAndLeavesNoTemporaryFile) {
    // Tests run as root: the failures come from entries in the way, not from permissions.
    struct Case {
        const char* why;
        std::function<void()> arrange;
        std::function<void()> check_intact;
    };
    // Nothing can be created beneath a regular file, and a folder with something in it cannot be
    // replaced by a file. Each arrange step plants a text that its check_intact step looks for
    // after the failed save.
    const Case cases[] = {
        {"the themes folder is a regular file",
         [&] {
             // The folder has to go first, since a stream cannot open a directory for writing.
             stdfs::remove_all(store_.themes_dir);
             std::ofstream(store_.themes_dir) << "keep me";
         },
         [&] {
             std::ifstream in(store_.themes_dir);
             // The empty braces are the end-of-stream iterator. The contents helper does not fit
             // here, because it looks for a file below the themes folder, which is itself the file
             // now.
             std::string text((std::istreambuf_iterator<char>(in)), {});
             EXPECT_EQ(text, "keep me");
         }},
        {"a non-empty folder stands at the target",
         [&] {
             stdfs::create_directories(store_.themes_dir / "x.toml");
             touch("x.toml/inside", "keep me");
         },
         [&] { EXPECT_EQ(contents("x.toml/inside"), "keep me"); }},
    };
    for (const auto& c : cases) {
        // The first row leaves a regular file where the folder was, and create_directories alone
        // would fail on it. remove_all clears a file or a folder.
        stdfs::remove_all(store_.themes_dir);
        stdfs::create_directories(store_.themes_dir);
        c.arrange();
        auto saved = save_theme_file(store_, theme_with_id("x"));
        ASSERT_FALSE(saved) << c.why;
        EXPECT_EQ(saved.error().kind(), ThemeStoreErrorKind::Save) << c.why;
        EXPECT_EQ(saved.error().message(),
                  "Failed to write theme file: " + (store_.themes_dir / "x.toml").string())
            << c.why;
        const auto app = theme_error_to_app_error(saved.error());
        EXPECT_EQ(app.code(), "THEME_SAVE_FAILED");
        EXPECT_FALSE(app.source_chain_text().empty()) << "the write failure travels as the source";
        c.check_intact();
        EXPECT_TRUE(temporary_files().empty()) << c.why;
    }
}

TEST_F(ThemeStoreFiles, DeleteRefusesBuiltInsAndMissingFilesAndNeverAFolder) {
    touch("broken.toml", "not a theme at all");
    stdfs::create_directories(store_.themes_dir / "dir.toml");
    touch("mine.toml");
    struct Case {
        const char* why;
        const char* id;
        // Empty means the delete must succeed and the file must be gone.
        std::optional<ThemeStoreErrorKind> failure;
    };
    // The rows run in order on one folder: "the same again" gives NotFound only because the row
    // before it deleted mine.toml. The rirev row has no file at all and must still answer
    // BundledProtected, so the built-in check has to win over the missing file.
    const Case cases[] = {
        {"a built-in id whose file was removed by hand", "rirev",
         ThemeStoreErrorKind::BundledProtected},
        {"a user theme", "mine", std::nullopt},
        {"the same again", "mine", ThemeStoreErrorKind::NotFound},
        {"a file the catalogue skips is deleted by its name", "broken", std::nullopt},
        {"a folder carrying the name", "dir", ThemeStoreErrorKind::Delete},
    };
    for (const auto& c : cases) {
        auto deleted = delete_theme_file(store_, c.id);
        if (!c.failure) {
            // The message is built only when the check fails, so error() is not read from a result
            // that holds a value.
            EXPECT_TRUE(deleted) << c.why << ": " << deleted.error().message();
            EXPECT_FALSE(stdfs::exists(store_.themes_dir / (std::string(c.id) + ".toml")));
            continue;
        }
        ASSERT_FALSE(deleted) << c.why;
        EXPECT_EQ(deleted.error().kind(), *c.failure) << c.why;
    }
    // The folder is empty, and std::filesystem::remove would delete an empty folder, so its
    // survival does not follow from a plain remove call.
    EXPECT_TRUE(stdfs::is_directory(store_.themes_dir / "dir.toml")) << "the folder stays";
    auto folder = delete_theme_file(store_, "dir");
    EXPECT_EQ(theme_error_to_app_error(folder.error()).message(),
              "Failed to delete theme file: " + (store_.themes_dir / "dir.toml").string());
}

}  // namespace
}  // namespace zuno::core::theme
