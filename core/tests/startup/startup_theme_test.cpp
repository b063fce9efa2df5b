/*
 * Resolves the start-up theme against a temporary folder filled with the built-in themes and
 * checks the chosen id together with the number of fallback warnings. The cases move from safe
 * mode and a stored id, through an id that is not found, to a folder with no themes, where the
 * embedded text takes over. The last test breaks the embedded text itself, which leaves nothing to
 * fall back to and must give an error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "zuno/core/app/startup_theme.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::app {
namespace {

// Counts the fallback records and hands back the id asked for through theme, which stays untouched
// when none is found. The id is read by position, as the record's second field, so reordering the
// fields breaks this helper.
std::size_t fallback_lines(const zuno::testing::ScopedRecordingSink& sink, std::string& theme) {
    std::size_t count = 0;
    for (const auto& record : sink->records()) {
        if (record.message == "Falling back to the embedded default theme") {
            ++count;
            theme = std::get<std::string>(record.fields[1].value);
        }
    }
    return count;
}

TEST(ResolveStartupTheme, SafeModeSettingAndFallbacks) {
    zuno::testing::TempFolder config;
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->config = config.path();
    theme::ThemeStore store(folders);
    theme::extract_builtin_themes(store);
    // Only "empty" is created. "missing" stays absent, so the safe mode case would show a warning
    // or another result if the folder were read.
    std::filesystem::create_directory(config / "empty");
    struct Case {
        const char* reason;
        bool safe_mode;
        std::optional<std::string> active;
        std::filesystem::path themes_dir;
        const char* expected_id;
        std::size_t warnings;
    };
    // "Rirev" differs from a real id by one capital and is still not matched, so it gives
    // beyond-journey, the lowest id, without a warning. A warning is expected just when the folder
    // yields no theme.
    const Case cases[] = {
        {"safe mode ignores the setting", true, "linen", store.themes_dir, "rirev", 0},
        {"unset asks for rirev", false, std::nullopt, store.themes_dir, "rirev", 0},
        {"a stored id", false, "linen", store.themes_dir, "linen", 0},
        {"an absent id gives the lowest id", false, "gone", store.themes_dir, "beyond-journey", 0},
        {"an invalid id gives the lowest id", false, "Rirev", store.themes_dir, "beyond-journey",
         0},
        {"an empty folder falls back to the embedded text", false, "linen", config / "empty",
         "rirev", 1},
        {"a safe-mode start never reads the folder", true, "linen", config / "missing", "rirev", 0},
    };
    for (const auto& c : cases) {
        // A new sink for each case keeps the warnings of one from being counted in the next.
        zuno::testing::ScopedRecordingSink sink;
        auto theme = resolve_startup_theme(
            {c.safe_mode, c.active, c.themes_dir, theme::default_theme_text()});
        ASSERT_TRUE(theme) << c.reason;
        EXPECT_EQ(theme->id, c.expected_id) << c.reason;
        std::string asked;
        EXPECT_EQ(fallback_lines(sink, asked), c.warnings) << c.reason;
        if (c.warnings > 0) {
            // The id asked for and the id returned differ here: linen was wanted, rirev is what
            // the embedded text gives.
            EXPECT_EQ(asked, "linen") << "the line names the id asked for";
        }
    }
}

TEST(ResolveStartupTheme, AnEmbeddedTextThatFailsEndsStartUp) {
    zuno::testing::TempFolder config;
    // Both modes must reach the embedded text: safe mode goes straight to it, and the normal mode
    // gets there because "none" does not exist. The text "id = 1" parses, but its id is a number
    // where a string is needed.
    for (bool safe_mode : {true, false}) {
        auto theme = resolve_startup_theme({safe_mode, std::nullopt, config / "none", "id = 1"});
        ASSERT_FALSE(theme);
        EXPECT_EQ(theme.error().kind(), StartupErrorKind::EmbeddedTheme);
        // Guards the next check, which reads the cause's text through this pointer.
        ASSERT_NE(theme.error().cause(), nullptr);
        EXPECT_NE(theme.error().cause()->text().find("invalid type: integer"), std::string::npos)
            << theme.error().cause()->text();
    }
}

}  // namespace
}  // namespace zuno::core::app
