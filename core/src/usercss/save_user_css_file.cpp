// Saving or removing one user stylesheet, and preparing the stylesheet folder with its starter.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "zuno/core/usercss/user_css.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/atomic_write.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::usercss {
namespace {

// Keeps the code, severity and message of the given error and takes only the source from the file
// error, so callers see a stylesheet error with the underlying cause attached.
domain::AppError with_file_error(domain::AppError error, const fs::FileSafetyError& cause) {
    return domain::attach_error_source(std::move(error), fs::to_app_error(cause).source());
}

domain::AppError save_failed(const fs::FileSafetyError& cause) {
    return with_file_error(domain::AppError("USER_CSS_SAVE_FAILED", domain::Severity::High,
                                            "Could not write the stylesheet"),
                           cause);
}

domain::AppError prepare_failed(const fs::FileSafetyError& cause) {
    return with_file_error(domain::AppError("USER_CSS_OPEN_FAILED", domain::Severity::Warning,
                                            "Could not prepare the CSS folder"),
                           cause);
}

bool says_absent(const fs::FileSafetyError& error) {
    return error.kind() == fs::FileSafetyErrorKind::Io &&
           error.source() == std::errc::no_such_file_or_directory;
}

// Deletes the sheet; one already gone counts as deleted. A folder in its place is not removed.
std::expected<void, domain::AppError> remove_sheet(const std::filesystem::path& config_dir,
                                                   const std::string& relative) {
    // A missing folder on the way can already make the join fail; that too means there is no sheet
    // to delete.
    auto path = fs::join_app_path(config_dir, relative);
    if (!path) {
        if (says_absent(path.error()))
            return {};
        return std::unexpected(save_failed(path.error()));
    }
    // unlink removes a link itself and not its target. ENOENT covers a sheet that vanished after
    // the join.
    if (::unlink(path->c_str()) != 0 && errno != ENOENT) {
        return std::unexpected(
            save_failed(fs::FileSafetyError::io(*path, {errno, std::system_category()})));
    }
    return {};
}

}  // namespace

// Blank text means removal, so clearing the editor deletes the file instead of leaving an empty
// one. The size and NUL tests come first: white space alone over the limit is refused and the
// existing sheet stays.
std::expected<void, domain::AppError> save_user_css_file(const std::filesystem::path& config_dir,
                                                         UserCssScope scope,
                                                         std::string_view theme_id,
                                                         std::string_view text) {
    // The limit counts bytes, not characters, and text of exactly that size passes. The reader
    // uses the same constant as its cap.
    if (text.size() > kMaxUserCssBytes) {
        return std::unexpected(domain::AppError("USER_CSS_TOO_LARGE", domain::Severity::Warning,
                                                "The stylesheet is over the size limit"));
    }
    if (text.find('\0') != std::string_view::npos) {
        return std::unexpected(domain::AppError("USER_CSS_INVALID", domain::Severity::Warning,
                                                "The stylesheet contains a NUL byte"));
    }
    const auto relative = user_css_relative_path(scope, theme_id);
    if (domain::text::trim_white_space(text).empty())
        return remove_sheet(config_dir, relative);
    // The text is handed over as it came, untrimmed; no JSON is made of it here.
    if (auto written = fs::write_json_file_atomic(config_dir, relative, text); !written)
        return std::unexpected(save_failed(written.error()));
    return {};
}

// Returns the CSS folder once css/themes and a global sheet are in place. Calling it again is
// harmless to an existing sheet, because the starter is written only when none is found.
std::expected<std::filesystem::path, domain::AppError> write_default_user_css(
    const UserCssState& state) {
    const auto& config = state.folders->config;
    // The path is checked before any folder is made, and a failure of either step ends the call
    // before the starter is written.
    auto themes = fs::join_checked_path(config, "css/themes");
    if (!themes)
        return std::unexpected(prepare_failed(themes.error()));
    if (auto made = fs::ensure_folder_inside_root(config, *themes); !made)
        return std::unexpected(prepare_failed(made.error()));
    // Anything found at the name, followed through a link, is the user's and stays.
    struct stat found {};
    const auto custom = state.css_dir / "custom.css";
    // stat follows links, so a link whose target is gone fails here and leads to the write. The
    // test looks in css_dir while the write goes through config, so both name the same file only
    // if css_dir is the css folder of config.
    if (::stat(custom.c_str(), &found) != 0) {
        auto written = fs::write_json_file_atomic(
            config, user_css_relative_path(UserCssScope::Global, {}), kDefaultCustomCss);
        if (!written)
            return std::unexpected(prepare_failed(written.error()));
    }
    return state.css_dir;
}

}  // namespace zuno::core::usercss
