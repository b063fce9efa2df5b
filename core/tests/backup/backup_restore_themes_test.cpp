// The themes step of a restore on a real themes folder: themes added once and never replaced,
// the version rules, the appearance taken from the background, the 256-file limit, values that
// are not themes, and ids or links that would lead out of the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "zuno/core/backup/backup_restore.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/store/backup/backup_writer.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::backup {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

// Runs restore_backup_themes on a theme store in a temporary folder and checks both the count it
// returns and the files left on disk. Tests build JSON theme values with theme_json or
// version_one, pass them through restore and inspect the folder with file, text_of and entries.
// The folder and store are new for each test, so a file present before the restore is one the test
// put there.
class RestoreThemes : public ::testing::Test {
  protected:
    RestoreThemes() {
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = folder_.path() / "config";
        folders->themes = folders->config / "themes";
        // Made up front: tests write files straight into this folder, and the iterator in entries
        // throws on a missing one.
        stdfs::create_directories(folders->themes);
        store_ = std::make_unique<theme::ThemeStore>(folders);
    }

    // The default theme in its backup form, under another id and name.
    static json theme_json(const std::string& id) {
        auto theme = theme::parse_theme_file(theme::default_theme_text());
        EXPECT_TRUE(theme.has_value());
        theme->id = id;
        theme->name = "Theme " + id;
        // The serializer takes a list of themes and gives back an array, hence the one-element
        // vector and at(0).
        const std::vector<domain::Theme> one{*theme};
        return store::backup::serialize_theme_for_backup(one).at(0);
    }
    // A version-1 document without appearance, on `background`.
    static json version_one(const std::string& id, const std::string& background) {
        auto value = theme_json(id);
        value["schema_version"] = 1;
        // With no appearance key left, the restore has only the background colour to derive one
        // from.
        for (const char* key : {"appearance", "density", "shadows", "artwork_accent", "typography"})
            value.erase(key);
        for (const char* key : {"success", "warning", "info", "overlay", "scrollbar", "selection"})
            value["colors"].erase(key);
        value["colors"]["background"] = background;
        return value;
    }
    std::uint64_t restore(const std::vector<json>& values) {
        return restore_backup_themes(*store_, values);
    }
    stdfs::path file(const std::string& name) const { return store_->themes_dir / name; }
    std::string text_of(const std::string& name) const {
        // Binary mode keeps the bytes as they are on disk; a missing file reads as an empty
        // string.
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(store_->themes_dir))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before store_, so it is constructed first and destroyed last.
    zuno::testing::TempFolder folder_;
    std::unique_ptr<theme::ThemeStore> store_;
};

TEST_F(RestoreThemes, GoodThemesAreAddedAndEverythingElseIsPassedOver) {
    auto schema_three = theme_json("future");
    schema_three["schema_version"] = 3;
    auto escaping = theme_json("fine");
    escaping["id"] = "../x";
    // The good themes stand first and last: "second" is added only if the five bad values between
    // them do not end the loop.
    const std::vector<json> values = {
        theme_json("first"), schema_three,        json("a theme as text"), json(7), escaping,
        json::array(),       theme_json("second")};
    EXPECT_EQ(restore(values), 2u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"first.toml", "second.toml"}));
    // The themes folder is config/themes, so the id "../x" would put its file at config/x.toml.
    EXPECT_FALSE(stdfs::exists(store_->themes_dir.parent_path() / "x.toml"));
    auto written = theme::parse_theme_file(text_of("first.toml"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->name, "Theme first");
    EXPECT_EQ(restore(values), 0u) << "the same themes again are already there";
}

TEST_F(RestoreThemes, AVersionOneThemeTakesItsAppearanceFromItsBackground) {
    EXPECT_EQ(restore({version_one("paper", "#fafafa"), version_one("ink", "#0a0a0a")}), 2u);
    const auto paper = theme::parse_theme_file(text_of("paper.toml"));
    const auto ink = theme::parse_theme_file(text_of("ink.toml"));
    ASSERT_TRUE(paper.has_value() && ink.has_value());
    EXPECT_EQ(paper->appearance, domain::ThemeAppearance::Light);
    EXPECT_EQ(ink->appearance, domain::ThemeAppearance::Dark);
}

TEST_F(RestoreThemes, AnExistingFileABuiltInAlreadyWrittenOrADanglingLinkIsNeverReplaced) {
    extract_builtin_themes(*store_);
    // The restored theme has this id but the name "Theme <id>", so an overwrite would show up in
    // the text comparison below.
    const std::string builtin_id(theme::bundled_theme_ids().front());
    const auto builtin_text = text_of(builtin_id + ".toml");
    // stdfs::exists follows links and answers false for this one, so the name could pass for free;
    // a write through it would create nowhere.toml outside the themes folder.
    stdfs::create_symlink(folder_.path() / "nowhere.toml", file("linked.toml"));
    std::ofstream(file("taken.toml")) << "not even a theme";
    EXPECT_EQ(restore({theme_json(builtin_id), theme_json("linked"), theme_json("taken")}), 0u);
    EXPECT_EQ(text_of(builtin_id + ".toml"), builtin_text);
    EXPECT_TRUE(stdfs::is_symlink(file("linked.toml")));
    EXPECT_FALSE(stdfs::exists(folder_.path() / "nowhere.toml"));
    EXPECT_EQ(text_of("taken.toml"), "not even a theme");
}

TEST_F(RestoreThemes, WithTwoHundredFiftySixThemeFilesNoneIsAdded) {
    // The files t0 to t255 hold no valid theme, yet they count towards the limit. The id "late"
    // matches none of them, so only the count can keep it out.
    for (int n = 0; n < 256; ++n)
        std::ofstream(file("t" + std::to_string(n) + ".toml")) << "x";
    EXPECT_EQ(restore({theme_json("late")}), 0u);
    EXPECT_FALSE(stdfs::exists(file("late.toml")));
}

}  // namespace
}  // namespace zuno::core::backup
