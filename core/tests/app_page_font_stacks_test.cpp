/*
 * Checks how a font stack is rewritten when some of its families are missing, with a table of
 * stacks, missing names and results, and then which family names the page reports for checking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/core/app/page_font_stacks.hpp"

namespace zuno::core::app {
namespace {

TEST(WithoutMissingFamilies, LeavesOutTheMissingNamesButNeverTheGenericFamily) {
    struct Case {
        std::string_view stack;
        std::vector<std::string> missing;
        std::string expected;
    };
    // In the third row "monospace" is listed as missing and still stays, being the generic family.
    // The fourth shows that the kept names are joined again with a comma and a space, even where
    // the input had no space.
    const std::vector<Case> cases = {
        {kSansFallback, {}, "ui-sans-serif, system-ui, sans-serif"},
        {kSansFallback, {"ui-sans-serif", "system-ui"}, "sans-serif"},
        {kMonoFallback, {"ui-monospace", "monospace"}, "monospace"},
        {R"(ui-monospace, "SFMono-Regular", 'Liberation Mono',monospace)",
         {"SFMono-Regular", "Liberation Mono"},
         "ui-monospace, monospace"},
        // Whole names only, compared unquoted.
        {R"("Noto Sans", Roboto, sans-serif)",
         {"Noto", "\"Roboto\""},
         R"("Noto Sans", Roboto, sans-serif)"},
    };
    for (const auto& [stack, missing, expected] : cases)
        EXPECT_EQ(without_missing_families(stack, missing), expected) << stack;
}

TEST(PageFontFamilies, HoldTheFallbacksNamedFamilies) {
    const auto families = page_font_families();
    for (const auto name : {"ui-sans-serif", "system-ui", "ui-monospace"})
        EXPECT_NE(std::ranges::find(families, std::string_view(name)), families.end()) << name;
    EXPECT_EQ(std::ranges::find(families, std::string_view("sans-serif")), families.end())
        << "generic families are never checked";
}

}  // namespace
}  // namespace zuno::core::app
