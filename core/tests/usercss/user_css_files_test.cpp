// Saving, removing and preparing the user stylesheets on real temporary folders: the order of
// the checks, what a blank text does, folders that went missing or are in the way, and the
// starter file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "usercss/css_file_bytes.hpp"
#include "zuno/core/usercss/user_css.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::usercss {
namespace {

namespace stdfs = std::filesystem;

using test_files::file_bytes;
using test_files::write_bytes;

// Each case starts from a known folder, saves once, and checks both the answer and the sheet left
// behind. The refusals start with an old sheet, so that a save which truncated the file before
// checking the text would be caught.
TEST(SaveUserCssFile, ChecksInOrderAndWritesOrRemovesTheSheet) {
    const std::string old_sheet = "a{color:red}";
    const std::string at_limit(kMaxUserCssBytes, 'a');
    // This text breaks both rules at once, so the code it is refused with tells which check runs
    // first.
    std::string over_with_nul(kMaxUserCssBytes + 1, 'a');
    over_with_nul[10] = '\0';
    struct Case {
        const char* reason;
        std::function<void(const stdfs::path& config)> before;
        UserCssScope scope;
        std::string text;
        const char* code;                  // nullptr: saved
        std::optional<std::string> after;  // the sheet's bytes afterwards; nullopt: no file
    };
    const auto stored = [&](const stdfs::path& config) {
        write_bytes(config / "css/custom.css", old_sheet);
    };
    // The text with a NUL is built with its length, 3 + 1 + 3 = 7 bytes. Without the length the
    // string would end before the NUL, and the case would save a plain a{}.
    const Case cases[] = {
        {"exactly the limit is saved", stored, UserCssScope::Global, at_limit, nullptr, at_limit},
        {"one byte over is refused, the old sheet stays", stored, UserCssScope::Global,
         std::string(kMaxUserCssBytes + 1, 'a'), "USER_CSS_TOO_LARGE", old_sheet},
        {"the size is checked before the NUL byte", stored, UserCssScope::Global, over_with_nul,
         "USER_CSS_TOO_LARGE", old_sheet},
        {"a NUL byte is refused, the old sheet stays", stored, UserCssScope::Global,
         std::string("a{}\0b{}", 7), "USER_CSS_INVALID", old_sheet},
        {"blanks around the text are kept byte for byte", stored, UserCssScope::Global,
         "\n  \ta{color:blue}  \n\n", nullptr, "\n  \ta{color:blue}  \n\n"},
        {"a blank text removes the sheet", stored, UserCssScope::Global, " \n\t\r\n", nullptr,
         std::nullopt},
        {"U+3000 and U+00A0 are white space too", stored, UserCssScope::Global, "\u3000\u00a0\n",
         nullptr, std::nullopt},
        {"removing a sheet that is not there succeeds", nullptr, UserCssScope::Global, "", nullptr,
         std::nullopt},
        {"removing succeeds when css/themes itself is gone",
         [](const stdfs::path& config) { stdfs::remove_all(config / "css/themes"); },
         UserCssScope::Theme, "", nullptr, std::nullopt},
        {"a save after css/themes was deleted makes it again",
         [](const stdfs::path& config) { stdfs::remove_all(config / "css"); }, UserCssScope::Theme,
         "b{}", nullptr, "b{}"},
        {"a folder in the sheet's place is not replaced",
         [](const stdfs::path& config) { stdfs::create_directories(config / "css/custom.css"); },
         UserCssScope::Global, "a{}", "USER_CSS_SAVE_FAILED", std::nullopt},
        {"a folder in the sheet's place is not removed by a blank save either",
         [](const stdfs::path& config) { stdfs::create_directories(config / "css/custom.css"); },
         UserCssScope::Global, "", "USER_CSS_SAVE_FAILED", std::nullopt},
        {"a file in place of css/themes fails the save and stays",
         [](const stdfs::path& config) {
             // The loop has already made css/themes as a folder, so it has to go before a file can
             // take its name.
             stdfs::remove_all(config / "css/themes");
             write_bytes(config / "css/themes", "not a folder");
         },
         UserCssScope::Theme, "a{}", "USER_CSS_SAVE_FAILED", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new folder for each case, so no sheet is carried over. css/themes is made before the
        // case's own step, because some steps remove or replace it.
        testing::TempFolder config;
        stdfs::create_directories(config / "css/themes");
        // A case without a step holds an empty function, and calling that would throw.
        if (c.before)
            c.before(config.path());
        // The id matters only for the theme scope; the global scope has one sheet whatever the id.
        const auto saved = save_user_css_file(config.path(), c.scope, "rirev", c.text);
        if (c.code == nullptr) {
            EXPECT_TRUE(saved.has_value()) << saved.error().message();
        } else {
            // Fatal, because the lines below read the error, which a successful result does not
            // have.
            ASSERT_FALSE(saved.has_value());
            EXPECT_EQ(saved.error().code(), c.code);
            // A write that failed names the file error behind it; a refusal has none.
            EXPECT_EQ(saved.error().source() != nullptr,
                      std::string_view(c.code) == "USER_CSS_SAVE_FAILED");
        }
        // For the theme scope this is css/themes/rirev.css. Where css/themes is a regular file,
        // the path leads through a file, and file_bytes answers that with nothing instead of
        // throwing.
        const auto target = config / user_css_relative_path(c.scope, "rirev");
        // A folder at the target gives nothing as well, the same as no entry at all. In those
        // cases it is the expected error code that tells a refused removal from one that
        // succeeded.
        EXPECT_EQ(file_bytes(target), c.after);
    }
}

TEST(SaveUserCssFile, ErrorsCarryTheirMessagesAndSeverities) {
    testing::TempFolder config;
    // The folder in the sheet's place serves all three cases: the first two are refused for their
    // text, and only the third gets as far as the write and fails on it.
    stdfs::create_directories(config / "css/custom.css");
    struct Case {
        std::string text;
        const char* message;
        domain::Severity severity;
    };
    // The first text is one byte over the limit and made of spaces only. It is refused for its
    // size, so the size check comes before the rule that a blank text removes the sheet.
    const Case cases[] = {
        {std::string(kMaxUserCssBytes + 1, ' '), "The stylesheet is over the size limit",
         domain::Severity::Warning},
        {std::string("\0", 1), "The stylesheet contains a NUL byte", domain::Severity::Warning},
        {"a{}", "Could not write the stylesheet", domain::Severity::High},
    };
    for (const auto& c : cases) {
        const auto saved = save_user_css_file(config.path(), UserCssScope::Global, "rirev", c.text);
        ASSERT_FALSE(saved.has_value()) << c.message;
        EXPECT_EQ(saved.error().message(), c.message);
        EXPECT_EQ(saved.error().severity(), c.severity) << c.message;
        // None of the three errors carries a context, the failed write included.
        EXPECT_FALSE(saved.error().context().has_value()) << c.message;
    }
}

TEST(WriteDefaultUserCss, MakesTheFoldersAndTheStarterOnlyWhenNothingIsThere) {
    // The length and the line ends are fixed on purpose: 77 + 1 + 76 + 1 = 155. Whoever changes
    // the starter's wording has to change these numbers with it.
    EXPECT_EQ(kDefaultCustomCss.size(), 155u);
    EXPECT_EQ(kDefaultCustomCss.find('\n'), 77u);  // 77 bytes and a line feed, then 76 and one
    EXPECT_EQ(kDefaultCustomCss.find('\r'), std::string_view::npos);
    EXPECT_TRUE(kDefaultCustomCss.ends_with("*/\n"));

    struct Case {
        const char* reason;
        std::function<void(const stdfs::path& config)> before;
        // An empty string and nullopt differ here: the first is a file of no bytes, the second
        // means that no regular file is at the name.
        std::optional<std::string> custom;  // custom.css afterwards; nullopt: not a file
    };
    const std::string starter(kDefaultCustomCss);
    const Case cases[] = {
        {"no css folder at all: everything is made", nullptr, starter},
        {"an empty custom.css is the user's and stays",
         [](const stdfs::path& config) { write_bytes(config / "css/custom.css", ""); }, ""},
        {"an edited custom.css stays",
         [](const stdfs::path& config) { write_bytes(config / "css/custom.css", "x{}"); }, "x{}"},
        {"a folder named custom.css stays",
         [](const stdfs::path& config) { stdfs::create_directories(config / "css/custom.css"); },
         std::nullopt},
        {"a link to a sheet elsewhere in the folder stays",
         [](const stdfs::path& config) {
             write_bytes(config / "css/mine.css", "m{}");
             // A relative link target is resolved from the link's own folder, so this leads to
             // css/mine.css. Reading through the link gives m{} as long as neither the link nor
             // its target was overwritten.
             stdfs::create_symlink("mine.css", config / "css/custom.css");
         },
         "m{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        testing::TempFolder root;
        const auto config = root / "zuno";
        // Only the configuration folder itself is made, so the first case really starts without
        // css.
        stdfs::create_directories(config);
        if (c.before)
            c.before(config);
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = config;
        const UserCssState state(folders, std::make_shared<std::atomic<bool>>(false));
        const auto prepared = write_default_user_css(state);
        ASSERT_TRUE(prepared.has_value()) << prepared.error().message();
        // The result is the css folder, the one to be shown, and not the path of the starter
        // sheet.
        EXPECT_EQ(*prepared, config / "css");
        // Checked for every case: css/themes is made even when custom.css is already there and is
        // left alone.
        EXPECT_TRUE(stdfs::is_directory(config / "css/themes"));
        // For the folder named custom.css nothing is expected, which shows that no starter file
        // took its place.
        EXPECT_EQ(file_bytes(config / "css/custom.css"), c.custom);
    }
}

TEST(WriteDefaultUserCss, FailsWhenTheFolderCannotBeMadeOrTheStarterWritten) {
    struct Case {
        const char* reason;
        std::function<void(const stdfs::path& config)> before;
    };
    const Case cases[] = {
        {"a regular file in place of css",
         [](const stdfs::path& config) { write_bytes(config / "css", "not a folder"); }},
        {"a link at custom.css that leads nowhere",
         [](const stdfs::path& config) {
             // The folders are there already, so in this case only the writing of the starter can
             // fail.
             stdfs::create_directories(config / "css/themes");
             // The target lies in a folder that does not exist, so following the link can neither
             // find a file nor make one.
             stdfs::create_symlink("/nonexistent/zuno-sheet.css", config / "css/custom.css");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        testing::TempFolder config;
        c.before(config.path());
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = config.path();
        const UserCssState state(folders, std::make_shared<std::atomic<bool>>(false));
        const auto prepared = write_default_user_css(state);
        ASSERT_FALSE(prepared.has_value());
        EXPECT_EQ(prepared.error().code(), "USER_CSS_OPEN_FAILED");
        EXPECT_EQ(prepared.error().message(), "Could not prepare the CSS folder");
        EXPECT_EQ(prepared.error().severity(), domain::Severity::Warning);
        // The file error behind the failure is kept as the source, while the message stays the
        // same for both causes.
        EXPECT_NE(prepared.error().source(), nullptr);
        // The check follows links, so it is false for the dangling link as well: it asks whether a
        // sheet can be reached, not whether the name is free.
        EXPECT_FALSE(stdfs::exists(config / "css/custom.css"));
    }
}

}  // namespace
}  // namespace zuno::core::usercss
