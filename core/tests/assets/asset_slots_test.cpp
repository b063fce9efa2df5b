#include "assets/asset_slots.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using zuno::core::assets::asset_key_hash;
using zuno::core::assets::place_asset_keys;

std::vector<std::string> page_keys(int count) {
    std::vector<std::string> keys{"/index.html"};
    for (int i = 1; i < count; ++i)
        keys.push_back("/assets/chunk-" + std::to_string(i) + ".js");
    return keys;
}

// A page of one file up to a few hundred (a table of 2n slots rarely fits 100 keys apart: the
// slots must grow for those).
TEST(AssetSlots, EveryKeyOfAPageFindsItsOwnSlot) {
    for (int count : {1, 2, 40, 64, 65, 107, 300}) {
        const auto keys = page_keys(count);
        const auto placed = place_asset_keys(keys);
        ASSERT_GE(placed.slots.size(), keys.size() * 2) << count;
        std::set<int> found;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto slot = asset_key_hash(keys[i], placed.seed) % placed.slots.size();
            EXPECT_EQ(placed.slots[slot], static_cast<int>(i)) << count << " " << keys[i];
            found.insert(placed.slots[slot]);
        }
        EXPECT_EQ(found.size(), keys.size()) << count;
    }
}

}  // namespace
