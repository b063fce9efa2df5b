// backup_open and backup_discard.
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "commands/backup/backup_dialog_run.hpp"
#include "zuno/core/backup/backup_open.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/commands/backup/backup_commands.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/backups.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/domain/backup_ipc_types.hpp"

namespace zuno::core::ipc {
namespace {

// Used when the read throws or the pool refuses the job. Failures that open_chosen_backup returns
// as values keep their own errors and do not pass through here.
domain::AppError backup_reading_task_failed(std::string cause) {
    return attach_error_source(domain::AppError("BACKUP_FILE_INVALID", domain::Severity::High,
                                                "The backup reading task failed"),
                               std::move(cause));
}

// On the blocking pool: the chosen path, then the read, the matching and the preview.
CommandResult open_chosen_backup(backup::BackupService& service,
                                 const dialogs::DialogEntry& entry) {
    // A dialog entry is not yet a path; one that can't be turned into a path ends the command
    // before any file is opened.
    auto path = dialogs::dialog_path_result(entry, "Failed to process the selected file path");
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    auto preview = backup::open_backup_file(service, *path);
    if (!preview) {
        return std::unexpected(std::move(preview.error()));
    }
    return json_value(domain::wire::to_json(*preview));
}

CommandResult backup_open(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(dialog_service.error());
    }
    auto service = (*state)->backups;
    // All of this is checked before the flag is claimed, so a rejection has no claim to undo.
    if (!service || service->blocking == nullptr || !service->store) {
        return std::unexpected(PlainRejection{missing_state_text("state", "backup_open")});
    }
    // Holds the value the exchange expects. Test and claim are one atomic step, so of two calls
    // arriving together one gets the dialog. export_backup claims the same flag, so an open save
    // dialog turns this command away as well.
    bool closed = false;
    if (!service->dialog_open.compare_exchange_strong(closed, true)) {
        return json_null();  // a backup dialog is open; its claim stays
    }
    // Made only after the claim is won, because its destructor clears the flag: a run built
    // earlier would release another command's claim. It is shared by the dialog callback and the
    // posted job, and if the last holder goes without finishing, the page gets null.
    auto run = std::make_shared<BackupDialogRun>(call.defer(), service, json_null());
    const auto& table = locale::current_locale_table(SettingsLanguage(*(*state)->settings));
    auto request = dialogs::add_dialog_filter(
        dialogs::OpenDialogRequest{
            std::string(locale::locale_text_or_english(table, "dialogs.import_backup")), {}},
        "JSON", {"json"});
    (*dialog_service)
        ->pick_open_file(std::move(request), [run, service](dialogs::DialogAnswer answer) {
            // No entry means no file was picked. That is answered with null, not with an error.
            if (!answer) {
                run->finish(json_null());
                return;
            }
            // The flag stays claimed while the file is read and matched, off the workers.
            const bool posted = service->blocking->post([run, service, entry = std::move(*answer)] {
                // An exception must become an answer that carries its text; left to the destructor
                // of `run`, it would look like a cancelled dialog.
                try {
                    run->finish(open_chosen_backup(*service, entry));
                } catch (const std::exception& failure) {
                    run->finish(std::unexpected(backup_reading_task_failed(failure.what())));
                }
            });
            // The callback still holds `run` after the refused job is gone, so the destructor's
            // null can't get in ahead of this error.
            if (!posted) {
                run->finish(
                    std::unexpected(backup_reading_task_failed("the blocking pool is closed")));
            }
        });
    return json_null();  // not sent: the reply is deferred
}

// Never fails: a program without the backup service has nothing pending.
CommandResult backup_discard(CommandCall& call) {
    auto state = call.state<AppState>();
    // The state is tested before it is reached into; either one missing falls through to the same
    // null.
    if (state && (*state)->backups) {
        backup::discard_pending_backup(*(*state)->backups);
    }
    return json_null();
}

}  // namespace

// Neither asks for BodyPool::Blocking. The body of backup_open only starts the dialog, and its
// callback posts the file work to the pool itself.
void register_backup_open_commands(IpcRouter& router) {
    router.register_command("backup_open", &backup_open);
    router.register_command("backup_discard", &backup_discard);
}

}  // namespace zuno::core::ipc
