#pragma once
// The slots of the asset table's perfect-hash lookup, picked at build time: a seed under which
// every key lands in a slot of its own. The chance that a seed places n keys in m slots apart
// falls like exp(-n^2 / 2m), so past a number of seeds the table doubles instead (a lookup takes
// the table's size as it is).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "asset_key_hash.hpp"

namespace zuno::core::assets {

struct AssetSlots {
    /** Each slot's index into the keys, or -1. */
    std::vector<int> slots;
    std::uint32_t seed = 0;
};

inline constexpr std::uint32_t asset_seeds_per_table_size = 1u << 16;

inline AssetSlots place_asset_keys(std::span<const std::string> keys) {
    std::size_t slot_count = 1;
    while (slot_count < keys.size() * 2)
        slot_count *= 2;
    AssetSlots placed;
    for (std::uint32_t seed = 0;; ++seed) {
        if (seed == asset_seeds_per_table_size) {
            seed = 0;
            slot_count *= 2;
        }
        placed.slots.assign(slot_count, -1);
        bool apart = true;
        for (std::size_t i = 0; i < keys.size() && apart; ++i) {
            auto slot = asset_key_hash(keys[i], seed) % slot_count;
            if (placed.slots[slot] != -1)
                apart = false;
            placed.slots[slot] = static_cast<int>(i);
        }
        if (apart) {
            placed.seed = seed;
            return placed;
        }
    }
}

}  // namespace zuno::core::assets
