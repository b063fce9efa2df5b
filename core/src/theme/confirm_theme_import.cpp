// The import's confirm: the waiting theme saved under the id that is free now.
#include <algorithm>
#include <mutex>
#include <optional>

#include "zuno/core/theme/theme_import.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/theme/theme_rules.hpp"

namespace zuno::core::theme {
namespace {

// The number a chosen id ends in: what follows its last "-" when that is all digits, else "2".
std::string_view appended_number(std::string_view id) {
    const auto dash = id.rfind('-');
    if (dash != std::string_view::npos) {
        const auto tail = id.substr(dash + 1);
        if (!tail.empty() &&
            std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return tail;
    }
    return "2";
}

// "<name> (<n>)", the name cut in characters so that the whole stays within 64 characters; the
// theme keeps its name when the new one fails the name rule.
void rename_for_new_id(domain::Theme& theme, const std::string& new_id) {
    const std::string_view number = appended_number(new_id);
    std::string name(domain::text::first_code_points(theme.name, 61 - number.size()));
    name += " (";
    name += number;
    name += ')';
    if (auto checked = domain::validate_theme_name(name))
        theme.name = std::move(*checked);
    theme.id = new_id;
}

}  // namespace

std::expected<std::string, ThemeStoreError> confirm_theme_import(ThemeStore& store,
                                                                 std::uint32_t token) {
    std::optional<domain::Theme> theme;
    {
        std::lock_guard lock(store.pending_import_lock);
        if (!store.pending_import || store.pending_import->token != token)
            return std::unexpected(ThemeStoreError::import_expired());
        theme = store.pending_import->theme;
    }
    // Chosen again: the folder may have changed since the preview.
    auto id = free_theme_id(store, theme->id);
    if (!id)
        return std::unexpected(std::move(id.error()));
    if (*id != theme->id)
        rename_for_new_id(*theme, *id);
    auto saved = save_theme_file(store, *theme);
    if (!saved)
        return saved;  // the import keeps waiting
    {
        std::lock_guard lock(store.pending_import_lock);
        if (store.pending_import && store.pending_import->token == token)
            store.pending_import.reset();
    }
    return saved;
}

}  // namespace zuno::core::theme
