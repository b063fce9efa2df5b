#pragma once
// The last-dot rule for file names, one rule for every folder listing and file check: the
// extension is what follows the name's last ".", and the stem what precedes it. A name without a
// ".", a name whose only "." is its first character (".profile") and ".." have no extension and
// are their own stem. The name is one path component, compared byte for byte.
#include <cstddef>
#include <string_view>

#include "zuno/domain/text/ascii_case.hpp"

namespace zuno::domain::text {

// The position of the dot that starts the extension, or npos when the name has no extension.
constexpr std::size_t extension_dot(std::string_view name) noexcept {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name == "..") {
        return std::string_view::npos;
    }
    return dot;
}

// The bytes after the extension's dot; empty when there is none (or the name ends in the dot).
constexpr std::string_view file_extension(std::string_view name) noexcept {
    const std::size_t dot = extension_dot(name);
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// The name without its extension and the extension's dot.
constexpr std::string_view file_stem(std::string_view name) noexcept {
    const std::size_t dot = extension_dot(name);
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Whether the extension is `extension` (given without the dot, never empty) in any ASCII case.
constexpr bool has_extension_ascii_ci(std::string_view name, std::string_view extension) noexcept {
    return extension_dot(name) != std::string_view::npos &&
           equals_ascii_ci(file_extension(name), extension);
}

}  // namespace zuno::domain::text
