#include "tracks/stored_dir.hpp"

#include <vector>

namespace zuno::store::tracks {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The engine splits a text into characters as: one byte, then, after a byte of 0xC0 or above,
// every continuation byte that follows it. A path with no NUL and no continuation byte outside
// such a character splits the same way with its separators taken out, so the trim removes
// exactly its last characters up to a separator.
bool trims_to_last_separator(std::string_view path) {
    bool in_character = false;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return false;
        if (is_continuation(byte)) {
            if (!in_character)
                return false;
        } else {
            in_character = byte >= 0xC0;
        }
    }
    return true;
}

// The engine's right trim, step by step: the set is the path without its separators, cut at a
// NUL as the engine reads it, split into characters; each step removes the first character of
// the set that ends the text.
std::string trimmed_as_the_engine_does(std::string_view path) {
    std::string set;
    for (const char c : path) {
        if (c == '\0')
            break;
        if (!is_separator(c))
            set.push_back(c);
    }
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < set.size();) {
        const std::size_t start = i;
        if (static_cast<unsigned char>(set[i++]) >= 0xC0) {
            while (i < set.size() && is_continuation(static_cast<unsigned char>(set[i])))
                ++i;
        }
        characters.push_back(std::string_view(set).substr(start, i - start));
    }
    std::size_t length = path.size();
    while (length > 0 && !characters.empty()) {
        std::size_t removed = 0;
        for (const auto character : characters) {
            if (character.size() <= length &&
                path.substr(length - character.size(), character.size()) == character) {
                removed = character.size();
                break;
            }
        }
        if (removed == 0)
            break;
        length -= removed;
    }
    return std::string(path.substr(0, length));
}

}  // namespace

std::string stored_dir(std::string_view path) {
    if (!trims_to_last_separator(path))
        return trimmed_as_the_engine_does(path);
    const auto last = path.find_last_of("/\\");
    return last == std::string_view::npos ? std::string{} : std::string(path.substr(0, last + 1));
}

}  // namespace zuno::store::tracks
