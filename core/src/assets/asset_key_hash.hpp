#pragma once
// The hash behind the asset table's perfect-hash lookup; shared by the build step that picks
// the seed and by the run-time lookup.
#include <cstdint>
#include <string_view>

namespace zuno::core::assets {

constexpr std::uint64_t asset_key_hash(std::string_view key, std::uint32_t seed) {
    std::uint64_t h =
        14695981039346656037ull ^ (static_cast<std::uint64_t>(seed) * 0x9e3779b97f4a7c15ull);
    for (char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

}  // namespace zuno::core::assets
