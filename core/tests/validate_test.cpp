/*
 * Checks the validators for single values and lists: names, colours, folder paths, genre with
 * years, id lists and smart rules. Some return cleaned text and others only accept or refuse;
 * outcome turns both kinds into a string that the tables compare. Where a value breaks two rules,
 * the expected message shows which check runs first. Smart rules have an error code of their own
 * and are therefore tested without outcome. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/temp_folder.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::ipc {
namespace {

using zuno::testing::repeated_text;

// Handles validators that return a value as well as those that return nothing. A returned text
// follows "ok:", so a row also proves what the cleaning made of its input.
template <class T>
std::string outcome(const std::expected<T, domain::AppError>& result) {
    if (result) {
        // This has to be if constexpr: the branch not taken is discarded, and for void there is no
        // value from which to build a string.
        if constexpr (std::is_void_v<T>) {
            return "ok";
        } else {
            return "ok:" + std::string(*result);
        }
    }
    EXPECT_EQ(result.error().code(), "IPC_INVALID_ARGUMENT");
    EXPECT_EQ(result.error().severity(), domain::Severity::Warning);
    EXPECT_FALSE(result.error().context().has_value());
    return result.error().message();
}

// Two bounds apply. The raw text may have 160 characters, and beyond that the message ends in "is
// too long"; the cleaned name may have 40, and beyond that the plain label is reported. So 158
// spaces and "abc" make 161 and fail, while 157 and "abc" make 160 and pass as a name of three.
TEST(Validate, LabelNames) {
    struct Case {
        const char* reason;
        std::string raw;
        std::string expected;
    };
    const Case cases[] = {
        {"40 characters after trimming pass", "  " + repeated_text("a", 40) + "  ",
         "ok:" + repeated_text("a", 40)},
        {"41 fail with the plain message", repeated_text("a", 41), "Invalid argument: label name"},
        {"a raw 161 fails the cap even if it trims short", repeated_text(" ", 158) + "abc",
         "Invalid argument: label name is too long"},
        {"160 raw characters are under the cap", repeated_text(" ", 157) + "abc", "ok:abc"},
        {"tab inside becomes a space, outer spaces trimmed", "  Rock\tMix  ", "ok:Rock Mix"},
        {"inner runs of spaces stay", "Rock   Mix", "ok:Rock   Mix"},
        {"only spaces is empty", "     ", "Invalid argument: label name"},
        {"only zero-width spaces is empty", "\u200B\u200B", "Invalid argument: label name"},
        {"only byte-order marks is empty", "\uFEFF", "Invalid argument: label name"},
        {"a zero-width joiner disappears", "Ro\u200Dck", "ok:Rock"},
        {"bidirectional overrides disappear", "\u202ERock", "ok:Rock"},
        {"no-break spaces are white space and trimmed", "\u00A0Rock\u3000", "ok:Rock"},
        {"an accented letter counts as one character", repeated_text("\u00e9", 40),
         "ok:" + repeated_text("\u00e9", 40)},
        {"an emoji counts as one character", repeated_text("\U0001F3B8", 40),
         "ok:" + repeated_text("\U0001F3B8", 40)},
        {"case is kept", "rOcK", "ok:rOcK"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(validate_label_name(c.raw)), c.expected) << c.reason;
    }
}

// Colours match exactly, without trimming or folding case.
TEST(Validate, LabelColors) {
    struct Case {
        const char* reason;
        std::string_view raw;
        bool ok;
    };
    const Case cases[] = {
        {"gray is a colour", "gray", true}, {"violet is a colour", "violet", true},
        {"grey is not", "grey", false},     {"capitals do not match", "Red", false},
        {"no trimming", " red", false},     {"empty", "", false},
    };
    for (const auto& c : cases) {
        auto result = validate_label_color(c.raw);
        EXPECT_EQ(result.has_value(), c.ok) << c.reason;
        if (!result) {
            // Reached only on a refusal, because reading error() from a result that holds a value
            // is undefined.
            EXPECT_EQ(result.error().message(), "Invalid argument: label color") << c.reason;
        }
    }
}

TEST(Validate, PlaylistAndFolderNames) {
    EXPECT_EQ(outcome(validate_playlist_name("playlist name", repeated_text("p", 100))),
              "ok:" + repeated_text("p", 100));
    // One past the 100 characters allowed, but still under the raw cap, so the plain label is
    // reported.
    EXPECT_EQ(outcome(validate_playlist_name("playlist name", repeated_text("p", 101))),
              "Invalid argument: playlist name");
    EXPECT_EQ(outcome(validate_playlist_name("folder name", repeated_text("p", 101))),
              "Invalid argument: folder name");
    // The same kind of name at 401 characters meets the raw cap first and gets the longer message.
    EXPECT_EQ(outcome(validate_playlist_name("folder name", repeated_text("p", 401))),
              "Invalid argument: folder name is too long");
    // The two spaces also show that inner runs are not collapsed.
    EXPECT_EQ(outcome(validate_playlist_name("playlist name", "Road\r\ntrip")), "ok:Road  trip")
        << "CR and LF each become one space";
}

TEST(Validate, FolderPaths) {
    struct Case {
        const char* reason;
        std::string path;
        std::string expected;
    };
    // One message covers each kind of refusal, so only the reason text tells which rule a failing
    // row was about.
    const std::string refused = "Invalid argument: folder path";
    // The 4096 accented letters take two bytes each, 8192 in all, so the bound counts characters.
    // In "\x01sic" the escape ends before the s, which is no hex digit; a letter from a to f there
    // would become part of it.
    const Case cases[] = {
        {"a relative path passes", "Music/Rock", "ok"},
        {"backslashes are separators", "Music\\Rock", "ok"},
        {"an empty path is the root itself", "", "ok"},
        {"a colon is an ordinary character on Linux", "Music/AC:DC", "ok"},
        {"a leading slash is absolute", "/Music", refused},
        {"a leading backslash is absolute too", "\\Music", refused},
        {"a dot component", "Music/./Rock", refused},
        {"a parent component", "Music/../Rock", refused},
        {"a control character", std::string("Mu\x01sic"), refused},
        {"4096 characters pass", repeated_text("\xc3\xa9", 4096), "ok"},
        {"4097 fail with the plain label", repeated_text("a", 4097), refused},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(validate_folder_path(c.path)), c.expected) << c.reason;
    }
}

// The order is genre, then each year against 0 to 9999, then the two years against each other. The
// range is tested only when both are given, so 1999 alone passes.
TEST(Validate, GenreAndYears) {
    struct Case {
        const char* reason;
        std::optional<std::string> genre;
        std::optional<std::int64_t> first;
        std::optional<std::int64_t> last;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing given", std::nullopt, std::nullopt, std::nullopt, "ok"},
        {"years 0 and 9999 pass", std::nullopt, 0, 9999, "ok"},
        {"10000 fails", std::nullopt, std::nullopt, 10000, "Invalid argument: year"},
        {"a negative year fails", std::nullopt, -1, std::nullopt, "Invalid argument: year"},
        {"first after last", std::nullopt, 2001, 2000, "Invalid argument: year range"},
        {"equal years pass", std::nullopt, 2000, 2000, "ok"},
        {"a year alone is tested on its own", std::nullopt, 1999, std::nullopt, "ok"},
        {"500 genre characters pass", repeated_text("g", 500), std::nullopt, std::nullopt, "ok"},
        {"501 fail with the cap form", repeated_text("g", 501), std::nullopt, std::nullopt,
         "Invalid argument: genre is too long"},
        {"the genre is checked before the years", repeated_text("g", 501), 10000, std::nullopt,
         "Invalid argument: genre is too long"},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> genre;
        if (c.genre) {
            // The view borrows the row's string, which outlives the call. A row without a genre
            // leaves the optional empty, which is different from passing an empty text.
            genre = *c.genre;
        }
        EXPECT_EQ(outcome(validate_genre_year_args(genre, c.first, c.last)), c.expected)
            << c.reason;
    }
}

TEST(Validate, IdLists) {
    // The parentheses matter: with braces the vector would hold the two numbers n and value
    // instead of n copies of value.
    auto ids = [](std::size_t n, std::int64_t value = 1) {
        return std::vector<std::int64_t>(n, value);
    };
    auto ten_with_zero = ids(10);
    // The zero is the fifth of ten, so checking only the ends of the list would miss it.
    ten_with_zero[4] = 0;
    struct Case {
        const char* reason;
        std::vector<std::int64_t> list;
        std::string expected;
    };
    // Three messages differ by very little. An empty list or more than 5,000 valid ids gives
    // "ids", a bad value gives "id", and 50,001 gives "too many ids". The 6,000 negative ids break
    // both the value rule and the 5,000 bound, and the value is reported.
    const Case overrides[] = {
        {"an empty list fails with ids", {}, "Invalid argument: ids"},
        {"one id passes", ids(1), "ok"},
        {"5,000 pass", ids(5000), "ok"},
        {"5,001 fail with ids", ids(5001), "Invalid argument: ids"},
        {"50,001 fail with too many ids", ids(50001), "Invalid argument: too many ids"},
        {"a zero among ten fails with id", ten_with_zero, "Invalid argument: id"},
        {"a bad id is reported before the count bound", ids(6000, -3), "Invalid argument: id"},
    };
    for (const auto& c : overrides) {
        EXPECT_EQ(outcome(validate_id_list(c.list)), c.expected) << c.reason;
    }
    // Track lists follow other rules: empty is allowed, the bound is 250,000, and the messages say
    // "track id".
    const Case tracks[] = {
        {"an empty list passes", {}, "ok"},
        {"250,000 pass", ids(250000), "ok"},
        {"250,001 fail", ids(250001), "Invalid argument: too many track ids"},
        {"a negative id fails", {5, -1}, "Invalid argument: track id"},
    };
    for (const auto& c : tracks) {
        EXPECT_EQ(outcome(validate_track_ids(c.list)), c.expected) << c.reason;
    }
}

TEST(Validate, ErrorSiteIsTheCheckModule) {
    auto error = invalid_argument("position");
    EXPECT_EQ(error.message(), "Invalid argument: position");
    // The error is created by a call from this test, yet its site has to name validate.cpp. A
    // location taken from the caller would name this file and fail.
    EXPECT_NE(error.site_text().find("validate.cpp:"), std::string::npos) << error.site_text();
}

}  // namespace
}  // namespace zuno::core::ipc

namespace zuno::core::ipc {
namespace {

// These errors carry their own code, and their message is the rules' text without "Invalid
// argument: " in front.
TEST(Validate, SmartRulesUseTheRulesErrorTextUnprefixed) {
    domain::SmartRules ok;
    EXPECT_TRUE(validate_smart_rules(ok).has_value()) << "version 1 without rules or limit";

    domain::SmartRules newer;
    newer.version = 2;
    domain::SmartRules no_limit;
    // A limit that is present but 0 is one below the allowed range. Leaving the limit out, as the
    // first case does, is accepted.
    no_limit.sort.limit = 0;
    const std::pair<domain::SmartRules, const char*> refused[] = {
        {newer, "unsupported rules version 2"},
        {no_limit, "the limit must be between 1 and 100000"},
    };
    for (const auto& [rules, text] : refused) {
        auto result = validate_smart_rules(rules);
        // ASSERT ends the test here if the rules were accepted, since the lines below read an
        // error that would not exist.
        ASSERT_FALSE(result.has_value()) << text;
        EXPECT_EQ(result.error().code(), "SMART_RULES_INVALID");
        EXPECT_EQ(result.error().severity(), domain::Severity::Warning);
        EXPECT_EQ(result.error().message(), text);
        EXPECT_FALSE(result.error().context().has_value());
        EXPECT_NE(result.error().site_text().find("validate.cpp:"), std::string::npos);
    }
}

}  // namespace
}  // namespace zuno::core::ipc
