/*
 * Reads a rating as a count of half stars from 1 to 10, from either text or a binary popularimeter
 * value. tag_rating walks the items in order and returns the first one that parses.
 */
#include "zuno/core/mediascan/tags/tag_rating.hpp"

#include <algorithm>
#include <cmath>

#include "zuno/core/mediascan/tags/tag_parsers.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::mediascan::tags {

using taglib::is_key;
using taglib::Tag;
using taglib::TagItem;
using taglib::TagKey;
using taglib::TagValueKind;

std::optional<std::uint8_t> rating_from_text(std::string_view stored) {
    if (stored.size() > 16) {
        return std::nullopt;
    }
    const std::string_view trimmed = domain::text::trim_white_space(stored);
    auto value = parse_decimal(trimmed);
    if (!value || !std::isfinite(*value) || *value <= 0) {
        return std::nullopt;
    }
    // The spelling picks the scale. With a point and at most 1 it is a fraction of five stars:
    // "0.8" gives 4 stars, so 8. Above 5 it is a percentage: "80" / 20 also gives 8. Otherwise it
    // counts stars: "4.5" gives 9, and "1" gives 2 where "1.0" gives 10.
    double stars = *value;
    if (trimmed.find('.') != std::string_view::npos && stars <= 1) {
        stars *= 5;
    } else if (stars > 5) {
        if (stars > 100) {
            return std::nullopt;
        }
        stars /= 20;
    }
    // The lower bound keeps a small positive rating from rounding to 0: "0.01" gives 1.
    const double half_stars = std::max(std::round(stars * 2), 1.0);  // halves away from zero
    if (half_stars > 10) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(half_stars);
}

// The rating is the byte after the first NUL, which has to lie within the first 256 bytes. Zero
// means no rating; the rest map to whole stars, so 196 gives 8.
std::optional<std::uint8_t> rating_from_popularimeter(std::string_view bytes) {
    const std::size_t nul = bytes.substr(0, 256).find('\0');
    if (nul == std::string_view::npos || nul + 1 >= bytes.size()) {
        return std::nullopt;
    }
    // Unsigned, since a signed char would make bytes from 128 up negative and put them in the
    // lowest band.
    const auto b = static_cast<unsigned char>(bytes[nul + 1]);
    if (b == 0) {
        return std::nullopt;
    }
    if (b < 32) {
        return 2;
    }
    if (b < 96) {
        return 4;
    }
    if (b < 160) {
        return 6;
    }
    if (b < 224) {
        return 8;
    }
    return 10;
}

std::optional<std::uint8_t> tag_rating(const Tag* tag) {
    if (tag == nullptr) {
        return std::nullopt;
    }
    std::size_t attempts = 0;
    for (const TagItem& item : tag->items) {
        if (!is_key(item.key, TagKey::Popularimeter)) {
            continue;
        }
        // Every popularimeter item uses up an attempt, including those that do not parse, which
        // bounds the work on a tag full of them.
        if (attempts++ == kMaxRatingAttempts) {
            break;
        }
        std::optional<std::uint8_t> rating;
        if (item.kind == TagValueKind::Text) {
            rating = rating_from_text(item.value);
        } else if (item.kind == TagValueKind::Binary) {
            rating = rating_from_popularimeter(item.value);
        }
        if (rating) {
            return rating;
        }
    }
    return std::nullopt;
}

}  // namespace zuno::core::mediascan::tags
