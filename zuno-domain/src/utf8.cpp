/*
 * Finds the end of the first characters by adding up decoded lengths, and returns a view into the
 * caller's text.
 */
#include "zuno/domain/utf8.hpp"

namespace zuno::domain::utf8 {

std::string_view first_chars(std::string_view text, std::size_t max_chars) noexcept {
    std::size_t offset = 0;
    for (std::size_t chars = 0; chars < max_chars && offset < text.size(); ++chars) {
        offset += decode_one(text, offset).length;
    }
    return text.substr(0, offset);
}

}  // namespace zuno::domain::utf8
