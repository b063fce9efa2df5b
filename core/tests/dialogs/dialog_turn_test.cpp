// The one native dialog at a time, the filter list of a file-dialog request, and the file name
// a save dialog suggests.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/dialogs/sanitize_file_name.hpp"

namespace zuno::core::dialogs {
namespace {

// Checks the turn that lets one native dialog open at a time, then the two helpers that prepare a
// dialog's filters and its suggested file name. A turn is an owning handle on a shared flag:
// taking it sets the flag or fails at once, and releasing or destroying it clears the flag, but
// only while the handle still owns the turn.
TEST(DialogTurn, OneHolderAtATimeAndTheTurnComesBackWhenTheHolderGoes) {
    auto flag = std::make_shared<NativeDialogFlag>();
    {
        auto first = take_dialog_turn(flag);
        ASSERT_TRUE(first);
        EXPECT_FALSE(take_dialog_turn(flag)) << "taken: no queue, no wait";
        DialogTurn moved = std::move(*first);
        first.reset();
        EXPECT_TRUE(flag->open) << "a moved-from turn gives nothing back";
        moved.release();
        EXPECT_FALSE(flag->open);
        auto again = take_dialog_turn(flag);
        ASSERT_TRUE(again);
        moved.release();
        EXPECT_TRUE(flag->open) << "a second release does not free another holder's turn";
    }
    EXPECT_FALSE(flag->open) << "destroyed, the holder gives it back";
    // Without a flag there is no turn to take, and the call reports that as a refusal.
    EXPECT_FALSE(take_dialog_turn(nullptr));
}

TEST(DialogTurn, OfManyTakingAtOnceExactlyOneGetsIt) {
    auto flag = std::make_shared<NativeDialogFlag>();
    // Sized in advance, so each thread writes to its own element and nothing moves. The turns stay
    // here until they are counted; one destroyed earlier could let a late thread succeed too.
    std::vector<std::optional<DialogTurn>> turns(8);
    std::vector<std::thread> threads;
    for (auto& turn : turns) {
        threads.emplace_back([&turn, flag] { turn = take_dialog_turn(flag); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(
        std::count_if(turns.begin(), turns.end(), [](const auto& t) { return t.has_value(); }), 1);
}

TEST(AddDialogFilter, FiltersAreOfferedInTheOrderAdded) {
    // The inner call runs first, so M3U8 comes before Text.
    auto request = add_dialog_filter(
        add_dialog_filter(SaveDialogRequest{"Save", "a.m3u8", {}}, "M3U8", {"m3u8", "m3u"}), "Text",
        {"txt"});
    EXPECT_EQ(request.filters,
              (std::vector<DialogFilter>{{"M3U8", {"m3u8", "m3u"}}, {"Text", {"txt"}}}));
}

TEST(SanitizeFileName, UnsafeCharactersDotsAndLengthAreCleaned) {
    struct Row {
        const char* reason;
        std::string name;
        std::string expected;
    };
    // In ". Mix ." the dots go first, and the spaces this exposes are trimmed after them. The
    // literal with \x7f is split because the following d would be read as another hex digit.
    const std::vector<Row> rows{
        {"reserved characters", "Road: Trip?", "Road_ Trip_"},
        {"every reserved one", "a/b\\c:d*e?f<g>h|i\"j", "a_b_c_d_e_f_g_h_i_j"},
        {"white space and dots at both ends", "  ..Mix..  ", "Mix"},
        {"white space inside dots is trimmed again", ". Mix .", "Mix"},
        {"only dots", "...", "playlist"},
        {"nothing", "", "playlist"},
        {"control characters",
         "a\tb\nc\x7f"
         "d\u0085e",
         "a_b_c_d_e"},
        {"non-ASCII stays", "Ça va – 東京 ♫", "Ça va – 東京 ♫"},
        {"100 characters keep 80", std::string(100, 'x'), std::string(80, 'x')},
        {"80 characters, not bytes",
         std::string(30, 'a') +
             [] {
                 // Each é takes two bytes in UTF-8: the input has 100 characters in 170 bytes, and
                 // the expected 80 characters take 110.
                 std::string e;
                 for (int i = 0; i < 70; ++i)
                     e += "é";
                 return e;
             }(),
         std::string(30, 'a') +
             [] {
                 std::string e;
                 for (int i = 0; i < 50; ++i)
                     e += "é";
                 return e;
             }()},
        {"the cut is not trimmed again", std::string(79, 'x') + " y", std::string(79, 'x') + " "},
    };
    // In the last row 81 characters are cut to 80, which leaves the space at the end: trimming
    // happens before the cut.
    for (const auto& row : rows) {
        EXPECT_EQ(sanitize_file_name(row.name), row.expected) << row.reason;
    }
}

}  // namespace
}  // namespace zuno::core::dialogs
