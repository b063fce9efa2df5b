#include "commands/library/removed_library_folder.hpp"

#include <filesystem>
#include <utility>

#include "zuno/core/library/library_folder_checks.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/domain/settings/text_rules.hpp"

namespace zuno::core::ipc {
namespace {

// A library group changed by another writer between the read and the write is read again, at
// most this many times.
constexpr int kForgetAttempts = 4;

bool names_root(const std::filesystem::path& saved, const std::filesystem::path& root) {
    return saved == root || library::canonical_library_path(saved) == root;
}

}  // namespace

std::expected<void, domain::AppError> forget_removed_library_folder(SettingsService& settings,
                                                                    const std::string& root_path) {
    const std::filesystem::path root(root_path);
    for (int attempt = 1;; ++attempt) {
        const domain::LibrarySettings read = settings.snapshot()->library;
        if (!read.path || domain::settings_text::is_blank(*read.path) ||
            !names_root(std::filesystem::path(*read.path), root)) {
            return {};
        }
        domain::LibrarySettings cleared = read;
        cleared.path.reset();
        bool changed_meanwhile = false;
        // Written only over the group just read: a folder chosen meanwhile is never cleared.
        auto written = save_settings_change(
            settings, domain::SettingsUpdate{std::move(cleared)},
            [&](const domain::Settings& current,
                const domain::SettingsUpdate&) -> std::expected<void, domain::AppError> {
                if (current.library == read) {
                    return {};
                }
                changed_meanwhile = true;
                return std::unexpected(domain::AppError(
                    "SETTINGS_INVALID_VALUE", domain::Severity::Warning,
                    "The library settings changed while the folder was being removed"));
            });
        if (written) {
            return {};  // nothing running takes the folder from the appliers: the turn is dropped
        }
        if (!changed_meanwhile || attempt == kForgetAttempts) {
            return std::unexpected(std::move(written.error()));
        }
    }
}

}  // namespace zuno::core::ipc
