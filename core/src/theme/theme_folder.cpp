/*
 * Reads themes from the themes folder and accepts a file when its name is a valid theme id, its
 * size is within the limit, its text parses and the id inside equals the name. Listing runs these
 * checks on the TOML files it finds, leaves out the bad ones and sorts the rest by id; loading
 * picks one theme from that list. Parsing is separate from file access, so text from elsewhere can
 * use the same checks.
 */
#include "zuno/core/theme/theme_folder.hpp"

#include <algorithm>
#include <system_error>

#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_store_error.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/domain/theme/theme_rules.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;

bool has_toml_extension(std::string_view file_name) {
    return domain::text::file_extension(file_name) == "toml";
}

}  // namespace

// Encoding is tested before the parser sees the bytes. The detailed parse error is replaced by a
// short fixed reason; the views returned as errors point to string literals and so stay valid.
std::expected<domain::Theme, std::string_view> parse_theme_text(std::string_view bytes) {
    if (!domain::text::is_valid_utf8(bytes))
        return std::unexpected("not UTF-8");
    auto theme = parse_theme_file(bytes);
    if (!theme)
        return std::unexpected("does not match the theme format");
    return std::move(*theme);
}

std::expected<domain::Theme, std::string_view> read_theme_file_checked(const stdfs::path& path) {
    const std::string file_name = path.filename().native();
    // The file name without its extension is the id the content must carry. It is checked before
    // the file is opened, so a badly named file is refused without being read.
    const std::string_view expected_id = domain::text::file_stem(file_name);
    if (file_name.empty() || !domain::text::is_valid_utf8(expected_id))
        return std::unexpected("file name is not valid UTF-8");
    if (!domain::is_theme_id(expected_id))
        return std::unexpected("file name is not a valid theme id");
    auto file = fs::open_file_checked(path);
    if (!file)
        return std::unexpected("not a readable regular file");
    auto bytes = fs::read_open_file_capped(std::move(*file), path, kMaxThemeFileBytes);
    if (!bytes) {
        if (bytes.error().kind() == fs::FileSafetyErrorKind::TooLarge)
            return std::unexpected("file is too large");
        return std::unexpected("read failed");
    }
    auto theme = parse_theme_text(*bytes);
    if (!theme)
        return theme;
    // Keeps id and file name interchangeable: other code builds the path as the id plus ".toml",
    // so a theme with a different id inside would not be found again.
    if (theme->id != expected_id)
        return std::unexpected("id does not match the file name");
    return theme;
}

// Fails when the folder cannot be opened. A single bad file is logged and counted in skipped, and
// the listing goes on.
std::expected<ThemeCatalog, domain::AppError> list_theme_files(const stdfs::path& themes_dir) {
    std::error_code error;
    stdfs::directory_iterator entries(themes_dir, error);
    if (error) {
        auto failure =
            ThemeStoreError::read_dir(fs::path_display(themes_dir),
                                      std::make_shared<const domain::ErrorCause>(error.message()));
        return std::unexpected(theme_error_to_app_error(failure));
    }
    ThemeCatalog catalog;
    std::size_t counted = 0;
    // If stepping through the folder fails midway, the loop ends and the themes read so far are
    // still returned.
    for (const stdfs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error)
            break;
        const std::string file_name = entries->path().filename().native();
        if (!domain::text::is_valid_utf8(file_name) || !has_toml_extension(file_name))
            continue;
        // Counts TOML files before they are checked, so invalid ones use up the limit too. Files
        // beyond it are counted as skipped without being opened; which ones these are depends on
        // the order the folder is listed in.
        if (++counted > kMaxThemeFilesListed) {
            ++catalog.skipped;
            continue;
        }
        auto theme = read_theme_file_checked(entries->path());
        if (!theme) {
            domain::log::warn(kThemeLogTarget, "Skipping an invalid theme file",
                              {{"file", file_name}, {"reason", theme.error()}});
            ++catalog.skipped;
            continue;
        }
        catalog.themes.push_back(std::move(*theme));
    }
    // Directory order is unspecified; sorting makes the result stable and fixes which theme
    // load_theme_catalog falls back to.
    std::sort(catalog.themes.begin(), catalog.themes.end(),
              [](const domain::Theme& a, const domain::Theme& b) { return a.id < b.id; });
    // Lists the built-in ids whether or not their files are present in the folder.
    for (std::string_view id : bundled_theme_ids())
        catalog.bundled.emplace_back(id);
    std::sort(catalog.bundled.begin(), catalog.bundled.end());
    return catalog;
}

std::expected<domain::Theme, domain::AppError> load_theme_catalog(const stdfs::path& themes_dir,
                                                                  std::string_view wanted_id) {
    auto catalog = list_theme_files(themes_dir);
    if (!catalog)
        return std::unexpected(std::move(catalog.error()));
    if (catalog->themes.empty())
        return std::unexpected(theme_error_to_app_error(ThemeStoreError::none_available()));
    for (const auto& theme : catalog->themes) {
        if (theme.id == wanted_id)
            return clone_theme(theme);
    }
    // An unknown id is no error: the theme with the lowest id is used instead. The empty check
    // above makes front() valid.
    return clone_theme(catalog->themes.front());
}

domain::Theme clone_theme(const domain::Theme& theme) {
    return theme;
}

}  // namespace zuno::core::theme
