/*
 * Checks which accent pair a cover picture yields and how a colour is shifted until it can be read
 * on a background. The first test runs whole pictures through extract_cover_accents, and the
 * second feeds single colours to adjust_accent_contrast, so a failure in the first alone points at
 * choosing the colour rather than adjusting it. Both are tables whose reason text is printed when
 * a row fails.
 */
#include <gtest/gtest.h>

#include "picture_fixtures.hpp"
#include "zuno/core/covers/accents.hpp"

namespace zuno::core::covers {
namespace {

using testing::flat_picture;
using testing::paint_first;

// Expected values come from a separate model of the rules (a short script), not from this code.
TEST(CoverAccents, PicturesGiveTheirAccentOrNone) {
    // The backdrop has S = (0x90 - 0x80) / 0x90 = 0.11, under the 0.2 floor. The 1,024 painted
    // pixels are a quarter of the 4,096.
    auto red_spot = flat_picture(64, 64, 0x80, 0x88, 0x90);
    paint_first(red_spot, 1024, 0xff, 0x00, 0x00);
    // This backdrop only just qualifies: S = (0x99 - 0x7a) / 0x99 = 0.203. Lowering it by a few
    // steps would drop it under 0.2 and change what the two blue spot rows test.
    auto small_blue_spot = flat_picture(64, 64, 0x99, 0x7a, 0x7a);
    paint_first(small_blue_spot, 32, 0x00, 0x00, 0xff);
    auto larger_blue_spot = flat_picture(64, 64, 0x99, 0x7a, 0x7a);
    paint_first(larger_blue_spot, 64, 0x00, 0x00, 0xff);
    // Exactly half of the 4,096 pixels are red and half blue, which is what makes the two scores
    // tie.
    auto red_and_blue = flat_picture(64, 64, 0x00, 0x00, 0xff);
    paint_first(red_and_blue, 2048, 0xff, 0x00, 0x00);

    struct Case {
        const char* reason;
        lib::image::RgbImage picture;
        // The first colour is the one for white, the second the one for #121212. An empty value
        // means that the picture has no accent at all.
        std::optional<CoverAccents> expected;
    };
    const Case cases[] = {
        {"a flat colour is its own accent; on #121212 it is brightened",
         flat_picture(10, 7, 0x33, 0x66, 0xcc), CoverAccents{"#3366cc", "#3c78f0"}},
        {"a 1 x 1 picture is enlarged and behaves like a flat one",
         flat_picture(1, 1, 0x33, 0x66, 0xcc), CoverAccents{"#3366cc", "#3c78f0"}},
        {"a wide strip", flat_picture(300, 2, 0x33, 0x66, 0xcc),
         CoverAccents{"#3366cc", "#3c78f0"}},
        {"grey has no accent", flat_picture(20, 20, 0x80, 0x80, 0x80), std::nullopt},
        {"black has no accent", flat_picture(20, 20, 0, 0, 0), std::nullopt},
        {"white has no accent", flat_picture(20, 20, 0xff, 0xff, 0xff), std::nullopt},
        {"a dull area (S below 0.2) never qualifies: the red quarter wins", red_spot,
         CoverAccents{"#eb0000", "#ff0000"}},
        {"a dull colour that qualifies beats a vivid spot of 32 pixels (never split off whole)",
         small_blue_spot, CoverAccents{"#8a6e6e", "#997a7a"}},
        {"a vivid spot of 64 pixels is split off and beats the dull boxes", larger_blue_spot,
         CoverAccents{"#0000ff", "#6b6bff"}},
        {"equal scores go to the later entry (blue after red)", red_and_blue,
         CoverAccents{"#0000ff", "#6b6bff"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extract_cover_accents(c.picture), c.expected) << c.reason;
    }
}

TEST(CoverAccents, ContrastAdjustment) {
    const Rgb white{0xff, 0xff, 0xff};
    const Rgb dark{0x12, 0x12, 0x12};
    struct Case {
        const char* reason;
        Rgb colour;
        Rgb background;
        const char* expected;
    };
    // The last row has no solution upwards: white on #808080 reaches only about 3.95 to 1. It
    // shows that the step limit ends the search and that the last colour tried is returned.
    const Case cases[] = {
        {"a dark blue already reads on white", {0x1a, 0x23, 0x7e}, white, "#1a237e"},
        {"a light yellow already reads on #121212", {0xff, 0xe6, 0x80}, dark, "#ffe680"},
        {"#ffe680 is darkened in value on white, hue and saturation kept",
         {0xff, 0xe6, 0x80},
         white,
         "#7f7340"},
        {"a dark blue on #121212 is brightened to V = 1, then desaturated",
         {0x1a, 0x23, 0x7e},
         dark,
         "#5d6cff"},
        {"pure blue is at V = 1 already: only saturation moves",
         {0x00, 0x00, 0xff},
         dark,
         "#6b6bff"},
        {"a purple is brightened in value only", {0x80, 0x00, 0x80}, dark, "#dc00dc"},
        {"pure red on white steps down to #eb0000", {0xff, 0x00, 0x00}, white, "#eb0000"},
        {"grey on grey cannot reach 4.5 and stops after 200 steps at white",
         {0x80, 0x80, 0x80},
         {0x80, 0x80, 0x80},
         "#ffffff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(accent_text(adjust_accent_contrast(c.colour, c.background)), c.expected)
            << c.reason;
    }
}

}  // namespace
}  // namespace zuno::core::covers
