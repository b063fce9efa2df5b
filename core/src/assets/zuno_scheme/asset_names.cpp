/*
 * Decides which names and size queries the scheme accepts, and which content type an image name
 * gets. The checks work on the text alone and touch no file.
 */
#include "assets/zuno_scheme/asset_names.hpp"

#include <array>

#include "zuno/domain/cover_hash.hpp"

namespace zuno::core::assets {
namespace {

bool is_lower_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool is_cover_asset_name(std::string_view name) {
    constexpr std::string_view kExtension = ".jpg";
    // The suffix test runs first, so the subtraction cannot wrap on a name shorter than the
    // extension.
    return name.ends_with(kExtension) &&
           domain::is_cover_hash(name.substr(0, name.size() - kExtension.size()));
}

bool is_background_asset_name(std::string_view name) {
    // 36 characters of identifier, the dot and at least one more make 38; the length test also
    // keeps name[36] in range.
    if (name.size() < 38 || name[36] != '.')
        return false;
    for (std::size_t i = 0; i < 36; ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? name[i] != '-' : !is_lower_hex(name[i]))
            return false;
    }
    static constexpr std::array<std::string_view, 4> extensions{"png", "jpg", "jpeg", "webp"};
    auto extension = name.substr(37);
    for (auto allowed : extensions) {
        if (extension == allowed)
            return true;
    }
    return false;
}

std::optional<std::uint32_t> cover_size_from_query(std::string_view query) {
    if (query.empty())
        return 512;
    if (!query.starts_with("s="))
        return std::nullopt;
    auto digits = query.substr(2);
    // Only one sign is dropped: "s=+064" gives 64, while "s=++64" fails at the second "+" in the
    // loop.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is.
        if (value > 0xffffffffull)
            return std::nullopt;
    }
    if (value == 64 || value == 128 || value == 256 || value == 512) {
        return static_cast<std::uint32_t>(value);
    }
    return std::nullopt;
}

std::string_view image_content_type(std::string_view name) {
    auto dot = name.rfind('.');
    auto extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
    if (extension == "png")
        return "image/png";
    if (extension == "webp")
        return "image/webp";
    // Covers "jpg" and "jpeg", and also any other ending, so names should have passed the checks
    // above.
    return "image/jpeg";
}

}  // namespace zuno::core::assets
