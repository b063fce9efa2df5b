#pragma once
// Folder paths below a library root, their natural order, and substring patterns for LIKE.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::store {

// The root-relative folder path with "/" separators and no empty pieces; nothing for a path
// with a control character, a leading separator, or a "." or ".." piece. "" is the root.
std::optional<std::string> normalize_folder_path(std::string_view path);

// Natural, case-insensitive order of folder names ("Disc 2" before "Disc 10"); texts that are
// equal under it are ordered by their bytes, so different texts never compare equal.
std::strong_ordering folder_path_compare(std::string_view a, std::string_view b);

// "%text%" with "%", "_" and "\" escaped by "\", the text trimmed; nothing for an absent or
// blank text. Used with "LIKE ? ESCAPE '\'".
std::optional<std::string> like_contains_pattern(std::optional<std::string_view> text);

}  // namespace zuno::store
