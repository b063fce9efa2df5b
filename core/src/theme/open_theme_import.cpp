// The import read: a picked theme file checked and kept waiting in the store's import slot.
#include <mutex>
#include <utility>

#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/theme/theme_import.hpp"
#include "zuno/domain/text/invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/theme/theme_colors.hpp"
#include "zuno/fs/checked_read.hpp"
#include "zuno/fs/no_follow_open.hpp"

namespace zuno::core::theme {

std::string import_source_name(const std::filesystem::path& path) {
    const std::string text = domain::text::utf8_lossy(path.filename().native());
    std::string out;
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < text.size() && kept < kImportSourceNameChars;) {
        const auto step = domain::text::read_code_point(text, pos);
        if (!domain::text::is_theme_text_invisible_char(step.code_point)) {
            out.append(text, pos, step.length);
            ++kept;
        }
        pos += step.length;
    }
    return out;
}

std::expected<ThemeImportPreview, ThemeStoreError> open_theme_import(
    ThemeStore& store, const std::filesystem::path& path) {
    std::string source_file = import_source_name(path);
    // One step for the check and the open: a link is refused, a FIFO opens without waiting for
    // a writer and is then refused by the open file's own status.
    auto opened = fs::open_regular_no_follow(path);
    if (!opened)
        return std::unexpected(ThemeStoreError::import_rejected("not a readable regular file"));
    // The size the open file reports is checked before any byte is read.
    auto bytes = fs::read_open_file_capped(std::move(opened->file), path, kMaxThemeFileBytes);
    if (!bytes) {
        if (bytes.error().kind() == fs::FileSafetyErrorKind::TooLarge)
            return std::unexpected(ThemeStoreError::import_rejected("file is too large"));
        return std::unexpected(ThemeStoreError::import_rejected("read failed"));
    }
    auto theme = parse_theme_text(*bytes);
    bytes->clear();
    if (!theme)
        return std::unexpected(ThemeStoreError::import_rejected(std::string(theme.error())));
    auto save_as = free_theme_id(store, theme->id);
    if (!save_as)
        return std::unexpected(std::move(save_as.error()));

    ThemeImportPreview preview;
    preview.token = store.next_import_token.fetch_add(1);
    preview.source_file = std::move(source_file);
    preview.issues = domain::theme_contrast_issues(*theme);
    preview.renamed = *save_as != theme->id;
    preview.save_as = std::move(*save_as);
    preview.theme = *theme;
    {
        std::lock_guard lock(store.pending_import_lock);
        store.pending_import = PendingThemeImport{std::move(*theme), preview.token};
    }
    return preview;
}

void discard_theme_import(ThemeStore& store) {
    std::lock_guard lock(store.pending_import_lock);
    store.pending_import.reset();
}

}  // namespace zuno::core::theme
