#pragma once
// Why start-up failed, and the texts of the failure dialog built from it: a one-line technical
// summary (also logged), the language of the dialog, and its title and body.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/app/environment.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::app {

enum class StartupErrorKind : std::uint8_t {
    Dirs,
    Logging,
    Database,
    Settings,
    EmbeddedTheme,
    Window,
    Runtime,
};

class StartupError {
  public:
    // Every kind but Window keeps its cause: the cause's text and its chain of sources.
    StartupError(StartupErrorKind kind, std::shared_ptr<const domain::ErrorCause> cause)
        : kind_(kind), cause_(std::move(cause)) {}
    StartupError(StartupErrorKind kind, const domain::AppError& cause)
        : StartupError(kind, cause.as_cause()) {}
    static StartupError window() { return StartupError(StartupErrorKind::Window, nullptr); }

    StartupErrorKind kind() const { return kind_; }
    const std::shared_ptr<const domain::ErrorCause>& cause() const { return cause_; }

  private:
    StartupErrorKind kind_;
    std::shared_ptr<const domain::ErrorCause> cause_;
};

// The kind's name, which is also the last part of its text key ("database").
std::string_view startup_error_kind_name(StartupErrorKind kind);
// The fixed English phrase that opens the summary ("could not open the library database").
std::string_view startup_error_phrase(StartupErrorKind kind);

// The phrase, then the cause's text and each source's text, joined by ": ".
std::string fatal_error_summary(const StartupError& error);

// The dialog's language follows the system's preferred interface language, not the settings:
// the first of LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES and LANG that is set and
// not empty. "C" and "POSIX" count as none.
std::optional<std::string> preferred_ui_language(const EnvLookup& env);
const locale::LocaleTable& fatal_dialog_locale_table(std::optional<std::string_view> language);

// The maker's contact address, a setting of the build (ZUNO_CONTACT_ADDRESS).
std::string_view contact_address();

struct FatalDialogText {
    std::string title;
    std::string body;
};

FatalDialogText fatal_dialog_text(const StartupError& error,
                                  const std::optional<std::filesystem::path>& logs_folder,
                                  const locale::LocaleTable& table);

}  // namespace zuno::core::app
