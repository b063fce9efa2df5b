/*
 * Looks up the themes built into the program by file name and derives their ids from those names.
 * The id test and the default text both go through the one lookup, which searches the list from
 * builtin_theme_files().
 */
#include "zuno/core/theme/builtin_themes.hpp"

#include <algorithm>
#include <string>

namespace zuno::core::theme {

std::optional<BuiltinThemeFile> find_builtin_theme_file(std::string_view file_name) {
    std::string name(file_name);
    // Names may come with backslashes, while the comparison below expects forward slashes.
    std::replace(name.begin(), name.end(), '\\', '/');
    const auto& files = builtin_theme_files();
    // Binary search: the list must stay sorted by file_name, or existing themes would be missed.
    const auto found = std::lower_bound(files.begin(), files.end(), std::string_view(name),
                                        [](const BuiltinThemeFile& file, std::string_view wanted) {
                                            return file.file_name < wanted;
                                        });
    if (found == files.end() || found->file_name != name)
        return std::nullopt;
    return *found;
}

bool is_bundled_theme_id(std::string_view id) {
    std::string name(id);
    name += ".toml";
    return find_builtin_theme_file(name).has_value();
}

const std::array<std::string_view, 8>& bundled_theme_ids() {
    static const std::array<std::string_view, 8> ids = [] {
        std::array<std::string_view, 8> out;
        const auto& files = builtin_theme_files();
        // out has eight slots, so the list must not hold more than eight files.
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string_view name = files[i].file_name;
            name.remove_suffix(std::string_view(".toml").size());
            out[i] = name;
        }
        return out;
    }();
    return ids;
}

std::string_view default_theme_text() {
    // Dereferenced without a test: kDefaultThemeFile must name an entry of the built-in list.
    return find_builtin_theme_file(kDefaultThemeFile)->text;
}

}  // namespace zuno::core::theme
