/*
 * Accepts exactly 32 lower-case hex digits; an upper-case letter, a path separator or a file
 * extension fails.
 */
#include "zuno/domain/cover_hash.hpp"

#include <algorithm>

namespace zuno::domain {

bool is_cover_hash(std::string_view text) {
    constexpr std::size_t kCoverHashLength = 32;
    return text.size() == kCoverHashLength && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace zuno::domain
