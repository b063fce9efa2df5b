// The layout arithmetic: sizes at a scale factor, placement keys, the bounded placement map, a
// rectangle held inside a work area, the snap corner and the monitor a restored window goes to.
#include <gtest/gtest.h>

#include <limits>

#include "zuno/core/layout/layout_geometry.hpp"

namespace zuno::core::layout {
namespace {

using ipc::MonitorInfo;
using ipc::PhysicalPosition;
using ipc::PhysicalSize;
using ipc::PixelRect;

// Each test runs a table or a short sequence of calls through one layout function and compares
// whole results, so a wrong field anywhere fails. The functions take plain values and need no
// window; only `store_placement` changes what it is given, a map the test owns. Rectangles are x,
// y, width and height in physical pixels, with signed positions and unsigned sizes. Positions near
// `kMax` are there because sums with a width pass the 32-bit range.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(LayoutGeometry, PhysicalSizeRoundsHalfAwayFromZeroAndHoldsTheLimits) {
    struct Case {
        const char* reason;
        LogicalSize logical;
        double scale;
        PhysicalSize expected;
    };
    // Each side is scaled, rounded and then held to 1..16,384 on its own. 338 x 1.25 = 422.5 gives
    // 423, where rounding half to even would give 422. 300 x 0.001 = 0.3 would round to 0, so the
    // lower limit is what keeps a side of at least one pixel.
    const Case cases[] = {
        {"scale 1 keeps the table", {380, 84}, 1.0, {380, 84}},
        {"scale 1.25", {380, 84}, 1.25, {475, 105}},
        {"scale 1.25: 422.5 rounds up, away from zero", {338, 84}, 1.25, {423, 105}},
        {"scale 1.5: the bar's default", {380, 84}, 1.5, {570, 126}},
        {"scale 1.5: the bar's minimum", {340, 84}, 1.5, {510, 126}},
        {"scale 2", {1024, 680}, 2.0, {2048, 1360}},
        {"a huge scale is held to 16,384", {1024, 680}, 100.0, {16'384, 16'384}},
        {"a tiny scale is held to 1", {300, 300}, 0.001, {1, 1}},
    };
    // EXPECT, not ASSERT: a failing row prints its reason and the rows after it still run.
    for (const auto& c : cases) {
        EXPECT_EQ(physical_size(c.logical, c.scale), c.expected) << c.reason;
    }
}

TEST(LayoutGeometry, PlacementKeyCleansAndCutsTheMonitorName) {
    // 30 + 1 + 39 = 70 characters. The bar is taken out before the count, so 30 a's and 34 b's
    // make up the 64; cutting first would leave only 33 b's.
    const std::string seventy = std::string(30, 'a') + "|" + std::string(39, 'b');
    struct Case {
        const char* reason;
        std::string name;
        LayoutMode mode;
        std::string expected;
    };
    // The bar separates name from mode in the key, so it may not survive inside a name. In the
    // fourth row the two-byte letter is the 65th character and goes as a whole, not half of it.
    // The last row's literals are split because a hex escape takes every hex digit that follows,
    // and the c of "cran" is one.
    const Case cases[] = {
        {"an empty name: the key starts with the bar", "", LayoutMode::MiniBar, "|miniBar"},
        {"70 characters with a bar: the first 64 others", seventy, LayoutMode::MiniStrip,
         std::string(30, 'a') + std::string(34, 'b') + "|miniStrip"},
        {"C0, DEL and C1 (U+0085) are removed", "DP\x01-1\x7F\xC2\x85!", LayoutMode::MiniSquare,
         "DP-1!|miniSquare"},
        {"characters, not bytes, are counted", std::string(64, 'x') + "\xC3\xA9",
         LayoutMode::MiniVisualizer, std::string(64, 'x') + "|miniVisualizer"},
        {"non-ASCII kept within the 64",
         "\xC3\xA9"
         "cran",
         LayoutMode::MiniBar,
         "\xC3\xA9"
         "cran|miniBar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placement_key(c.name, c.mode), c.expected) << c.reason;
    }
}

TEST(LayoutGeometry, StorePlacementKeepsAtMost32Keys) {
    std::map<std::string, Placement> minis;
    // m10 to m41 are exactly 32 keys. With two digits in each, the map's text order is also the
    // number order, which makes m10 the smallest.
    for (int i = 10; i < 42; ++i) {
        store_placement(minis, "m" + std::to_string(i), {0, 0, 100, 100});
    }
    ASSERT_EQ(minis.size(), 32u);

    // An existing key is replaced and nothing else goes.
    store_placement(minis, "m10", {5, 5, 200, 200});
    // The limit may only remove a key when the key is new; at 32 entries a replacement must not
    // push out a neighbour.
    EXPECT_EQ(minis.size(), 32u);
    EXPECT_EQ(minis.at("m10"), (Placement{5, 5, 200, 200}));

    // The 33rd key removes the smallest key first ("m10" sorts before "m11").
    store_placement(minis, "z", {1, 1, 10, 10});
    EXPECT_EQ(minis.size(), 32u);
    EXPECT_FALSE(minis.contains("m10"));
    EXPECT_TRUE(minis.contains("z"));

    // An invalid placement stores nothing and removes nothing.
    store_placement(minis, "zz", {100'001, 0, 10, 10});
    // The first call breaks the position limit of 100,000 by one, this one has a width of 0. Both
    // come with a new key into a full map, so a check made after the removal would show as a lost
    // entry.
    store_placement(minis, "zz", {0, 0, 0, 10});
    EXPECT_EQ(minis.size(), 32u);
    EXPECT_FALSE(minis.contains("zz"));
}

TEST(LayoutGeometry, ClampIntoWorkArea) {
    struct Case {
        const char* reason;
        PixelRect rect;
        PixelRect area;
        PixelRect expected;
    };
    // The position is held between the area's start and its end less the rectangle's size: 1920 -
    // 380 = 1540 and 1040 - 84 = 956. A rectangle larger than the area is cut to it first, which
    // leaves only the area's own corner. In the last row the upper end is kMax - 10 + 100 - 50 =
    // kMax + 40, which needs more than 32 bits.
    const Case cases[] = {
        {"inside stays", {100, 100, 380, 84}, {0, 0, 1920, 1040}, {100, 100, 380, 84}},
        {"past the right and bottom edges",
         {1800, 1000, 380, 84},
         {0, 0, 1920, 1040},
         {1540, 956, 380, 84}},
        {"left of and above the area", {-50, -20, 380, 84}, {0, 30, 1920, 1040}, {0, 30, 380, 84}},
        {"wider and higher than the area: its size, at its corner",
         {500, 500, 3000, 2000},
         {-1920, 0, 1920, 1080},
         {-1920, 0, 1920, 1080}},
        {"at INT32_MAX the upper end does not overflow",
         {kMax, 0, 50, 50},
         {kMax - 10, 0, 100, 100},
         {kMax, 0, 50, 50}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clamp_into_work_area(c.rect, c.area), c.expected) << c.reason;
    }
}

TEST(LayoutGeometry, CornerPositionPicksTheNearestCorner) {
    struct Case {
        const char* reason;
        PixelRect rect;
        PixelRect area;
        PhysicalPosition expected;
    };
    const PixelRect hd{0, 0, 1920, 1040};
    // The rectangle's centre against the area's centre picks the side, and a tie goes right or
    // down: 810 + 150 = 960 is half of 1920. The margin is 16, or half the free space if that is
    // less, and never below 0. For the first row, 290 < 960 is left and 942 > 520 is bottom, so y
    // = 1040 - 84 - 16 = 940. For the 1000 wide one on the right, x = 900 - 1000 - 0 = -100.
    const Case cases[] = {
        {"a bar dropped low on the left", {100, 900, 380, 84}, hd, {16, 940}},
        {"top right", {1500, 20, 380, 84}, hd, {1524, 16}},
        {"a centre on both centre lines goes right and down",
         {810, 370, 300, 300},
         hd,
         {1604, 724}},
        {"wider than the area, left: margin 0, sticking out right",
         {-200, 0, 1000, 100},
         {0, 0, 900, 900},
         {0, 16}},
        {"wider than the area, right: starts left of the area",
         {500, 0, 1000, 100},
         {0, 0, 900, 900},
         {-100, 16}},
        {"a margin from an odd gap truncates: 31 / 2 = 15",
         {0, 0, 70, 70},
         {0, 0, 101, 101},
         {15, 15}},
        {"a monitor left of the origin", {-1900, 10, 380, 84}, {-1920, 0, 1920, 1080}, {-1904, 16}},
        {"far out, the result is held to 32 bits",
         {kMax, kMax, 16'384, 16'384},
         {kMax, kMax, 4'000'000'000u, 4'000'000'000u},
         {kMax, kMax}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(corner_position(c.rect, c.area), c.expected) << c.reason;
    }
}

TEST(LayoutGeometry, ARestoredRectangleGoesOntoAMonitorThatExists) {
    // After the work area come the scale and the primary flag. `right` starts at x 1920, where
    // `left` ends, so a rectangle at x 2000 is on `right` alone.
    const MonitorInfo left{"L", {0, 0, 1920, 1040}, 1.0, true};
    const MonitorInfo right{"R", {1920, 0, 1920, 1080}, 1.0, false};
    const MonitorInfo small{"S", {0, 0, 1280, 720}, 1.0, true};
    struct Case {
        const char* reason;
        PixelRect rect;
        std::vector<MonitorInfo> monitors;
        PixelRect expected;
    };
    // The monitor is chosen first, then the rectangle is clamped into its work area: with only
    // `left`, x becomes 1920 - 800 = 1120. In the tie the rectangle spans 150 to 250, 100 pixels
    // from A's right edge and from B's left edge. The primary is listed second there, so taking
    // the first monitor found would fail the row.
    const Case cases[] = {
        {"its centre on a monitor: kept",
         {2000, 100, 800, 600},
         {left, right},
         {2000, 100, 800, 600}},
        {"the right monitor is gone: onto the left one",
         {2000, 100, 800, 600},
         {left},
         {1120, 100, 800, 600}},
        {"the resolution is lower: size and place held to the work area",
         {1800, 1000, 1600, 1000},
         {small},
         {0, 0, 1280, 720}},
        {"equally near two monitors: the primary",
         {150, 0, 100, 50},
         {{"A", {0, 0, 100, 100}, 1.0, false}, {"B", {300, 0, 100, 100}, 1.0, true}},
         {300, 0, 100, 50}},
        {"no monitors known: kept", {5000, 5000, 800, 600}, {}, {5000, 5000, 800, 600}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fit_onto_monitors(c.rect, c.monitors), c.expected) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::core::layout
