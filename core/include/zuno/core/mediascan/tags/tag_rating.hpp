#pragma once
// A star rating from popularimeter items, in half stars from 1 to 10: a text on one of three
// scales (a fraction of five stars, stars, a percentage) or an ID3v2 POPM frame's bytes.
#include <cstdint>
#include <optional>
#include <string_view>

#include "zuno/core/lib/taglib/tag_view.hpp"

namespace zuno::core::mediascan::tags {

inline constexpr std::size_t kMaxRatingAttempts = 8;

// At most 16 bytes as stored; trimmed, a finite number above 0. With a "." and at most 1 it
// is a fraction of five stars; above 5 and at most 100 a percentage; above 100 refused.
std::optional<std::uint8_t> rating_from_text(std::string_view text);

// An e-mail address ending in NUL within the first 256 bytes, then a non-zero rating byte.
std::optional<std::uint8_t> rating_from_popularimeter(std::string_view bytes);

// The first popularimeter item, of at most 8 tried in tag order, that gives a rating.
std::optional<std::uint8_t> tag_rating(const taglib::Tag* tag);

}  // namespace zuno::core::mediascan::tags
