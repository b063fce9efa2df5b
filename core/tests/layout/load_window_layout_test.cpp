// Reading window-layout.json: what a file gives, and every way a file falls back to the defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "helpers/temp_folder.hpp"
#include "zuno/core/layout/layout_state.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::layout {
namespace {

using zuno::testing::repeated_text;

// File texts go through `load_window_layout` and the resulting `SavedLayout` is compared as a
// whole. Two levels of failure are told apart: a value that is readable but out of range drops
// only its own entry, while broken JSON, a wrong shape or a repeated key gives the defaults for
// the entire file. Nothing is reported to the caller in either case; the result is simply an empty
// layout. `kBar` is one key with its value and no outer braces, so that it can be joined into
// larger texts.
constexpr const char* kBar = R"("|miniBar":{"x":300,"y":700,"width":380,"height":84})";
// What `padded_to` and the array row must give. It differs from the defaults in every field, so a
// file that was not read cannot pass for one that was.
const SavedLayout kWritten{FullGeometry{{120, 80, 1280, 800}, false},
                           LayoutMode::MiniBar,
                           {{"|miniBar", {300, 700, 380, 84}}}};

// A file of exactly `size` bytes: the written example padded with trailing spaces.
std::string padded_to(std::size_t size) {
    // `size` must be at least the length of this text: the subtraction below is unsigned and would
    // wrap to a huge count.
    std::string text =
        std::string(R"({"full":{"placement":{"x":120,"y":80,"width":1280,"height":800},)") +
        R"("maximized":false},"last_mini":"miniBar","minis":{)" + kBar + "}}";
    text += repeated_text(" ", size - text.size());
    return text;
}

std::string minis_file(int count) {
    std::string text = R"({"minis":{)";
    for (int i = 0; i < count; ++i) {
        // Numbers below 10 get a leading zero, so that text order equals number order: m09 sorts
        // before m10, while a bare m9 would sort after m32. This holds for up to 100 entries.
        text += (i > 0 ? "," : "") + std::string("\"m") + (i < 10 ? "0" : "") + std::to_string(i) +
                R"(|miniStrip":{"x":0,"y":0,"width":520,"height":56})";
    }
    return text + "}}";
}

TEST(LoadWindowLayout, AFileGivesItsLayoutAndAnythingWrongGivesTheDefaults) {
    struct Case {
        const char* reason;
        std::optional<std::string> file;  // none: no file at all
        SavedLayout expected;
    };
    // `minis_file(33)` writes m00 to m32. The smallest key, m00, is the one to go, so m01 to m32
    // are expected.
    SavedLayout thirty_two;
    for (int i = 1; i < 33; ++i) {
        thirty_two.minis.emplace(
            std::string("m") + (i < 10 ? "0" : "") + std::to_string(i) + "|miniStrip",
            Placement{0, 0, 520, 56});
    }
    // The two padded rows stand on either side of the size limit with the same JSON, so only the
    // length can decide. 100,001 fits a 32-bit integer and is merely out of range, so `last_mini`
    // beside it survives; 4294967296 is 2^32, one more than the field can hold, and takes the file
    // with it. Rows that fail the file mostly carry a valid `last_mini` or bar too, which would
    // show in the result if parts were kept.
    const Case cases[] = {
        {"no file", std::nullopt, {}},
        {"16,384 bytes are read", padded_to(16'384), kWritten},
        {"16,385 bytes are not", padded_to(16'385), {}},
        {"the array form of the three values",
         std::string(R"([{"placement":{"x":120,"y":80,"width":1280,"height":800},)") +
             R"("maximized":false},"miniBar",{)" + kBar + "}]",
         kWritten},
        {"every key may be missing", "{}", {}},
        {"nulls mean none", R"({"full":null,"last_mini":null})", {}},
        {"a key given twice fails the file",
         R"({"last_mini":"miniBar","last_mini":"miniSquare"})",
         {}},
        {"a placement key given twice fails the file",
         std::string(R"({"last_mini":"miniBar","minis":{)") + kBar + "," + kBar + "}}",
         {}},
        {"an extra key is skipped", R"({"last_mini":"miniStrip","extra":[1,2]})",
         SavedLayout{std::nullopt, LayoutMode::MiniStrip, {}}},
        {"x 100,001 drops the full geometry alone",
         R"({"full":{"placement":{"x":100001,"y":0,"width":800,"height":600},"maximized":true},)"
         R"("last_mini":"miniSquare"})",
         SavedLayout{std::nullopt, LayoutMode::MiniSquare, {}}},
        {"width 0 drops that placement alone",
         std::string(R"({"minis":{"|miniSquare":{"x":0,"y":0,"width":0,"height":300},)") + kBar +
             "}}",
         SavedLayout{std::nullopt, std::nullopt, {{"|miniBar", {300, 700, 380, 84}}}}},
        {"33 placements keep the 32 largest keys", minis_file(33), thirty_two},
        {"a last mode of full is dropped", R"({"last_mini":"full"})", {}},
        {"an unknown mode fails the file",
         R"({"last_mini":"miniDisc","minis":{)" + std::string(kBar) + "}}",
         {}},
        {"a placement missing a key fails the file",
         R"({"minis":{"|miniBar":{"x":1,"y":2,"width":3}}})",
         {}},
        {"a width above the unsigned 32-bit range fails the file",
         R"({"minis":{"|miniBar":{"x":1,"y":2,"width":4294967296,"height":3}}})",
         {}},
        {"trailing text fails the file", R"({"last_mini":"miniBar"} x)", {}},
        {"trailing white space does not", "{\"last_mini\":\"miniBar\"}\n\t ",
         SavedLayout{std::nullopt, LayoutMode::MiniBar, {}}},
        {"not JSON", "window", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new folder for each row, so the row without a file cannot find the one written by the
        // row before.
        zuno::testing::TempFolder folder;
        if (c.file) {
            zuno::testing::write_file(folder / "window-layout.json", *c.file);
        }
        EXPECT_EQ(load_window_layout(folder.path()), c.expected);
    }
}

TEST(LoadWindowLayout, OnlyARegularFileIsRead) {
    zuno::testing::TempFolder folder;
    zuno::testing::write_file(folder / "elsewhere.json", R"({"last_mini":"miniBar"})");
    // The target is a valid layout with the bar as last mode. Getting the defaults therefore shows
    // that the link was not followed, not that the content was bad.
    std::filesystem::create_symlink(folder / "elsewhere.json", folder / "window-layout.json");
    EXPECT_EQ(load_window_layout(folder.path()), SavedLayout{});
    // Removes the link and not its target, and frees the name for the folder made next.
    std::filesystem::remove(folder / "window-layout.json");
    std::filesystem::create_directory(folder / "window-layout.json");
    EXPECT_EQ(load_window_layout(folder.path()), SavedLayout{});
}

}  // namespace
}  // namespace zuno::core::layout
