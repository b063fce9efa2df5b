/*
 * Finds embedded assets by key and unpacks them with brotli. The table's seed and slot count must
 * be those its keys were placed with, since find hashes the key the same way and reads a single
 * slot.
 */
#include "assets/asset_table.hpp"

#include <brotli/decode.h>

#include "assets/asset_key_hash.hpp"

namespace zuno::core::assets {

const AssetEntry* AssetTable::find(std::string_view key) const {
    if (slots.empty())
        return nullptr;
    auto slot = asset_key_hash(key, seed) % slots.size();
    auto index = slots[slot];
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return nullptr;
    const auto& entry = entries[static_cast<std::size_t>(index)];
    // An unknown key also hashes to some slot, so only this comparison tells a match from a chance
    // hit.
    return entry.key == key ? &entry : nullptr;
}

std::span<const std::string_view> AssetTable::inline_hashes_of(std::string_view key) const {
    for (const auto& page : pages) {
        if (page.page == key)
            return page.inline_script_hashes;
    }
    return {};
}

std::expected<std::string, DecompressError> decompress(const AssetEntry& entry) {
    std::string out(entry.size, '\0');
    // Goes in as the buffer's capacity and comes out as the bytes written: a longer stream fails
    // as Corrupt, a shorter one as SizeMismatch.
    std::size_t size = out.size();
    auto result = BrotliDecoderDecompress(entry.compressed.size(), entry.compressed.data(), &size,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return std::unexpected(DecompressError::Corrupt);
    if (size != entry.size)
        return std::unexpected(DecompressError::SizeMismatch);
    return out;
}

}  // namespace zuno::core::assets
