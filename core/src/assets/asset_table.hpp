#pragma once
// The web assets held in the program: brotli-compressed bytes by path ("/index.html"), found
// through a perfect hash, with the content-security-policy hashes of the script modules and of
// each page's inline scripts, all made at build time.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace zuno::core::assets {

struct AssetEntry {
    std::string_view key;
    std::span<const unsigned char> compressed;
    std::size_t size = 0;  // uncompressed
};

struct PageHashes {
    std::string_view page;
    std::span<const std::string_view> inline_script_hashes;
};

struct AssetTable {
    std::span<const AssetEntry> entries;  // in byte order of their keys
    std::span<const std::int32_t> slots;  // perfect-hash slot → entry index or -1
    std::uint32_t seed = 0;
    std::span<const std::string_view> module_hashes;  // ascending
    std::span<const PageHashes> pages;

    // The entry stored under exactly `key`, or nullptr. One hash and one comparison.
    const AssetEntry* find(std::string_view key) const;
    // The inline-script hashes of the page stored under `key` (empty when it has none).
    std::span<const std::string_view> inline_hashes_of(std::string_view key) const;
};

enum class DecompressError { Corrupt, SizeMismatch };

// The entry's original bytes.
std::expected<std::string, DecompressError> decompress(const AssetEntry& entry);

// The front end's assets, embedded at build time.
const AssetTable& embedded_web_assets();

}  // namespace zuno::core::assets
