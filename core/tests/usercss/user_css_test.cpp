#include <gtest/gtest.h>

#include <fstream>

#include "zuno/core/usercss/user_css.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::usercss {
namespace {

void write_css(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right after it.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(UserCssSnapshot, SafeModeOrSwitchedOffReadsNothingElseBlankAndFailedFilesAreAbsent) {
    struct Case {
        const char* reason;
        bool safe_mode;
        bool enabled;
        UserCssFile global;
        UserCssFile theme;
        UserCssSnapshot expected;
        // How often the reader must be called: 2 is one call for each scope, 0 means that the
        // switches were looked at before any file.
        int reads;
    };
    const UserCssFile css{UserCssStatus::Ok, "  a{color:red}\n"};
    // The order differs between the two: a case lists safe mode before enabled, the expected
    // snapshot enabled before safe mode. The failed file carries the text x although its status is
    // TooLarge, so the snapshot has to go by the status and not by whether a text is there.
    const Case cases[] = {
        {"safe mode: nothing read", true, true, css, css, {true, true, {}, {}}, 0},
        {"switched off: nothing read", false, false, css, css, {false, false, {}, {}}, 0},
        {"both read, kept untrimmed", false, true, css, css, {true, false, css.text, css.text}, 2},
        {"only spaces and line ends is absent",
         false,
         true,
         {UserCssStatus::Ok, " \n\t\n"},
         css,
         {true, false, {}, css.text},
         2},
        {"a file that failed is absent",
         false,
         true,
         css,
         {UserCssStatus::TooLarge, "x"},
         {true, false, css.text, {}},
         2},
    };
    for (const auto& c : cases) {
        int reads = 0;
        std::vector<std::string> theme_ids;
        auto read = [&](UserCssScope scope, std::string_view id) {
            ++reads;
            theme_ids.emplace_back(id);
            // Either file can be handed out whatever the switches say, so with a switch against it
            // only the snapshot code keeps the text out.
            return scope == UserCssScope::Global ? c.global : c.theme;
        };
        EXPECT_EQ(build_user_css_snapshot(c.safe_mode, read, "rirev", c.enabled), c.expected)
            << c.reason;
        EXPECT_EQ(reads, c.reads) << c.reason;
    }
}

TEST(ReadUserStylesheet, StatusesByContentSizeAndKindOfEntry) {
    struct Case {
        const char* reason;
        std::string bytes;
        UserCssStatus status;
    };
    // The limit counts as allowed: kMaxUserCssBytes bytes are read, one more is too large. In the
    // UTF-8 case 0xC3 announces a two-byte character, but 0x28 is an ordinary bracket and cannot
    // be its second byte.
    const Case cases[] = {
        {"exactly the limit is read", std::string(kMaxUserCssBytes, 'a'), UserCssStatus::Ok},
        {"one byte over is too large", std::string(kMaxUserCssBytes + 1, 'a'),
         UserCssStatus::TooLarge},
        {"a NUL byte is invalid text", std::string("a{}\0b{}", 7), UserCssStatus::InvalidText},
        {"invalid UTF-8 is invalid text", "a{content:'\xC3\x28'}", UserCssStatus::InvalidText},
        {"a blank sheet reads fine", " \n\t\n", UserCssStatus::Ok},
    };
    for (const auto& c : cases) {
        testing::TempFolder config;
        write_css(config / "css/custom.css", c.bytes);
        testing::ScopedRecordingSink sink;
        const auto file = read_user_stylesheet(config.path(), UserCssScope::Global, "rirev");
        EXPECT_EQ(file.status, c.status) << c.reason;
        // Any status but Ok comes with an empty text, so a caller never gets part of a refused
        // sheet.
        EXPECT_EQ(file.text, c.status == UserCssStatus::Ok ? c.bytes : "") << c.reason;
        EXPECT_TRUE(sink->records().empty()) << c.reason << ": only unreadable logs";
    }
}

TEST(ReadUserStylesheet, MissingIsQuietAndAFolderInItsPlaceIsUnreadableWithOneWarning) {
    testing::TempFolder config;
    {
        // This sink lives in its own block, so it is gone before the next one is set up and the
        // two record lists stay apart.
        testing::ScopedRecordingSink sink;
        EXPECT_EQ(read_user_stylesheet(config.path(), UserCssScope::Theme, "linen").status,
                  UserCssStatus::Missing);
        EXPECT_TRUE(sink->records().empty());
    }
    // The name exists but cannot be read as a file, which sets it apart from a missing sheet: this
    // one is logged.
    std::filesystem::create_directories(config / "css/custom.css");
    testing::ScopedRecordingSink sink;
    const auto file = read_user_stylesheet(config.path(), UserCssScope::Global, "linen");
    EXPECT_EQ(file.status, UserCssStatus::Unreadable);
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    EXPECT_EQ(records[0].message, "A user stylesheet could not be read");
    // Fatal, like the check of the record count, because the lines below index into the list.
    ASSERT_EQ(records[0].fields.size(), 2u);
    EXPECT_EQ(records[0].fields[0].name, "error");
    EXPECT_EQ(records[0].fields[1].name, "scope");
    EXPECT_EQ(std::get<std::string>(records[0].fields[1].value), "Global");
}

TEST(UserCssRelativePath, GlobalIgnoresTheIdAndThemeNamesItsFile) {
    // The id is passed but must leave no trace in the global path.
    EXPECT_EQ(user_css_relative_path(UserCssScope::Global, "linen"), "css/custom.css");
    EXPECT_EQ(user_css_relative_path(UserCssScope::Theme, "linen"), "css/themes/linen.css");
}

// The snapshot over real files: a blank global sheet is null, the theme's sheet is kept whole.
TEST(UserCssSnapshot, BuiltFromTheStateReadsTheFilesUnlessSafeModeIsOn) {
    // Nothing stands in for the reader here: the state's own folders decide which files are read.
    testing::TempFolder home;
    auto folders = std::make_shared<ipc::AppFolders>();
    folders->config = home.path();
    write_css(home / "css/custom.css", "  \n");
    write_css(home / "css/themes/linen.css", "body{color:red}\n");
    auto safe_mode = std::make_shared<std::atomic<bool>>(false);
    UserCssState state(folders, safe_mode);
    EXPECT_EQ(state.css_dir, home / "css");
    EXPECT_EQ(build_user_css_snapshot(state, "linen", true),
              (UserCssSnapshot{true, false, std::nullopt, std::string("body{color:red}\n")}));
    // Set through the test's pointer after the state was built. A state that had copied the value
    // would still read the files and return the theme sheet.
    safe_mode->store(true);
    EXPECT_EQ(build_user_css_snapshot(state, "linen", true),
              (UserCssSnapshot{true, true, std::nullopt, std::nullopt}))
        << "the flag is the run's one atomic";
}

TEST(SerializeUserCssState, KeysInOrderWithNullsAndEscapes) {
    EXPECT_EQ(serialize_user_css_state({false, false, std::nullopt, std::nullopt}),
              R"({"enabled":false,"safeMode":false,"global":null,"theme":null})");
    EXPECT_EQ(serialize_user_css_state(
                  {true, false, std::string("a{content:\"\\\"}\n"), std::string("\xC3\xA9")}),
              "{\"enabled\":true,\"safeMode\":false,\"global\":\"a{content:\\\"\\\\\\\"}\\n\","
              "\"theme\":\"\xC3\xA9\"}");
}

}  // namespace
}  // namespace zuno::core::usercss
