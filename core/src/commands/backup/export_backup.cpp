// export_backup.
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "commands/backup/backup_dialog_run.hpp"
#include "zuno/core/backup/backup_export.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/commands/backup/backup_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/export_folders.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/backups.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/fs/export_file.hpp"

namespace zuno::core::ipc {
namespace {

// "zuno-backup-" + the local day as %Y-%m-%d + ".json".
std::string backup_export_suggested_name(std::chrono::year_month_day day) {
    // Zero padding keeps the names in date order when sorted as text: 5 March 2024 gives
    // zuno-backup-2024-03-05.json.
    return fmt::format("zuno-backup-{:04}-{:02}-{:02}.json", int(day.year()), unsigned(day.month()),
                       unsigned(day.day()));
}

// Takes a ready cause, so the file system's own error can be passed on as the source under the one
// code BACKUP_EXPORT_FAILED.
domain::AppError backup_write_failed(std::string message,
                                     std::shared_ptr<const domain::ErrorCause> cause) {
    return attach_error_source(
        domain::AppError("BACKUP_EXPORT_FAILED", domain::Severity::High, std::move(message)),
        std::move(cause));
}

// For a job that threw or was never accepted. The text is wrapped as a cause so that both kinds of
// failure share one code and severity.
domain::AppError backup_export_task_failed(std::string cause) {
    return backup_write_failed("The backup export task failed",
                               std::make_shared<const domain::ErrorCause>(std::move(cause)));
}

// On the blocking pool: the chosen path, the document, the protected folders and the write.
CommandResult write_chosen_backup(const AppState& state, backup::BackupService& service,
                                  bool include_history, const dialogs::DialogEntry& entry) {
    auto path = dialogs::dialog_path_result(entry, "Failed to process the selected file path");
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    // The whole document is in memory before the write starts, so an export that fails here leaves
    // a file at the chosen path as it was.
    auto bytes = backup::run_backup_export(service, include_history);
    if (!bytes) {
        return std::unexpected(std::move(bytes.error()));
    }
    // Without this list the write is not attempted: a failure to work out the protected folders
    // ends the export.
    const auto protected_folders = dialogs::export_protected_folders(state);
    if (!protected_folders) {
        return std::unexpected(protected_folders.error());
    }
    // The save dialog is where the user agreed to replace an existing file.
    auto written = fs::write_export_file({*path, true}, *bytes, *protected_folders);
    if (!written) {
        // Only the source is taken from the converted error. The page sees the same code and
        // message for any failed write, with the detail kept as the cause.
        return std::unexpected(backup_write_failed("Could not write the backup",
                                                   fs::to_app_error(written.error()).source()));
    }
    return json_value(nlohmann::json(true));
}

// Answers true once the file is written and false when nothing was chosen or another backup dialog
// is open; failures are errors. The body itself only checks, claims the flag and opens the dialog,
// while the writing happens later in a job posted from the dialog's callback.
CommandResult export_backup(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    // Decoded before the dialog opens, so a bad argument never costs the user a file choice.
    auto include_history = call.arg(cmd::export_backup::include_history);
    if (!include_history) {
        return std::unexpected(include_history.error());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    auto service = (*state)->backups;
    // This has to come before the claim. A return between the claim and the creation of `run`
    // would leave the flag set, and later open and export dialogs would be refused.
    if (!service || service->blocking == nullptr) {
        return std::unexpected(PlainRejection{missing_state_text("state", "export_backup")});
    }
    // The flag is the one backup_open uses, so at most one backup dialog is open, of either kind.
    bool closed = false;
    if (!service->dialog_open.compare_exchange_strong(closed, true)) {
        return json_value(nlohmann::json(false));  // a backup dialog is open; its claim stays
    }
    // The fallback is false, so a run dropped without an answer reads the same as a dismissed
    // dialog. From here on the flag is released through `run`, not by hand.
    auto run =
        std::make_shared<BackupDialogRun>(call.defer(), service, json_value(nlohmann::json(false)));
    // Looked up on each call, so the dialog title uses the language the settings give at that
    // moment.
    const auto& table = locale::current_locale_table(SettingsLanguage(*(*state)->settings));
    auto request = dialogs::add_dialog_filter(
        dialogs::SaveDialogRequest{
            std::string(locale::locale_text_or_english(table, "dialogs.export_backup")),
            backup_export_suggested_name(service->clock.today()),
            {}},
        "JSON", {"json"});
    (*dialog_service)
        ->pick_save_file(std::move(request), [run, app_state = *state, service,
                                              include_history =
                                                  *include_history](dialogs::DialogAnswer answer) {
            // Nothing chosen: the claim is released and no document is built.
            if (!answer) {
                run->finish(json_value(nlohmann::json(false)));
                return;
            }
            // The document is built only now that a destination is chosen, off the workers.
            const bool posted = service->blocking->post([run, app_state, service, include_history,
                                                         entry = std::move(*answer)] {
                try {
                    // write_chosen_backup takes references, and the job's own shared pointers to
                    // the state and the service keep both alive until it returns.
                    run->finish(write_chosen_backup(*app_state, *service, include_history, entry));
                } catch (const std::exception& failure) {
                    run->finish(std::unexpected(backup_export_task_failed(failure.what())));
                }
            });
            // This callback still holds `run`, so dropping the refused job doesn't trigger the
            // destructor's false, and the page gets the error.
            if (!posted) {
                run->finish(
                    std::unexpected(backup_export_task_failed("the blocking pool is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

}  // namespace

// These three are defined in the neighbouring backup sources and declared by hand here. A
// signature changed there has to be changed here too, or the program no longer links.
void register_backup_info_command(IpcRouter& router);
void register_backup_open_commands(IpcRouter& router);
void register_backup_restore_command(IpcRouter& router, BackupCommandOptions options);

// Registers the whole backup group. Only the restore takes options, so they are moved into it;
// export_backup needs no blocking pool for its body because it defers its reply and posts the slow
// part.
void register_backup_commands(IpcRouter& router, BackupCommandOptions options) {
    register_backup_info_command(router);
    register_backup_open_commands(router);
    register_backup_restore_command(router, std::move(options));
    router.register_command("export_backup", &export_backup);
}

}  // namespace zuno::core::ipc
