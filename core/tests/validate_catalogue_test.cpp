// The page requests' bounds: each boundary with its message, and which failure wins when
// several values are out of bounds at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zuno/core/ipc/validate.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::ipc {
namespace {

using zuno::testing::repeated_text;

// Reduces a result to one string, so a table row can state success and refusal alike: "ok" or the
// error's message. A refusal must also carry the shared code, Warning severity and no context, so
// the refused rows below check these without naming them. The checks are EXPECT because ASSERT
// returns without a value, which does not compile in a function returning a string.
std::string outcome(const std::expected<void, domain::AppError>& result) {
    if (result) {
        return "ok";
    }
    EXPECT_EQ(result.error().code(), "IPC_INVALID_ARGUMENT");
    EXPECT_EQ(result.error().severity(), domain::Severity::Warning);
    EXPECT_FALSE(result.error().context().has_value());
    return result.error().message();
}

// The baseline has to pass validation unchanged. A row then fails only because of its own change,
// and rows expecting "ok" depend on it.
domain::TrackPageArgs track_page() {
    domain::TrackPageArgs args;
    args.offset = 0;
    args.limit = 50;
    return args;
}

// One row: change edits a fresh baseline request in place, expected is compared with the text from
// outcome, and reason is printed when they differ.
struct TrackCase {
    const char* reason;
    std::function<void(domain::TrackPageArgs&)> change;
    std::string expected;
};

// Most rows move one value to a bound or one step past it. The last four break two values at once
// to pin the order of the checks, since only the first failure is reported.
TEST(ValidateCatalogue, TrackFilterAndWindow) {
    using Args = domain::TrackPageArgs;
    // 200 of these are 800 bytes and 400 UTF-16 units, yet the row must pass, so a count of either
    // kind would refuse it. The lambdas capture the string by reference, so it has to be declared
    // outside the table.
    const std::string emoji = "\U0001F3B8";  // four bytes, one character
    const TrackCase cases[] = {
        {"a request within every bound", [](Args&) {}, "ok"},
        {"200 astral characters are 200 characters",
         [&](Args& a) { a.filter.text = repeated_text(emoji, 200); }, "ok"},
        {"201 characters", [&](Args& a) { a.filter.text = repeated_text(emoji, 201); },
         "Invalid argument: query is too long"},
        {"a genre of 500 characters",
         [](Args& a) { a.filter.genre = repeated_text("\u00e9", 500); }, "ok"},
        {"a genre of 501", [](Args& a) { a.filter.genre = repeated_text("g", 501); },
         "Invalid argument: genre is too long"},
        {"root id 0", [](Args& a) { a.filter.root_id = 0; }, "Invalid argument: root id"},
        {"root id 1", [](Args& a) { a.filter.root_id = 1; }, "ok"},
        {"a parent segment",
         [](Args& a) {
             // The parent segment sits in the middle, so looking only at the start of the path
             // would miss it.
             a.filter.folder = {{"Rock/../Pop", true}};
         },
         "Invalid argument: folder path"},
        {"a leading slash",
         [](Args& a) {
             a.filter.folder = {{"/Rock", true}};
         },
         "Invalid argument: folder path"},
        {"a leading backslash",
         [](Args& a) {
             a.filter.folder = {{"\\Rock", true}};
         },
         "Invalid argument: folder path"},
        {"a tab",
         [](Args& a) {
             // A control character in a folder path is refused. A label name is treated
             // differently: there a tab becomes a space.
             a.filter.folder = {{"Ro\tck", false}};
         },
         "Invalid argument: folder path"},
        {"4,097 characters",
         [](Args& a) {
             // One past the longest accepted path. The message is the plain label, without the "is
             // too long" that text and genre get.
             a.filter.folder = {{repeated_text("a", 4097), false}};
         },
         "Invalid argument: folder path"},
        {"a colon is an ordinary character",
         [](Args& a) {
             a.filter.folder = {{"AC:DC", true}};
         },
         "ok"},
        {"doubled and trailing slashes pass",
         [](Args& a) {
             // This path has an empty component between the doubled slashes and another after the
             // last slash. Neither counts as a dot component, and only a separator at the very
             // start is refused.
             a.filter.folder = {{"Rock//80s/", true}};
         },
         "ok"},
        {"the empty path is the root itself",
         [](Args& a) {
             // There is no first character to test here, so the check for a leading separator has
             // to cope with length 0.
             a.filter.folder = {{"", false}};
         },
         "ok"},
        {"a folder without a root is still checked",
         [](Args& a) {
             // The root id stays unset, which shows that the folder check does not depend on it.
             a.filter.folder = {{"..", true}};
         },
         "Invalid argument: folder path"},
        {"yearMin -1", [](Args& a) { a.filter.year_min = -1; }, "Invalid argument: year"},
        {"yearMin 0 and yearMax 9,999",
         [](Args& a) {
             // Both ends are inclusive: 0 is the lowest year accepted and 9,999 the highest.
             a.filter.year_min = 0;
             a.filter.year_max = 9'999;
         },
         "ok"},
        {"yearMax 10,000", [](Args& a) { a.filter.year_max = 10'000; }, "Invalid argument: year"},
        {"yearMin above yearMax is no error of the track filter",
         [](Args& a) {
             // Each year is checked only against its own bounds. The same pair is refused for
             // albums with "year range".
             a.filter.year_min = 2'000;
             a.filter.year_max = 1'990;
         },
         "ok"},
        {"rating 10", [](Args& a) { a.filter.rating_min = 10; }, "ok"},
        {"rating 11", [](Args& a) { a.filter.rating_min = 11; }, "Invalid argument: rating"},
        {"16 label ids", [](Args& a) { a.filter.label_ids.assign(16, 3); }, "ok"},
        {"17 label ids", [](Args& a) { a.filter.label_ids.assign(17, 3); },
         "Invalid argument: label ids"},
        {"a label id 0",
         [](Args& a) {
             // The valid 4 comes first, so the check has to go past the first element. A bad id
             // and a list that is too long share one message.
             a.filter.label_ids = {4, 0};
         },
         "Invalid argument: label ids"},
        {"offset -1", [](Args& a) { a.offset = -1; }, "Invalid argument: offset"},
        {"offset 10,000,000", [](Args& a) { a.offset = 10'000'000; }, "ok"},
        {"offset 10,000,001", [](Args& a) { a.offset = 10'000'001; }, "Invalid argument: offset"},
        {"limit 0", [](Args& a) { a.limit = 0; }, "Invalid argument: limit"},
        {"limit 500 for a page", [](Args& a) { a.limit = 500; }, "ok"},
        {"limit 501 for a page", [](Args& a) { a.limit = 501; }, "Invalid argument: limit"},
        // Which failure wins.
        {"the text before the genre",
         [](Args& a) {
             // Both texts are one character over their bounds, and only the first one is reported.
             a.filter.text = repeated_text("t", 201);
             a.filter.genre = repeated_text("g", 501);
         },
         "Invalid argument: query is too long"},
        {"root id 0 before a bad folder",
         [](Args& a) {
             a.filter.root_id = 0;
             a.filter.folder = {{"/x", true}};
         },
         "Invalid argument: root id"},
        {"the filter before the window",
         [](Args& a) {
             // The rating belongs to the filter and the offset to the window. Moving the window
             // checks forward would change this message.
             a.filter.rating_min = 11;
             a.offset = -1;
         },
         "Invalid argument: rating"},
        {"offset before limit",
         [](Args& a) {
             // The offset is one above its highest value and the limit one below its lowest.
             a.offset = 10'000'001;
             a.limit = 0;
         },
         "Invalid argument: offset"},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so one row's change cannot leak into the next.
        auto args = track_page();
        c.change(args);
        // The caller supplies the upper bound of the limit. With this constant 500 passes and 501
        // fails.
        EXPECT_EQ(outcome(validate_track_page_args(args, kMaxPageLimit)), c.expected) << c.reason;
    }
}

// The same validator with a larger bound: a limit of 10,000 passes here, while a page already
// refuses 501. The lower bound does not move, so 0 still fails.
TEST(ValidateCatalogue, TheIdsOfAListTakeALargerLimit) {
    struct Case {
        const char* reason;
        std::int64_t limit;
        std::string expected;
    };
    const Case cases[] = {
        {"10,000 ids", 10'000, "ok"},
        {"10,001 ids", 10'001, "Invalid argument: limit"},
        {"no ids", 0, "Invalid argument: limit"},
    };
    for (const auto& c : cases) {
        auto args = track_page();
        args.limit = c.limit;
        EXPECT_EQ(outcome(validate_track_page_args(args, kMaxIdsLimit)), c.expected) << c.reason;
    }
}

// Albums add a rule on the order of the two years. Their text is counted as it arrives: 201 spaces
// are refused although trimming would leave nothing.
TEST(ValidateCatalogue, AlbumPage) {
    using Args = domain::AlbumPageArgs;
    struct Case {
        const char* reason;
        std::function<void(Args&)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"a request within every bound", [](Args&) {}, "ok"},
        {"text of 200", [](Args& a) { a.text = repeated_text("\U0001F3B8", 200); }, "ok"},
        {"text of 201", [](Args& a) { a.text = repeated_text("t", 201); },
         "Invalid argument: query is too long"},
        {"text counted before trimming", [](Args& a) { a.text = repeated_text(" ", 201); },
         "Invalid argument: query is too long"},
        {"genre of 501", [](Args& a) { a.genre = repeated_text("g", 501); },
         "Invalid argument: genre is too long"},
        {"yearMin -1", [](Args& a) { a.year_min = -1; }, "Invalid argument: year"},
        {"yearMax 10,000", [](Args& a) { a.year_max = 10'000; }, "Invalid argument: year"},
        {"the same year twice", [](Args& a) { a.year_min = a.year_max = 1'999; }, "ok"},
        {"yearMin above yearMax is a year range for albums",
         [](Args& a) {
             // Both years are within 0 to 9,999, so only comparing them can fail. The row above
             // with 1,999 twice passes, so equal years are a valid range.
             a.year_min = 2'000;
             a.year_max = 1'990;
         },
         "Invalid argument: year range"},
        {"offset -1", [](Args& a) { a.offset = -1; }, "Invalid argument: offset"},
        {"offset 10,000,000", [](Args& a) { a.offset = 10'000'000; }, "ok"},
        {"offset 10,000,001", [](Args& a) { a.offset = 10'000'001; }, "Invalid argument: offset"},
        {"limit 0", [](Args& a) { a.limit = 0; }, "Invalid argument: limit"},
        {"limit 500", [](Args& a) { a.limit = 500; }, "ok"},
        {"limit 501", [](Args& a) { a.limit = 501; }, "Invalid argument: limit"},
        {"the text before the genre",
         [](Args& a) {
             a.text = repeated_text("t", 201);
             a.genre = repeated_text("g", 501);
         },
         "Invalid argument: query is too long"},
        {"the year range before the window",
         [](Args& a) {
             // The limit of 0 is wrong as well, but the range is reported because the window is
             // checked last.
             a.year_min = 2'000;
             a.year_max = 1'990;
             a.limit = 0;
         },
         "Invalid argument: year range"},
    };
    for (const auto& c : cases) {
        Args args;
        // The offset keeps its default, which must be within bounds or the first row would fail.
        args.limit = 50;
        c.change(args);
        // Unlike the track validator, this one takes no bound from the caller, so the 500 of the
        // limit rows is its own.
        EXPECT_EQ(outcome(validate_album_page_args(args)), c.expected) << c.reason;
    }
}

// Artists have text, genre and window but no year rows. The messages are the same as for tracks
// and albums.
TEST(ValidateCatalogue, ArtistPage) {
    using Args = domain::ArtistPageArgs;
    struct Case {
        const char* reason;
        std::function<void(Args&)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"a request within every bound", [](Args&) {}, "ok"},
        {"text of 201", [](Args& a) { a.text = repeated_text("t", 201); },
         "Invalid argument: query is too long"},
        {"genre of 500", [](Args& a) { a.genre = repeated_text("g", 500); }, "ok"},
        {"genre of 501", [](Args& a) { a.genre = repeated_text("g", 501); },
         "Invalid argument: genre is too long"},
        {"offset -1", [](Args& a) { a.offset = -1; }, "Invalid argument: offset"},
        {"limit 501", [](Args& a) { a.limit = 501; }, "Invalid argument: limit"},
        {"the genre before the window",
         [](Args& a) {
             // The offset is also out of bounds. The genre wins, as the filter does for tracks.
             a.genre = repeated_text("g", 501);
             a.offset = -1;
         },
         "Invalid argument: genre is too long"},
    };
    for (const auto& c : cases) {
        Args args;
        args.limit = 50;
        c.change(args);
        EXPECT_EQ(outcome(validate_artist_page_args(args)), c.expected) << c.reason;
    }
}

// Ids start at 1, so 0 and negative values are refused with the same message.
TEST(ValidateCatalogue, Ids) {
    struct Case {
        const char* reason;
        std::int64_t id;
        std::string expected;
    };
    const Case cases[] = {
        {"0 is no row", 0, "Invalid argument: track id"},
        {"negative ids are refused", -1, "Invalid argument: track id"},
        {"1 is the first row", 1, "ok"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(validate_id(c.id, "track id")), c.expected) << c.reason;
    }
    // A second label shows that the end of the message comes from the argument and is not fixed to
    // "track id".
    EXPECT_EQ(outcome(validate_id(0, "playlist id")), "Invalid argument: playlist id")
        << "the label is the caller's";
}

}  // namespace
}  // namespace zuno::core::ipc
