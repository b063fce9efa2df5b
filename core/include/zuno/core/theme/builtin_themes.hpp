#pragma once
// The eight themes the program carries, as complete theme file texts, in a table sorted by file
// name in byte order; one of them, rirev.toml, is the default theme.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuno::core::theme {

struct BuiltinThemeFile {
    std::string_view file_name;  // the id and ".toml"
    std::string_view text;       // UTF-8, every line ended by a line feed
    std::string_view sha256;     // of the text, lowercase hex
    std::int64_t modified = 0;   // the source files' time at build, seconds since 1970
    std::int64_t created = 0;
};

// Sorted by file name in byte order.
const std::array<BuiltinThemeFile, 8>& builtin_theme_files();

// Every "\" becomes "/", then the name is found by bisection, byte for byte: "rirev.toml" finds
// the default theme; "RIREV.toml", "rirev" or a name with a folder part find nothing.
std::optional<BuiltinThemeFile> find_builtin_theme_file(std::string_view file_name);

// The id and ".toml" names a built-in theme.
bool is_bundled_theme_id(std::string_view id);

// The ids of the built-in themes, in the table's order.
const std::array<std::string_view, 8>& bundled_theme_ids();

inline constexpr std::string_view kDefaultThemeFile = "rirev.toml";

// The text of rirev.toml: the one theme certain to read.
std::string_view default_theme_text();

}  // namespace zuno::core::theme
