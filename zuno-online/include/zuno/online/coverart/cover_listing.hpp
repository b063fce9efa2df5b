#pragma once
// The cover archive's listing of one release: the images it holds, as the callers use them.
//
// The answer is one JSON object (or its positional array form) with "images", an array of image
// records {"id", "front", "back", "approved", "types"} (or arrays of those fields by position).
// Keys not named are ignored; a named key given twice makes its record invalid: the listing
// then is unreadable, an image is skipped. An image needs an id of 1 up to the largest 64-bit
// value, written as a JSON integer or as a text of 1 to 18 ASCII digits; the flags must be
// booleans and "types" an array of texts when present. The kept images are ordered front
// first, then approved, then back (a stable sort), and the first 12 are kept.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/online/client/online_error.hpp"

namespace zuno::online {

inline constexpr std::size_t kMaxListedCovers = 12;
inline constexpr std::size_t kCoverTypeBudget = 32;

struct CoverArtImage {
    std::uint64_t id = 0;            // never 0
    std::vector<std::string> types;  // cleaned, non-empty, in listing order
    bool front = false;
    bool back = false;
    bool approved = false;
    bool operator==(const CoverArtImage&) const = default;
};

// The kept images, or `Unreadable`, the only error.
std::expected<std::vector<CoverArtImage>, OnlineError> read_cover_listing(std::string_view text);

}  // namespace zuno::online
