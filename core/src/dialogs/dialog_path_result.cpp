/*
 * Turns a chosen dialog entry into its local path, or into an error carrying the caller's message
 * and source position if the path is absent or empty. The entry's URI goes into the attached
 * cause, not into the message.
 */
#include <memory>

#include "zuno/core/dialogs/dialog_service.hpp"

namespace zuno::core::dialogs {

std::expected<std::filesystem::path, domain::AppError> dialog_path_result(
    const DialogEntry& entry, std::string_view message, std::source_location site) {
    if (entry.local_path && !entry.local_path->empty()) {
        return *entry.local_path;
    }
    domain::AppError error("DIALOG_PATH_ERROR", domain::Severity::High, std::string(message), site);
    return std::unexpected(domain::attach_error_source(
        std::move(error), std::make_shared<const domain::ErrorCause>(
                              "the chosen entry has no local path: " + entry.uri)));
}

}  // namespace zuno::core::dialogs
