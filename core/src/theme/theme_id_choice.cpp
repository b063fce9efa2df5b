// Whether an id is taken in the themes folder, and the free id an imported theme is saved under.
#include <system_error>

#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/domain/theme/theme_rules.hpp"

namespace zuno::core::theme {

bool theme_id_taken(const ThemeStore& store, std::string_view id) {
    // Built-in ids stay reserved even when their files are missing from the folder.
    if (is_bundled_theme_id(id))
        return true;
    std::error_code error;
    const auto status =
        std::filesystem::status(store.themes_dir / (std::string(id) + ".toml"), error);
    // A missing file sets the error, which counts as free.
    return !error && std::filesystem::exists(status);
}

std::expected<std::string, ThemeStoreError> free_theme_id(const ThemeStore& store,
                                                          std::string_view id) {
    if (!theme_id_taken(store, id))
        return std::string(id);
    constexpr std::size_t kMaxIdBytes = 64;
    // Tries "-2" up to "-999" and takes the first free one. Nothing is reserved, so the answer
    // holds just for the moment of the call.
    for (int n = 2; n <= 999; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        // The id is shortened to make room for the suffix: with "-10", 61 bytes of it remain, for
        // 64 in total. The cut can change the id's form, so the candidate is checked against the
        // id rule again.
        std::string candidate(id.substr(0, kMaxIdBytes - suffix.size()));
        candidate += suffix;
        if (!theme_id_taken(store, candidate) && domain::is_theme_id(candidate))
            return candidate;
    }
    return std::unexpected(ThemeStoreError::limit_reached(kStoredThemeLimit));
}

}  // namespace zuno::core::theme
