/*
 * Runs the theme folder readers on real files in temporary folders. The tests go up in layers:
 * read_theme_file_checked gives one theme or a fixed reason, list_theme_files gathers a folder
 * into a sorted catalogue with a count of what it left out, and load_theme_catalog picks one theme
 * by id. A theme reads only if its id equals its file's stem, so the loops build both from one
 * string. Where log records matter, the recording sink is created before the listing call and read
 * after it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "theme/theme_text_fixture.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;
using testing::theme_file_for;

// The stream is a temporary, closed at the end of the statement, so a reader called next finds the
// bytes on disk. Binary mode keeps the sizes exact.
void write_file(const stdfs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A valid file for `id` padded with a trailing comment to exactly `size` bytes.
std::string padded_theme(std::string_view id, std::size_t size) {
    std::string text = theme_file_for(id);
    text += "#";
    // One byte is held back for the newline: with 500 bytes so far and a size of 1000, 499 x's and
    // the newline fill it. The size must exceed the length so far, or the unsigned subtraction
    // wraps.
    text.append(size - text.size() - 1, 'x');
    text += "\n";
    return text;
}

std::size_t skip_lines(const zuno::testing::ScopedRecordingSink& sink) {
    std::size_t count = 0;
    for (const auto& record : sink->records())
        count += record.message == "Skipping an invalid theme file";
    return count;
}

TEST(ReadThemeFileChecked, SizeNameAndIdRules) {
    zuno::testing::TempFolder folder;
    struct Case {
        const char* reason;
        const char* file_name;
        std::string bytes;
        std::string_view failure;  // "" for a theme
    };
    // riRev.toml holds the valid id rirev, so its row shows that a bad file name is reported as
    // such and not as a mismatch.
    const Case cases[] = {
        {"exactly the limit", "big.toml", padded_theme("big", kMaxThemeFileBytes), ""},
        {"one byte over", "big.toml", padded_theme("big", kMaxThemeFileBytes + 1),
         "file is too large"},
        {"id against its file name", "rirev.toml", theme_file_for("daybreak"),
         "id does not match the file name"},
        {"a capital in the file name", "riRev.toml", theme_file_for("rirev"),
         "file name is not a valid theme id"},
        {"not UTF-8", "bad.toml", "id = \"\xFF\"", "not UTF-8"},
        {"a bad colour gives only the fixed reason", "plain.toml",
         testing::theme_text(testing::kPlainRoot, "success = \"#12\"\n"),
         "does not match the theme format"},
    };
    for (const auto& c : cases) {
        const auto path = folder / c.file_name;
        write_file(path, c.bytes);
        auto theme = read_theme_file_checked(path);
        if (c.failure.empty()) {
            EXPECT_TRUE(theme) << c.reason << ": " << (theme ? "" : theme.error());
        } else {
            ASSERT_FALSE(theme) << c.reason;
            EXPECT_EQ(theme.error(), c.failure) << c.reason;
        }
        stdfs::remove(path);
    }
    EXPECT_EQ(read_theme_file_checked(folder / "absent.toml").error(),
              "not a readable regular file");
}

TEST(ListThemeFiles, OnlyTomlEntriesAreCountedAndBadOnesLoggedAndSkipped) {
    zuno::testing::TempFolder folder;
    write_file(folder / "plain.toml", theme_file_for("plain"));
    write_file(folder / "upper.TOML", theme_file_for("upper"));
    write_file(folder / "extra.toml.bak", theme_file_for("extra"));
    write_file(folder / ".toml", theme_file_for("x"));
    write_file(folder / "noext", theme_file_for("noext"));
    stdfs::create_directory(folder / "x.toml");
    zuno::testing::ScopedRecordingSink sink;
    auto catalog = list_theme_files(folder.path());
    ASSERT_TRUE(catalog);
    ASSERT_EQ(catalog->themes.size(), 1u);
    EXPECT_EQ(catalog->themes[0].id, "plain");
    // Six entries give one theme and one skip: upper.TOML, extra.toml.bak, .toml and noext show up
    // neither in the count nor in the log.
    EXPECT_EQ(catalog->skipped, 1u) << "only the folder named x.toml";
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "Skipping an invalid theme file");
    EXPECT_EQ(records[0].target, "zuno_lib::theme");
    // Field order matters here: the file name comes first, then the reason, and std::get throws if
    // either is not a string.
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "x.toml");
    EXPECT_EQ(std::get<std::string>(records[0].fields[1].value), "not a readable regular file");
    EXPECT_EQ(catalog->bundled, (std::vector<std::string>{
                                    "beyond-journey", "daybreak", "endless-waltz", "high-contrast",
                                    "linen", "rirev", "silent-eternity", "void-hunter"}))
        << "all eight, in byte order, though none is in the folder";
}

TEST(ListThemeFiles, ReadsAt256FilesAndCountsTheRestWithoutLogging) {
    zuno::testing::TempFolder folder;
    for (int i = 0; i < 300; ++i) {
        const std::string id = "theme-" + std::to_string(i);
        write_file(folder / (id + ".toml"), theme_file_for(id));
    }
    zuno::testing::ScopedRecordingSink sink;
    auto catalog = list_theme_files(folder.path());
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->themes.size(), 256u);
    // 300 files less the 256 read leave 44, which raise the count but, unlike the folder x.toml
    // above, write no log line.
    EXPECT_EQ(catalog->skipped, 44u);
    EXPECT_EQ(skip_lines(sink), 0u);
    EXPECT_TRUE(std::is_sorted(catalog->themes.begin(), catalog->themes.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
}

TEST(ListThemeFiles, IdsSortByBytesShorterFirst) {
    zuno::testing::TempFolder folder;
    for (const char* id : {"ab", "a1", "a", "a-"})
        write_file(folder / (std::string(id) + ".toml"), theme_file_for(id));
    auto catalog = list_theme_files(folder.path());
    ASSERT_TRUE(catalog);
    std::vector<std::string> ids;
    for (const auto& theme : catalog->themes)
        ids.push_back(theme.id);
    // The order is that of ids, not of file names: '-' (0x2D) sorts before '.' (0x2E), so
    // comparing whole names would put a-.toml ahead of a.toml.
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "a-", "a1", "ab"}));
}

TEST(ListThemeFiles, AMissingFolderIsAnErrorNotAnEmptyCatalogue) {
    zuno::testing::TempFolder folder;
    auto catalog = list_theme_files(folder / "themes");
    ASSERT_FALSE(catalog);
    EXPECT_EQ(catalog.error().code(), "THEME_READ_DIR_FAILED");
    EXPECT_EQ(catalog.error().severity(), domain::Severity::High);
    EXPECT_EQ(catalog.error().message(),
              "Failed to read themes directory: " + (folder / "themes").string());
    // Fatal on null, because the next line calls through this pointer.
    ASSERT_NE(catalog.error().source(), nullptr);
    EXPECT_NE(catalog.error().source()->source(), nullptr) << "the system's error below it";
}

TEST(LoadThemeCatalog, ExactIdElseTheLowestElseNoThemes) {
    zuno::testing::TempFolder folder;
    write_file(folder / "daybreak.toml", theme_file_for("daybreak"));
    write_file(folder / "linen.toml", theme_file_for("linen"));
    // The match is exact, so "Linen" does not find linen and falls back to daybreak, the lower of
    // the two ids, as do an empty and an absent id.
    const std::pair<const char*, const char*> rows[] = {
        {"linen", "linen"}, {"Linen", "daybreak"}, {"", "daybreak"}, {"rirev", "daybreak"}};
    for (auto [wanted, found] : rows) {
        auto theme = load_theme_catalog(folder.path(), wanted);
        ASSERT_TRUE(theme) << wanted;
        EXPECT_EQ(theme->id, found) << "wanted \"" << wanted << "\"";
    }

    zuno::testing::TempFolder bad;
    // The only file does not parse, so even asking for its own name leaves nothing to fall back
    // to. A folder that cannot be read keeps its own error code instead.
    write_file(bad / "broken.toml", "id = ");
    auto none = load_theme_catalog(bad.path(), "broken");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code(), "NO_THEMES_AVAILABLE");
    EXPECT_EQ(none.error().message(), "No themes available in storage");
    EXPECT_EQ(none.error().severity(), domain::Severity::Critical);
    EXPECT_EQ(load_theme_catalog(bad / "missing", "x").error().code(), "THEME_READ_DIR_FAILED");
}

}  // namespace
}  // namespace zuno::core::theme
