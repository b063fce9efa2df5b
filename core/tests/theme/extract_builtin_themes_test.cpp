/*
 * Checks the copying of the built-in theme texts into the user's themes folder. Each test points a
 * ThemeStore at a temporary config folder, runs the extraction and compares the files on disk.
 * Files already there must keep their content, and a folder that cannot be used gives one warning
 * and no files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;

// Only fills in the paths; neither folder is created here, so a test decides what exists before
// the extraction.
std::shared_ptr<const ipc::AppFolders> folders_in(const stdfs::path& config) {
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->config = config;
    folders->themes = config / "themes";
    return folders;
}

// Binary mode keeps the bytes as they are, for an exact comparison with the built-in text. A file
// that cannot be opened reads as "".
std::string contents(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(ExtractBuiltinThemes, AFreshFolderGetsTheEightTexts) {
    zuno::testing::TempFolder config;
    ThemeStore store(folders_in(config.path()));
    EXPECT_EQ(store.themes_dir, config / "themes");
    EXPECT_EQ(store.next_import_token.load(), 1u);
    EXPECT_FALSE(store.pending_import);
    zuno::testing::ScopedRecordingSink sink;
    extract_builtin_themes(store);
    for (const auto& file : builtin_theme_files())
        EXPECT_EQ(contents(store.themes_dir / file.file_name), file.text) << file.file_name;
    // Counts the entries as well, so a leftover beside the eight texts would fail.
    EXPECT_EQ(std::distance(stdfs::directory_iterator(store.themes_dir), {}), 8);
    EXPECT_TRUE(sink->records().empty());
}

TEST(ExtractBuiltinThemes, AnEntryAlreadyThereStays) {
    // The empty text matters: a file with nothing in it still counts as present and is not filled
    // again.
    for (const std::string edited : {"", "# my own rirev\n"}) {
        zuno::testing::TempFolder config;
        ThemeStore store(folders_in(config.path()));
        stdfs::create_directories(store.themes_dir);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the extraction runs.
        std::ofstream(store.themes_dir / "rirev.toml", std::ios::binary) << edited;
        extract_builtin_themes(store);
        EXPECT_EQ(contents(store.themes_dir / "rirev.toml"), edited);
        EXPECT_TRUE(stdfs::exists(store.themes_dir / "linen.toml"))
            << "the others are still written";
    }
}

TEST(ExtractBuiltinThemes, AThemesFileInPlaceOfTheFolderLogsOnceAndWritesNothing) {
    zuno::testing::TempFolder config;
    // A plain file under the folder's name makes every write below it fail.
    std::ofstream(config / "themes") << "not a folder";
    ThemeStore store(folders_in(config.path()));
    zuno::testing::ScopedRecordingSink sink;
    extract_builtin_themes(store);
    const auto records = sink->records();
    // Eight texts cannot be written, yet there is one record and not eight.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    EXPECT_EQ(records[0].message, "Failed to extract default themes");
    EXPECT_EQ(records[0].fields[0].name, "error");
    EXPECT_NE(std::get<std::string>(records[0].fields[0].value).find("Failed to write theme: "),
              std::string::npos);
    EXPECT_EQ(contents(config / "themes"), "not a folder");
    // The blocking file is still the only entry, so nothing was written beside it either.
    EXPECT_EQ(std::distance(stdfs::directory_iterator(config.path()), {}), 1);
}

}  // namespace
}  // namespace zuno::core::theme
