#pragma once
// Name rules of the `zuno` scheme's two resource kinds, and the cover size query.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuno::core::assets {

// 32 lowercase hexadecimal characters (the cover hash) followed by ".jpg".
bool is_cover_asset_name(std::string_view name);
// A lowercase 8-4-4-4-12 identifier, a dot and one of "png", "jpg", "jpeg", "webp".
bool is_background_asset_name(std::string_view name);

// The thumbnail size a cover query asks for: empty → 512; "s=" and a 32-bit unsigned decimal
// (one leading "+", leading zeros allowed) that is 64, 128, 256 or 512; anything else nothing.
std::optional<std::uint32_t> cover_size_from_query(std::string_view query);

// "image/png", "image/webp" or "image/jpeg", by the text after the last dot.
std::string_view image_content_type(std::string_view name);

}  // namespace zuno::core::assets
